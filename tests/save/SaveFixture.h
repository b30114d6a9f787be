#pragma once
#include "platform/Paths.h"
#include "platform/Stage.h"
#include "save/MySqlLite.h"
#include "save/OneSQL.h"
#include "save/SaveConfig.h"
#include "save/SaveFileCheck.h"
#include "save/StorageErrorScreen.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <filesystem>
#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace savetest {

namespace fs = std::filesystem;

inline const char* PREFIX = "nabelune";

inline std::string readAll(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Two files' bytes compared; a failure says where they part, not the bytes themselves.
inline ::testing::AssertionResult sameBytes(const std::string& a, const std::string& b)
{
    if (a == b)
        return ::testing::AssertionSuccess();
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    return ::testing::AssertionFailure() << "they differ at byte " << at << " (sizes " << a.size() << " and " << b.size()
                                         << ")";
}

// A database file's bytes as a copy of it holds them: the backup and a sent save are marked as
// rollback-journal files, where the live database is kept with a write-ahead log.
inline std::string asCopied(std::string bytes)
{
    if (bytes.size() >= 100 && bytes.compare(0, 16, std::string("SQLite format 3", 16)) == 0 && bytes[18] == 2 &&
        bytes[19] == 2)
        bytes[18] = bytes[19] = 1;
    return bytes;
}

// Rows of a store's table as "key=value:type", read by a connection of its own.
inline std::vector<std::string> tableRows(const std::string& file, const std::string& prefix = PREFIX)
{
    std::vector<std::string> out;
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, ("SELECT key, value, type FROM etc_data_" + prefix + " ORDER BY key").c_str(), -1,
                           &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW) {
            auto col = [&](int i) {
                auto* t = sqlite3_column_text(st, i);
                return t ? std::string(reinterpret_cast<const char*>(t)) : std::string("<null>");
            };
            out.push_back(col(0) + "=" + col(1) + ":" + col(2));
        }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// A private storage folder and an installation folder with a master file, under a fresh temporary
// folder; the process's stores and database are dropped after each test.
class SaveFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device rd;
        root_ = fs::temp_directory_path() / ("nl_save_" + std::to_string(rd()) + std::to_string(rd()));
        storage_ = (root_ / "storage").string();
        install_ = (root_ / "install").string();
        fs::create_directories(storage_);
        fs::create_directories(install_);
        oldStorage_ = rt::Paths::appStorageDir();
        oldInstall_ = rt::Paths::installDir();
        rt::Paths::setAppStorageDir(storage_);
        rt::Paths::setInstallDir(install_);
        SaveConfig::instance() = SaveConfig{};
        SaveConfig::instance().freeBytes = [](const std::string&) { return uint64_t(1) << 40; };
        makeDatabase(masterFile(), {});
        stage_ = std::make_unique<rt::Stage>();
    }

    void TearDown() override
    {
        MySqlLite::shutdown();
        stage_.reset();
        SaveConfig::instance() = SaveConfig{};
        rt::Paths::setAppStorageDir(oldStorage_);
        rt::Paths::setInstallDir(oldInstall_);
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // The end of one run of the app and the start of the next.
    MySqlLite& restart(const std::string& prefix = PREFIX)
    {
        MySqlLite::shutdown();
        return MySqlLite::getLocal(prefix);
    }

    std::string dbFile() const { return storage_ + "/" + PREFIX + "DB.db"; }
    std::string backupFile() const { return storage_ + "/" + PREFIX + "DB_BACKUP.db"; }
    std::string masterFile() const { return install_ + "/" + PREFIX + "DB_Master.db"; }

    // A database with the app-wide table holding (key, value, type) rows.
    static void makeDatabase(const std::string& file, const std::vector<std::array<std::string, 3>>& rows,
                             const std::string& prefix = PREFIX)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        exec(db, MySqlLite::createStatement(prefix));
        for (auto& r : rows) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, ("INSERT INTO etc_data_" + prefix + " VALUES (?,?,?)").c_str(), -1, &st, nullptr);
            for (int i = 0; i < 3; ++i)
                sqlite3_bind_text(st, i + 1, r[i].c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(st);
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
    }

    static void exec(sqlite3* db, const std::string& sql)
    {
        char* err = nullptr;
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "") << " in " << sql;
    }

    static void execOn(const std::string& file, const std::string& sql)
    {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        exec(db, sql);
        sqlite3_close(db);
    }

    static std::vector<std::string> rows(const std::string& file, const std::string& prefix = PREFIX)
    {
        return tableRows(file, prefix);
    }
    // The save a file holds: the rows of both stores' tables.
    static std::vector<std::string> saveIn(const std::string& file)
    {
        auto out = tableRows(file, PREFIX);
        for (auto& r : tableRows(file, SaveConfig::GAME_STORE))
            out.push_back(std::string(SaveConfig::GAME_STORE) + "." + r);
        return out;
    }

    static void writeBytes(const std::string& file, const std::string& bytes)
    {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }

    static void setMtime(const std::string& file, fs::file_time_type t) { fs::last_write_time(file, t); }
    // The write counter in a database file's header, set in the bytes themselves.
    static void setWriteCounter(const std::string& file, uint32_t n)
    {
        std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
        io.seekp(60);
        const char bytes[4] = {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
        io.write(bytes, 4);
    }
    // Nothing written to the database since its backup was taken (its write counter the backup's,
    // the backup one second newer), or something was (the counter one past, the database five
    // seconds newer). A file without a database header keeps only the time.
    void backupNewer() { aheadOfBackup(0, std::chrono::seconds(-1)); }
    void databaseNewer() { aheadOfBackup(1, std::chrono::seconds(5)); }
    void aheadOfBackup(uint32_t writes, fs::file_time_type::duration by)
    {
        auto backupCount = SaveFileCheck::writeCounter(backupFile());
        if (backupCount && SaveFileCheck::writeCounter(dbFile()))
            setWriteCounter(dbFile(), *backupCount + writes);
        setMtime(dbFile(), fs::last_write_time(backupFile()) + by);
    }

    // A save with `money` in the app-wide store, backed up, and the process ended.
    void saveOnce(const std::string& money)
    {
        auto& so = MySqlLite::getLocal(PREFIX);
        so.data["money"] = money;
        so.flush();
        ASSERT_TRUE(so.backupEXE());
        MySqlLite::shutdown();
    }

    // Breaks the primary-key index of the app-wide table in place: the file still passes SQLite's
    // quick check, but not its integrity check.
    static void breakIndex(const std::string& file)
    {
        execOn(file, "INSERT INTO etc_data_" + std::string(PREFIX) + " VALUES ('zzzzMARKER', '1', 'P')");
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_schema "
                               "WHERE name LIKE 'sqlite_autoindex_etc_data_nabelune%'",
                           -1, &st, nullptr);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        size_t page = static_cast<size_t>(sqlite3_column_int(st, 0)), size = static_cast<size_t>(sqlite3_column_int(st, 1));
        sqlite3_finalize(st);
        sqlite3_close(db);
        std::string bytes = readAll(file);
        size_t at = bytes.find("MARKER", (page - 1) * size);
        ASSERT_LT(at, page * size);
        bytes[at + 5] = 'S'; // still the greatest key, so the index stays in order
        writeBytes(file, bytes);
    }

    void tap(double x, double y)
    {
        stage_->queuePointer(rt::Stage::PointerAction::Down, x, y);
        stage_->queuePointer(rt::Stage::PointerAction::Up, x, y);
        stage_->runFrame();
    }

    void tapButton()
    {
        auto* s = screen();
        ASSERT_NE(s, nullptr);
        auto r = s->button().getBounds(stage_.get());
        tap(r.x + r.width / 2, r.y + r.height / 2);
    }

    StorageErrorScreen* screen() const { return OneSQL::instance() ? OneSQL::instance()->errorScreen() : nullptr; }

    fs::path root_;
    std::string storage_, install_, oldStorage_, oldInstall_;
    std::unique_ptr<rt::Stage> stage_;
};

} // namespace savetest
