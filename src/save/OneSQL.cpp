#include "save/OneSQL.h"

#include "platform/Paths.h"
#include "platform/Stage.h"
#include "save/SafeFile.h"
#include "save/SaveConfig.h"
#include "save/SaveFileCheck.h"
#include "save/StorageErrorScreen.h"
#include "save/StorageMessages.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
std::unique_ptr<OneSQL>& owner()
{
    static std::unique_ptr<OneSQL> o;
    return o;
}

// SQLite's check reports come in lines; a log line holds them on one.
std::string oneLine(std::string s)
{
    for (char& c : s)
        if (c == '\n')
            c = ' ';
    return s;
}
} // namespace

OneSQL* OneSQL::instance() { return owner().get(); }

OneSQL& OneSQL::create(const std::string& prefix)
{
    if (!owner())
        owner() = std::make_unique<OneSQL>(prefix);
    return *owner();
}

void OneSQL::shutdown() { owner().reset(); }

OneSQL::OneSQL(const std::string& prefix) : prefix_(prefix)
{
    screenHeld_ = std::make_unique<StorageErrorScreen>();
    screen_ = rt::WeakRef<StorageErrorScreen>(screenHeld_.get());

    dir_ = rt::Paths::appStorageDir();
    std::error_code ec;
    fs::create_directories(dir_, ec);
    dbFile_ = dir_ + "/" + prefix + "DB.db";
    tmpFile_ = dbFile_ + "tmp";
    backupFile_ = dir_ + "/" + prefix + "DB_BACKUP.db";
    firstRun_ = !fs::exists(backupFile_, ec);
    removeLeftovers();

    uint64_t free = freeBytes();
    if (free < MIN_FREE_BYTES) {
        disp_err_pop(StorageMessages::freeSpace(numberFormat(free)));
        return;
    }
    masterFile_ = rt::Paths::installDir() + "/" + prefix + "DB_Master.db";
    if (!SaveConfig::instance().windowsDesktop && !fs::exists(masterFile_, ec))
        disp_err_pop(StorageMessages::masterMissing());
    if (failed_ || !storageWritable())
        return;
    auto backup = SaveFileCheck::inspect(backupFile_, storePrefixes());
    backupProgress_ = backup.tablesWithRows;
    open();
}

std::set<std::string> OneSQL::storePrefixes() const { return {prefix_, SaveConfig::GAME_STORE}; }

// What a crash in the middle of a copy or an import left beside the files.
void OneSQL::removeLeftovers()
{
    SafeFile::removeLeftover(dbFile_);
    SafeFile::removeLeftover(backupFile_);
    std::error_code ec;
    if (fs::remove(tmpFile_, ec))
        std::fprintf(stderr, "save: removed %s, left by an interrupted import\n", tmpFile_.c_str());
}

