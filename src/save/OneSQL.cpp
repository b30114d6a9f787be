#include "save/OneSQL.h"

#include "platform/Paths.h"
#include "platform/Stage.h"
#include "save/SafeFile.h"
#include "save/SaveConfig.h"
#include "save/SaveFileCheck.h"
#include "save/StorageErrorScreen.h"
#include "save/StorageMessages.h"
#include "save/WalCheckpointer.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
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

// Every copy of the save but the live database is a rollback-journal file (the backup, a sent
// save): its header says so, as SQLite's own switch back from write-ahead logging writes it.
void asRollbackJournal(char* bytes, size_t size)
{
    if (size >= 100 && std::memcmp(bytes, "SQLite format 3", 16) == 0 && bytes[18] == 2 && bytes[19] == 2)
        bytes[18] = bytes[19] = 1;
}

std::optional<std::string> firstText(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    std::optional<std::string> out;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        out = t ? t : "";
    }
    sqlite3_finalize(st);
    return out;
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
    begin_ = &prepare("BEGIN");
    commit_ = &prepare("COMMIT");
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
    disp_err_pop(StorageMessages::folderNotWritable(dir_));
    return false;
}

// The database is trusted to open when it is sound and holds rows in every store the backup
// holds rows of. A missing or empty one, or one with a store's table emptied, is a new save only
// while the backup holds none of it: otherwise it is treated as a file that fails to open, and the
// recovery restores the backup (or offers it, when the database is newer).
bool OneSQL::liveFileTrusted()
{
    using V = SaveFileCheck::Verdict;
    auto live = SaveFileCheck::inspect(dbFile_, storePrefixes(), SaveFileCheck::Access::ReadWrite);
    const char* file = dbFile_.c_str();
    if (live.verdict == V::Damaged) {
        databaseInUse_ = live.inUse;
        tooLarge_ = live.tooLarge;
        std::fprintf(stderr, "save: %s %s: %s\n", file, live.inUse ? "is in use by another program" : "is damaged",
                     live.reason.c_str());
        return false;
    }
    for (const auto& t : backupProgress_) {
        if (live.tablesWithRows.count(t))
            continue;
        const char* what = live.verdict == V::Absent  ? "is missing"
                           : live.verdict == V::Empty ? "is empty"
                           : live.tables.count(t)     ? "holds no rows of"
                                                      : "lacks the table";
        if (live.verdict == V::Sound)
            std::fprintf(stderr, "save: %s %s %s, while its backup holds rows of it\n", file, what, t.c_str());
        else
            std::fprintf(stderr, "save: %s %s, while its backup holds rows of %s\n", file, what, t.c_str());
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
            if (!liveFileTrusted() || !openLive(write_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &inUse)) {
                databaseInUse_ = databaseInUse_ || inUse;
                failed_ = FAILED_WRITE;
            } else {
                auto count = firstText(write_, "PRAGMA user_version").value_or("0");
                writeCount_ = static_cast<uint32_t>(std::strtoll(count.c_str(), nullptr, 10));
                if (!checkpointer_)
                    checkpointer_ = std::make_unique<WalCheckpointer>(dbFile_);
                checkpointer_->watch(write_);
                if (!firstWriteOpenDone_) {
                    firstWriteOpenDone_ = true;
                    if (firstRun_)
                        copyDatabaseTo(backupFile_);
                }
            }
        }
        if (bool inUse = false; !read_ && !openLive(read_, SQLITE_OPEN_READONLY, &inUse)) {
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
            // One that another program holds may be sound and newer than anything here: it is
            // never replaced.
            std::error_code ec;
            if (!databaseInUse_ && fs::exists(backupFile_, ec) && !databaseNewerThanBackup() && backupRestorable()) {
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
        disp_err_pop(StorageMessages::saveDataFailure(failed_, backupDateText(),
                                                      tooLarge_ ? StorageMessages::tooLargeNote(SaveFileCheck::MAX_SAVE_BYTES)
                                                                : std::string()),
                     StorageMessages::RESTORE_BUTTON, [this] { restoreFromBackup(); });
}

// The live database is kept in write-ahead-log mode with normal syncs: a save appends to the log
// and waits for no disk, and a kill at any instant leaves the last committed save (a power loss may
// cost the latest saves, never the file). Copies of the file checkpoint the log into it first.
bool OneSQL::openLive(sqlite3*& db, int flags, bool* inUse)
{
    if (!openConnection(db, dbFile_, flags, inUse))
        return false;
    if (flags & SQLITE_OPEN_READWRITE) {
        auto mode = firstText(db, "PRAGMA journal_mode = WAL");
        if (mode != "wal")
            std::fprintf(stderr, "save: %s stays in %s mode: %s\n", dbFile_.c_str(), mode.value_or("its journal").c_str(),
                         sqlite3_errmsg(db));
        sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    }
    return true;
}

// A whole-file copy of the database, the log checkpointed into the file first: the copy holds
// every committed save and needs nothing beside it.
bool OneSQL::copyDatabaseTo(const std::string& to)
{
    auto paused = checkpointer_ ? checkpointer_->pause() : std::unique_lock<std::mutex>();
    if (write_) {
        int rc = sqlite3_wal_checkpoint_v2(write_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            std::fprintf(stderr, "save: the log of %s could not be put into it before a copy: %s\n", dbFile_.c_str(),
                         sqlite3_errmsg(write_));
            return false;
        }
    }
    return SafeFile::replace(dbFile_, to, asRollbackJournal);
}

// Whether the game wrote the database after its backup was taken. Every flush that writes raises
// the write counter in the database's header and a backup copies it, so the two differ exactly
// when something was written since; a log with frames beside the database holds writes the file
// does not have yet. A database without a counter (its header does not read, or nothing has
// raised it yet) is judged by the files' times, which tie within a tick of the clock.
bool OneSQL::databaseNewerThanBackup() const
{
    std::error_code ec;
    // A missing database has nothing newer than its backup.
    if (!fs::exists(dbFile_, ec))
        return false;
    if (auto log = fs::file_size(dbFile_ + "-wal", ec); !ec && log > 0)
        return true;
    auto live = SaveFileCheck::writeCounter(dbFile_), backup = SaveFileCheck::writeCounter(backupFile_);
    if (live && *live != 0 && backup)
        return *live != *backup;
    std::error_code e1, e2;
    auto a = fs::last_write_time(dbFile_, e1), b = fs::last_write_time(backupFile_, e2);
    return e1 || e2 || a > b;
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
    checkpointer_.reset();
    finalizeStatements();
    // The last connection to close puts the log into the file and removes it; a reading one cannot.
    closeConnection(read_);
    closeConnection(master_);
    closeConnection(write_);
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
    const int primary = rc & 0xff, sys = db ? sqlite3_system_errno(db) : 0;
    std::fprintf(stderr, "save: statement failed (%d %s%s%s): %s\n", rc, msg.c_str(), sys ? ": " : "",
                 sys ? std::strerror(sys) : "", sql.c_str());
    // A file or folder that may not be written is said as such; it is no question of space.
    if (primary == SQLITE_READONLY ||
        (primary == SQLITE_IOERR && (sys == EACCES || sys == EPERM || sys == EROFS))) {
        disp_err_pop(StorageMessages::folderNotWritable(dir_));
        return;
    }
    if (primary == SQLITE_IOERR || primary == SQLITE_FULL) {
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
    bool ok = openLive(write_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (ok && checkpointer_)
        checkpointer_->watch(write_);
    ok = ok && copyDatabaseTo(backupFile_);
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
