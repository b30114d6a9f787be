#pragma once
#include "platform/MovieClip.h"
#include "platform/Object.h"
#include "save/SaveTransfer.h"

#include <memory>
#include <string>

namespace rt {
class TextField;
}
class MySqlLite;

// The save-transfer screens over one library clip, DataIkouMC, put straight on top of the
// application object (above the scenes and the curtain): choose send or import, send and show the
// key and id, cancel a sent save, import with a key and id. The transfer state lives in the
// app-wide store, so the sent screen comes back after a restart. The scene controller shows or
// closes it at the end of every scene change; `show()` is also the way in from a settings button.
class DataIkouPop : public rt::Object {
public:
    static constexpr int SAVEKEY_LENGTH = SaveTransfer::SAVEKEY_LENGTH;
    static constexpr int RAND_ID_LENGTH = SaveTransfer::RAND_ID_LENGTH;

    static DataIkouPop& instance();
    static void show();
    static void close();
    // The scene controller's rule at the end of a scene change.
    static void afterSceneChange();
    static bool exists();
    // Forgets the popup and its clip (tests, and the end of the process).
    static void reset();

    int showFlg = 0;

    void send_res(int ok, const std::string& savekey, const std::string& rand_id);
    void send_can_res(int ok);
    void send_get_res(int ok);

    rt::MovieClip& clip() { return *clip_.get(); }
    // A screen or control by path inside the clip ("jusin_in.input_mc.savekey_txt").
    rt::DisplayObject& part(const std::string& path);

private:
    DataIkouPop();
    void doShow();
    void doClose();
    void registerControls();
    void hideAll();
    void showSent(const std::string& savekey, const std::string& rand_id);
    void showSend();
    void showImport();
    void hideImportFailure();
    void showImportFailure(SaveTransfer::ImportFailure why);
    void onSend();
    void onCancel();
    void onImport();
    void copy(const std::string& key, const char* notice);
    void paste(const char* field);
    bool transferBusy() const;
    rt::TextField& field(const std::string& path);
    void setVisible(const std::string& path, bool on);
    MySqlLite* store() const;

    std::unique_ptr<rt::MovieClip> held_; // the clip while it is off the display tree
    // NOTE: weak: on the display tree the clip belongs to its parent, which may destroy it first
    // (the application object does, at the end).
    rt::WeakRef<rt::MovieClip> clip_;
};