// NOTE: SQLite opens a file it may not write read-only without a word, and a folder it may not
// write fails only at the first write; both are found here, before anything opens.
bool OneSQL::storageWritable()
{
    std::string why;
    const std::string probe = SafeFile::tempOf(dbFile_);
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        why = dir_ + ": " + std::strerror(errno);
    else {
        ::close(fd);
        ::unlink(probe.c_str());
    }
    for (const std::string* f : {&dbFile_, &backupFile_}) {
        std::error_code ec;
        if (!why.empty() || !fs::exists(*f, ec))
            continue;
        fd = ::open(f->c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            why = *f + ": " + std::strerror(errno);
        else
            ::close(fd);
    }
    if (why.empty())
        return true;
    std::fprintf(stderr, "save: the data folder cannot be written: %s\n", why.c_str());
    disp_err_pop(StorageMessages::storageFull(freeBytesText()));
    return false;
}

// The database is trusted to open when it is sound and holds every store the backup holds rows
// of. A missing or empty one is a new save only while the backup holds none: otherwise it is
// treated as a file that fails to open, and the recovery restores the backup.
bool OneSQL::liveFileTrusted()
{
    using V = SaveFileCheck::Verdict;
    auto live = SaveFileCheck::inspect(dbFile_, storePrefixes(), SaveFileCheck::Access::ReadWrite);
    const char* file = dbFile_.c_str();
    if (live.verdict == V::Damaged) {
        databaseInUse_ = live.inUse;
        std::fprintf(stderr, "save: %s %s: %s\n", file, live.inUse ? "is in use by another program" : "is damaged",
                     live.reason.c_str());
        return false;
    }
    for (const auto& t : backupProgress_)
        if (!live.tables.count(t)) {
            std::fprintf(stderr, "save: %s %s, while its backup holds rows of %s\n", file,
                         live.verdict == V::Absent  ? "is missing"
                         : live.verdict == V::Empty ? "is empty"
                                                    : "lacks a table",
                         t.c_str());
            return false;
        }
    return true;
}

OneSQL::~OneSQL()
{
    closeAll();
    if (auto* stage = dynamic_cast<rt::Stage*>(handlerStage_.get()))
        stage->removeFrameHandler(raiseHandler_);
    if (auto* s = screen_.get(); s && s->parent())
        s->parent()->removeChild(*s);
}

uint64_t OneSQL::freeBytes() const
{
    auto& cfg = SaveConfig::instance();
    if (cfg.freeBytes)
        return cfg.freeBytes(dir_);
    std::error_code ec;
    auto info = fs::space(dir_, ec);
    // A volume that cannot be measured is not reported as full.
    return ec ? UINT64_MAX : info.available;
}

bool OneSQL::openConnection(sqlite3*& db, const std::string& file, int flags, bool* inUse)
{
    sqlite3* h = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &h, flags, nullptr);
    if (rc == SQLITE_OK)
        sqlite3_busy_timeout(h, SaveConfig::instance().busyTimeoutMs);
    // NOTE: opening is lazy in SQLite; a damaged file only shows on first read. Reading it here lets
    // a damaged database take the recovery path instead of failing on its first statement.
    bool ok = rc == SQLITE_OK;
    std::string verdict;
    if (ok) {
        // The file may be a transferred one: its schema gets no say over what runs.
        sqlite3_db_config(h, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(h, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_stmt* st = nullptr;
        ok = sqlite3_prepare_v2(h, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW;
        if (ok) {
            auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            verdict = t ? t : "";
            ok = verdict == "ok";
        }
        sqlite3_finalize(st);
    }
    if (!ok) {
        int why = h ? sqlite3_errcode(h) & 0xff : SQLITE_NOMEM;
        if (inUse)
            *inUse = why == SQLITE_BUSY || why == SQLITE_LOCKED;
        if (!verdict.empty())
            std::fprintf(stderr, "save: %s is damaged: %s\n", file.c_str(), oneLine(verdict).c_str());
        else if (h)
            std::fprintf(stderr, "save: %s does not open as a database: %s\n", file.c_str(), sqlite3_errmsg(h));
        sqlite3_close_v2(h);
        return false;
    }
    db = h;
    return true;
}

void OneSQL::open()
{
    for (;;) {
        if (failed_)
            return;
        if (!write_) {
            bool inUse = false;
            if (!liveFileTrusted() ||
                !openConnection(write_, dbFile_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &inUse)) {
                databaseInUse_ = databaseInUse_ || inUse;
                failed_ = FAILED_WRITE;
            } else if (!firstWriteOpenDone_) {
                firstWriteOpenDone_ = true;
                if (firstRun_)
                    SafeFile::replace(dbFile_, backupFile_);
            }
        }
        if (bool inUse = false; !read_ && !openConnection(read_, dbFile_, SQLITE_OPEN_READONLY, &inUse)) {
            databaseInUse_ = databaseInUse_ || inUse;
            failed_ = FAILED_READ;
        }
        if (!master_) {
            int flags = SaveConfig::instance().windowsDesktop ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                                                              : SQLITE_OPEN_READONLY;
            if (!openConnection(master_, masterFile_, flags))
                failed_ = FAILED_MASTER;
        }
        if ((failed_ == FAILED_READ || failed_ == FAILED_WRITE) && !autoRecovered_) {
            autoRecovered_ = true;
            // A missing database has nothing newer than its backup. One that another program holds
            // may be sound and newer than anything here: it is never replaced.
            std::error_code e1, e2, e3;
            bool dbThere = fs::exists(dbFile_, e1);
            if (!databaseInUse_ && fs::exists(backupFile_, e2) &&
                (!dbThere || (fs::last_write_time(dbFile_, e1) <= fs::last_write_time(backupFile_, e3) && !e1 && !e3)) &&
                backupRestorable()) {
                std::fprintf(stderr, "save: replacing the database with its backup\n");
                failed_ = FAILED_NONE;
                closeAll();
                if (replaceDatabase(backupFile_))
                    continue;
                failed_ = FAILED_WRITE;
            }
        }
        break;
    }
    if (failed_ == FAILED_MASTER)
        disp_err_pop(StorageMessages::masterFailure(FAILED_MASTER));
    else if (failed_ == FAILED_READ || failed_ == FAILED_WRITE)
        disp_err_pop(StorageMessages::saveDataFailure(failed_, backupDateText()), StorageMessages::RESTORE_BUTTON,
                     [this] { restoreFromBackup(); });
}

void OneSQL::closeConnection(sqlite3*& db)
{
    if (db)
        sqlite3_close_v2(db);
    db = nullptr;
}

void OneSQL::finalizeStatements()
{
    for (auto& s : statements_) {
        sqlite3_finalize(s->stmt_);
        s->stmt_ = nullptr;
    }
}

void OneSQL::closeAll()
{
    finalizeStatements();
    closeConnection(write_);
    closeConnection(read_);
    closeConnection(master_);
}

void OneSQL::_close()
{
    if (failed_)
        return;
    closed_ = true;
    closeAll();
}

void OneSQL::reopen()
{
    if (failed_ || !closed_)
        return;
    closed_ = false;
    open();
}

bool OneSQL::replaceDatabase(const std::string& from)
{
    std::error_code ec;
    for (const char* journal : {"-journal", "-wal", "-shm"})
        fs::remove(dbFile_ + journal, ec);
    return SafeFile::replace(from, dbFile_);
}

void OneSQL::storeTableOpened(const std::string& table, bool createdNow)
{
    if (createdNow && backupProgress_.count(table) && !keepBackup_) {
        keepBackup_ = true;
        std::fprintf(stderr, "save: %s was made anew while the backup holds rows of it; the backup is kept\n",
                     table.c_str());
    }
}

bool OneSQL::hasTable(const std::string& table)
{
    if (failed_ || !write_)
        return false;
    sqlite3_stmt* st = nullptr;
    bool found = sqlite3_prepare_v2(write_, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?", -1, &st,
                                    nullptr) == SQLITE_OK &&
                 sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
                 sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return found;
}

SqlStatement& OneSQL::prepare(const std::string& sql)
{
    statements_.push_back(std::make_unique<SqlStatement>(sql));
    return *statements_.back();
}

sqlite3_stmt* OneSQL::ready(SqlStatement& s)
{
    if (!s.stmt_ && write_ && sqlite3_prepare_v2(write_, s.sql_.c_str(), -1, &s.stmt_, nullptr) != SQLITE_OK) {
        statementFailed(write_, sqlite3_errcode(write_), s.sql_);
        s.stmt_ = nullptr;
    }
    return s.stmt_;
}

void OneSQL::statementFailed(sqlite3* db, int rc, const std::string& sql)
{
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    lastError_ = msg;
    std::fprintf(stderr, "save: statement failed (%d %s): %s\n", rc, msg.c_str(), sql.c_str());
    if ((rc & 0xff) == SQLITE_IOERR || (rc & 0xff) == SQLITE_FULL) {
        disp_err_pop(StorageMessages::storageFull(freeBytesText()));
        return;
    }
    std::string full = std::string("SQLError: '") + sqlite3_errstr(rc) + "', details:'" + msg + "', sql:'" + sql + "'";
    disp_err_pop(StorageMessages::sqlError(rc, msg, full));
}

bool OneSQL::backupEXE(Backup when)
{
    if (failed_)
        return false;
    if (!written_ && when == Backup::IfWritten)
        return true;
    if (keepBackup_)
        return false;
    bool wasOpen = write_ != nullptr;
    if (write_) {
        finalizeStatements();
        closeConnection(write_);
    }
    bool ok = openConnection(write_, dbFile_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) &&
              SafeFile::replace(dbFile_, backupFile_);
    if (!wasOpen)
        closeConnection(write_);
    if (ok)
        written_ = false;
    return ok;
}

// The test open of a restore: a backup is put over the database only when it is one the next start
// will trust. A damaged one would only replace a damaged database by another, and the database may
// still hold what the backup lost.
bool OneSQL::backupRestorable() const
{
    auto backup = SaveFileCheck::inspect(backupFile_, storePrefixes());
    if (backup.verdict == SaveFileCheck::Verdict::Damaged)
        std::fprintf(stderr, "save: %s is damaged: %s\n", backupFile_.c_str(), backup.reason.c_str());
    return backup.sound() || backup.verdict == SaveFileCheck::Verdict::Empty;
}

void OneSQL::restoreFromBackup()
{
    if (manualRestoreUsed_)
        return;
    manualRestoreUsed_ = true;
    closeAll();
    bool ok = backupRestorable() && replaceDatabase(backupFile_);
    if (ok) {
        written_ = false;
        disp_err_pop(StorageMessages::restoreSuccess());
    } else {
        disp_err_pop(StorageMessages::restoreFailure());
    }
}

bool OneSQL::runStatement(Connection c, const std::string& sql, const std::vector<std::string>& params, OnError onError)
{
    if (failed_ || closed_) {
        result_.clear();
        cursor_ = 0;
        return false;
    }
    return runStatementOn(c == Connection::Write ? write_ : read_, sql, params, onError);
}

bool OneSQL::runStatementOn(sqlite3* db, const std::string& sql, const std::vector<std::string>& params, OnError onError)
{
    result_.clear();
    cursor_ = 0;
    if (failed_)
        return false;
    auto fail = [&](int rc) {
        lastError_ = db ? sqlite3_errmsg(db) : "no connection";
        if (onError == OnError::Screen)
            statementFailed(db, rc, sql);
        return false;
    };
    if (!db)
        return fail(SQLITE_MISUSE);
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    if (rc != SQLITE_OK)
        return fail(rc);
    for (size_t i = 0; i < params.size(); ++i)
        sqlite3_bind_text(st, static_cast<int>(i + 1), params[i].c_str(), static_cast<int>(params[i].size()),
                          SQLITE_TRANSIENT);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        Row row;
        int n = sqlite3_column_count(st);
        for (int i = 0; i < n; ++i) {
            auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            if (t)
                row.emplace_back(std::string(t, sqlite3_column_bytes(st, i)));
            else
                row.emplace_back(std::nullopt);
        }
        result_.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        result_.clear();
        return fail(rc);
    }
    return true;
}

std::optional<OneSQL::Row> OneSQL::fetch()
{
    if (failed_ || cursor_ >= result_.size())
        return std::nullopt;
    return result_[cursor_++];
}

sqlite3* OneSQL::openForeign(const std::string& file)
{
    sqlite3* db = nullptr;
    if (!openConnection(db, file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE))
        return nullptr;
    return db;
}
