#pragma once
#include "platform/Object.h"
#include "save/SaveValue.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class StorageErrorScreen;
class WalCheckpointer;

// A prepared statement owned by the database owner: it is finalised when the connections close and
// prepared again on first use after they reopen, so a store never holds a dead handle.
class SqlStatement {
public:
    explicit SqlStatement(std::string sql) : sql_(std::move(sql)) {}
    const std::string& sql() const { return sql_; }

private:
    friend class OneSQL;
    std::string sql_;
    sqlite3_stmt* stmt_ = nullptr;
};

using SaveData = std::map<std::string, SaveValue>;

// The single owner of the game's SQLite database: it names and places the files, opens the
// connections, recovers a file that fails to open (once by itself, then by the player's choice),
// keeps the backup copy current, runs statements, turns arrays and vectors into text and back, and
// shows the blocking storage error screens.
class OneSQL : public rt::Object {
public:
    enum FailedState { FAILED_NONE = 0, FAILED_READ = 1, FAILED_WRITE = 2, FAILED_MASTER = 3, FAILED_SCREEN = 4 };
    enum class Connection { Write, Read };
    // What a failing statement of the runner does: raise the error screen, or only report.
    enum class OnError { Screen, Report };
    static constexpr uint64_t MIN_FREE_BYTES = 50000000;

    using Row = std::vector<std::optional<std::string>>;

    explicit OneSQL(const std::string& prefix);
    ~OneSQL() override;

    // The owner of this process, or null before the first store opened.
    static OneSQL* instance();
    static OneSQL& create(const std::string& prefix);
    // Ends the process's database: closes everything and forgets the owner (process end, tests).
    static void shutdown();

    const std::string& prefix() const { return prefix_; }
    int failedState() const { return failed_; }
    bool writeOpen() const { return write_ != nullptr; }
    bool readOpen() const { return read_ != nullptr; }
    bool masterOpen() const { return master_ != nullptr; }
    bool closedByImport() const { return closed_; }
    bool writtenSinceBackup() const { return written_; }
    // The database's write counter as this process last wrote or read it.
    uint32_t writeCount() const { return writeCount_; }
    bool automaticRecoveryUsed() const { return autoRecovered_; }

    const std::string& dbFile() const { return dbFile_; }
    const std::string& tmpFile() const { return tmpFile_; }
    const std::string& backupFile() const { return backupFile_; }
    const std::string& masterFile() const { return masterFile_; }
    uint64_t freeBytes() const;

    // The stores' statements on the write connection.
    SqlStatement& prepare(const std::string& sql);
    // Prepares it at once; a statement that does not fit the table (a damaged or foreign table)
    // fails here, at load time, with the SQL-error screen.
    bool prepareNow(SqlStatement& s) { return failed_ == FAILED_NONE && ready(s) != nullptr; }
    // The write connection (tests trace it).
    sqlite3* writeConnection() const { return write_; }
    // Puts the log into the file off the frame thread while the connections are open, else null.
    WalCheckpointer* checkpointer() const { return checkpointer_.get(); }
    // Writes the changed keys of `data` in one transaction (see MySqlLite::flush).
    void flush(SaveData& data, SaveData& dataLast, SqlStatement& insert, SqlStatement& update, SqlStatement& del);

    // When the backup is refreshed: only when anything was written since the last one (scene
    // changes), or always (the copy an import rolls back to).
    enum class Backup { IfWritten, Always };
    // Refreshes the backup file. True when the backup now matches the database (also when there was
    // nothing to copy); false in the failed state, when the copy failed (it is tried again at the
    // next call), or while the backup holds a store that was made anew and empty in this process.
    bool backupEXE(Backup when = Backup::IfWritten);
    // A store's table is open; `createdNow` when it did not exist before this process made it.
    void storeTableOpened(const std::string& table, bool createdNow);
    // True when a store table of that name is in the database (write connection).
    bool hasTable(const std::string& table);
    // Closes the three connections (the import flow).
    void _close();
    // Opens the three connections again after `_close` (an import that did not go through).
    void reopen();
    // The action of the save-data-failure screen's button.
    void restoreFromBackup();
    // Puts a copy of `from` in the database's place, with every connection closed. The journals of
    // the file it replaces go with it: rolled back into the new file, they would damage it.
    bool replaceDatabase(const std::string& from);
    // The prefixes whose tables a save file may hold: the app-wide store's and the game store's.
    std::set<std::string> storePrefixes() const;

