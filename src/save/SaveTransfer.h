#pragma once
#include "platform/Object.h"
#include "save/MyHTTP.h"

#include <functional>
#include <memory>
#include <string>

class MySqlLite;

// The client side of the save transfer, run on the app-wide store: send the save file and get a
// save key and id, cancel a sent save, or import the save stored under a key and id (download,
// verify, install). One operation at a time; the transfer screens drive it.
class SaveTransfer : public rt::Object {
public:
    enum class State { Idle, GettingKey, Uploading, Cancelling, Downloading, Checking };
    // Why the latest import failed: the server did not answer or refused (or a request could not
    // go out), the file is not a save of this game, it is larger than any save, or this device
    // could not write it.
    enum class ImportFailure { None, Connection, NotASave, TooLarge, Storage };
    using SendResult = std::function<void(int ok, const std::string& savekey, const std::string& rand_id)>;
    using OkResult = std::function<void(int ok)>;

    static constexpr const char* PATH_GET_SAVEKEY = "ikou_ver2/get_savekey.php?";
    static constexpr const char* PATH_UPLOAD = "ikou_ver2/save_json.php?";
    static constexpr const char* PATH_CANCEL = "ikou_ver2/save_can.php?";
    static constexpr const char* PATH_DOWNLOAD = "ikou_ver2/save_get.php";
    static constexpr const char* PATH_CHECK = "ikou_ver2/save_check.php?";
    static constexpr const char* PATH_COMPLETE = "ikou_ver2/save_comp.php?";

    // The save key and id as the import form takes them back: this many characters.
    static constexpr int SAVEKEY_LENGTH = 8;
    static constexpr int RAND_ID_LENGTH = 4;
    // Characters, not bytes (UTF-8).
    static size_t charCount(const std::string& s);
    // A key or id the server issued that a player can type into the import form: `length`
    // characters, no blank and no control character.
    static bool typable(const std::string& code, size_t length);

    explicit SaveTransfer(MySqlLite& store);
    ~SaveTransfer() override;

    // Each starts an operation and returns true, or returns false and changes nothing while one is
    // under way or after a transferred save was installed. The result runs once, later, on the frame thread, unless `guard` has died by then.
    bool sendSaveData(SendResult result, std::weak_ptr<void> guard = {});
    bool sendSaveCan(const std::string& savekey, const std::string& rand_id, OkResult result,
                     std::weak_ptr<void> guard = {});
    bool getSaveData(const std::string& savekey, const std::string& rand_id, OkResult result,
                     std::weak_ptr<void> guard = {});

    bool busy() const;
    State state() const { return state_; }
    // Called on every change of state (Idle once the result has been decided, just before it runs).
    std::function<void(State)> on_state_change;

    ImportFailure importFailure() const { return importFailure_; }

    // The key and id of the transfer under way (or of the latest one).
    const std::string& savekey() const { return savekey_; }
    const std::string& rand_id() const { return randId_; }
    MyHTTP& myHTTP();

private:
    bool refused() const;
    // The common start of the operations that answer with ok: false when refused.
    bool beginOk(OkResult result, std::weak_ptr<void> guard);
    void setState(State s);
    bool request(const char* path, rt::FormFields fields, std::function<void(const MyHTTPReply&)> next);
    void afterKey(const MyHTTPReply& r);
    void afterDownload(const MyHTTPReply& r);
    void afterCheck(const MyHTTPReply& r);
    ImportFailure installChecked();
    void endSend(int ok);
    void endOk(int ok);
    // Ends an import that failed for `why`, saying so in the log when `detail` is given.
    void refuseImport(ImportFailure why, const std::string& detail = {});
    std::string appId() const;

    MySqlLite& store_;
    std::unique_ptr<MyHTTP> http_;
    State state_ = State::Idle;
    ImportFailure importFailure_ = ImportFailure::None;
    std::string savekey_, randId_;
    SendResult sendResult_;
    OkResult okResult_;
    std::weak_ptr<void> guard_;
    bool guarded_ = false;
};
