#pragma once
#include "platform/Object.h"
#include "save/OneSQL.h"
#include "save/SaveValue.h"
#include "shell/AppStore.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class SaveTransfer;

// The persistent key-value store of the game: one store per prefix, each with its own table in the
// one database file. Callers read and change `data` (also in place, inside arrays and vectors they
// share with it) and call `flush()`, which writes exactly the keys changed since the last flush.
class MySqlLite : public rt::Object, public AppStore {
public:
    // The store of that prefix, opened on first use. The first prefix of the process names the
    // database files.
    static MySqlLite& getLocal(const std::string& prefix);
    // One open store, whichever, or null when none is open yet.
    static MySqlLite* getInstance();
    // Forgets every store and the database (the end of the process; tests start afresh with it).
    static void shutdown();

    static std::string tableName(const std::string& prefix) { return "etc_data_" + prefix; }
    static std::string createStatement(const std::string& prefix);

    explicit MySqlLite(const std::string& prefix);
    ~MySqlLite() override;

    SaveData data;
    // The value of a key without adding it to `data` (undefined when absent).
    const SaveValue& value(const std::string& key) const;

    // AppStore: numbers by key, as the shell reads and writes them.
    double number(const std::string& key, double otherwise) const override;
    void setNumber(const std::string& key, double value) override;

    void flush() override;
    // Refreshes the backup of the shared database; false when it could not be made.
    bool backupEXE() override;
    // Closes every database connection (the import flow).
    void _close();

    const std::string& prefix() const { return prefix_; }

    // Set once a transferred save has been installed over the database file: nothing is written
    // until the app is started again.
    bool torikomiSaikidou = false;

    // The save transfer; it always runs on the app-wide store. Each returns false, and changes
    // nothing, while a transfer is under way or once a transferred save has been installed.
    bool sendSaveData(std::function<void(int ok, const std::string& savekey, const std::string& rand_id)> result);
    bool sendSaveCan(const std::string& savekey, const std::string& rand_id, std::function<void(int ok)> result);
    bool getSaveData(const std::string& savekey, const std::string& rand_id, std::function<void(int ok)> result);
    SaveTransfer& transfer();

private:
    std::string prefix_;
    SaveData dataLast_;
    SqlStatement* insert_ = nullptr;
    SqlStatement* update_ = nullptr;
    SqlStatement* delete_ = nullptr;
    std::unique_ptr<SaveTransfer> transfer_;
};