    // The statement runner: one general statement per connection and one shared result. Every run
    // replaces the result and puts the cursor on its first row. Returns false on failure.
    bool runStatement(Connection c, const std::string& sql, const std::vector<std::string>& params = {},
                      OnError onError = OnError::Screen);
    // The same on a connection of the caller (the import's check of an installed file).
    bool runStatementOn(sqlite3* db, const std::string& sql, const std::vector<std::string>& params = {},
                        OnError onError = OnError::Screen);
    std::optional<Row> fetch();
    size_t resultCount() const { return result_.size(); }
    const std::string& lastError() const { return lastError_; }

    static std::pair<std::string, std::string> arrayTOcsv(const SaveValue& value);
    // Makes in the caller's array every replacement `arrayTOcsv` makes (undefined and NaN elements
    // become the empty text, or 0 in a vector of floats), without building the text.
    static void replaceUnwritable(const SaveValue& value);
    static SaveValue csvToArray(const std::string& text, const std::string& code);
    static SaveValue csvToVector(const std::string& text, const std::string& code);
    static bool isVectorCode(const std::string& code);

    // The blocking error screen; it puts the owner into failed state 4 for good.
    void disp_err_pop(const std::string& message, const std::string& buttonLabel = {},
                      std::function<void()> action = {});
    // The screen while it is up (on the stage or waiting for one), else null.
    StorageErrorScreen* errorScreen() const;

    std::string backupDateText() const;
    std::string freeBytesText() const;
    static std::string numberFormat(uint64_t n);

    // Opens a connection in create mode on a file that came from outside (the downloaded save):
    // defensive, schema not trusted. Null when it does not open and read as a database.
    static sqlite3* openForeign(const std::string& file);
    static void closeConnection(sqlite3*& db);

private:
    void removeLeftovers();
    bool storageWritable();
    bool liveFileTrusted();
    bool backupRestorable() const;
    bool databaseNewerThanBackup() const;
    void open();
    bool openLive(sqlite3*& db, int flags, bool* inUse = nullptr);
    bool copyDatabaseTo(const std::string& to);
    bool raiseWriteCount(uint32_t& next);
    // `inUse`, when given, tells whether the open failed only because another program held the file.
    static bool openConnection(sqlite3*& db, const std::string& file, int flags, bool* inUse = nullptr);
    void showOpenFailure();
    void closeAll();
    void finalizeStatements();
    sqlite3_stmt* ready(SqlStatement& s);
    bool step(sqlite3_stmt* st);
    void statementFailed(sqlite3* db, int rc, const std::string& sql);
    void raiseScreen();

    std::string prefix_;
    std::string dir_;
    std::string dbFile_, tmpFile_, backupFile_, masterFile_;
    sqlite3* write_ = nullptr;
    sqlite3* read_ = nullptr;
    sqlite3* master_ = nullptr;
    int failed_ = FAILED_NONE;
    bool written_ = false;
    uint32_t writeCount_ = 0;
    bool autoRecovered_ = false;
    bool firstRun_ = false;
    bool firstWriteOpenDone_ = false;
    bool manualRestoreUsed_ = false;
    bool closed_ = false;
    // The store tables the backup held rows in when this process started.
    std::set<std::string> backupProgress_;
    // A store was made empty here while the backup held rows of it: the backup is kept as it is.
    bool keepBackup_ = false;
    // The database failed to open only because another program held it: it is not restored over.
    bool databaseInUse_ = false;
    // The database was refused for its size: the screen says so.
    bool tooLarge_ = false;
    std::unique_ptr<WalCheckpointer> checkpointer_;
    std::vector<std::unique_ptr<SqlStatement>> statements_;
    // A flush's transaction, prepared once as the stores' statements are.
    SqlStatement* begin_ = nullptr;
    SqlStatement* commit_ = nullptr;
    std::vector<Row> result_;
    size_t cursor_ = 0;
    std::string lastError_;

    std::unique_ptr<StorageErrorScreen> screenHeld_;
    rt::WeakRef<StorageErrorScreen> screen_;
    uint64_t raiseHandler_ = 0;
    rt::WeakRef<rt::Object> handlerStage_;
};
