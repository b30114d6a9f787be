#include "SaveFixture.h"

#include "save/StorageMessages.h"

#include <chrono>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace savetest;

namespace {
const char* GAME = SaveConfig::GAME_STORE;
}

// What a start does with a database that is missing, empty or holds more than the stores: the
// backup with the player's save is restored or offered, never replaced and never bypassed.
class DatabaseTrustTest : public SaveFixture {
protected:
    // A save in both stores, backed up, and the process ended; `good` keeps a copy of it.
    void SetUp() override
    {
        SaveFixture::SetUp();
        auto& so = MySqlLite::getLocal(PREFIX);
        auto& game = MySqlLite::getLocal(GAME);
        so.data["money"] = "100";
        game.data["rank"] = "7";
        so.flush();
        game.flush();
        ASSERT_TRUE(so.backupEXE());
        MySqlLite::shutdown();
        good_ = (root_ / "good.db").string();
        fs::copy_file(backupFile(), good_);
    }

    // Both files back to the good save.
    void reset()
    {
        MySqlLite::shutdown();
        fs::copy_file(good_, dbFile(), fs::copy_options::overwrite_existing);
        fs::copy_file(good_, backupFile(), fs::copy_options::overwrite_existing);
    }

    // The start gave back the good save, and a write and a backup keep it in the backup.
    void expectTheSave(MySqlLite& so)
    {
        EXPECT_EQ(screen(), nullptr);
        EXPECT_EQ(so.data["money"].text(), "100");
        EXPECT_EQ(MySqlLite::getLocal(GAME).data["rank"].text(), "7");
        so.data["x"] = "1";
        so.flush();
        EXPECT_TRUE(so.backupEXE());
        EXPECT_EQ(rows(backupFile()), (std::vector<std::string>{"money=100:P", "x=1:P"}));
        EXPECT_EQ(rows(backupFile(), GAME), std::vector<std::string>{"rank=7:P"});
    }

    std::string good_;
};

TEST_F(DatabaseTrustTest, LostOrEmptyDatabaseIsRestoredFromABackupThatHoldsASave)
{
    struct Case {
        const char* name;
        std::function<void()> damage;
        bool backupHoldsASave;
    };
    const Case cases[] = {
        {"missing", [&] { fs::remove(dbFile()); }, true},
        {"zero bytes", [&] { fs::resize_file(dbFile(), 0); }, true},
        {"no tables",
         [&] {
             fs::remove(dbFile());
             execOn(dbFile(), "PRAGMA user_version = 1");
         },
         true},
        {"only the game store", [&] { execOn(dbFile(), "DROP TABLE etc_data_nabelune"); }, true},
        {"empty game store", [&] { execOn(dbFile(), "DELETE FROM etc_data_gameMain"); }, true},
        {"empty app-wide store", [&] { execOn(dbFile(), "DELETE FROM etc_data_nabelune"); }, true},
        {"missing, empty backup",
         [&] {
             fs::remove(dbFile());
             fs::resize_file(backupFile(), 0);
         },
         false},
        {"zero bytes, empty backup",
         [&] {
             fs::resize_file(dbFile(), 0);
             fs::resize_file(backupFile(), 0);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        c.damage();
        if (fs::exists(dbFile()))
            backupNewer();
        auto& so = MySqlLite::getLocal(PREFIX);
        if (c.backupHoldsASave) {
            EXPECT_TRUE(OneSQL::instance()->automaticRecoveryUsed());
            expectTheSave(so);
        } else {
            // Nothing to lose: a new save, as on a first run.
            EXPECT_EQ(screen(), nullptr);
            EXPECT_EQ(so.data.count("money"), 0u);
            so.data["x"] = "1";
            so.flush();
            EXPECT_EQ(rows(dbFile()), std::vector<std::string>{"x=1:P"});
        }
    }
}

TEST_F(DatabaseTrustTest, EmptyDatabaseNewerThanItsBackupGoesToTheRestoreScreen)
{
    const std::function<void()> damages[] = {
        [&] { fs::resize_file(dbFile(), 0); },
        [&] {
            fs::remove(dbFile());
            execOn(dbFile(), "PRAGMA user_version = 1");
        },
        [&] { execOn(dbFile(), "DELETE FROM etc_data_gameMain"); },
    };
    for (const auto& damage : damages) {
        reset();
        damage();
        databaseNewer();
        auto& so = MySqlLite::getLocal(PREFIX);
        ASSERT_NE(screen(), nullptr);
        EXPECT_EQ(screen()->buttonLabel(), StorageMessages::RESTORE_BUTTON);
        EXPECT_TRUE(so.data.empty());
        EXPECT_TRUE(sameBytes(readAll(backupFile()), readAll(good_)));
        tapButton();
        EXPECT_EQ(screen()->message(), StorageMessages::restoreSuccess());
        expectTheSave(restart());
    }
}

// Both files damaged: neither the automatic restore nor the button puts the damaged backup over the
// database, which may still hold what the backup lost.
TEST_F(DatabaseTrustTest, DamagedBackupIsNeverCopiedOverTheDatabase)
{
    breakIndex(dbFile());
    execOn(backupFile(), "CREATE TRIGGER wipe AFTER INSERT ON etc_data_nabelune BEGIN DELETE FROM etc_data_gameMain; END");
    backupNewer();
    const std::string live = readAll(dbFile()), backup = readAll(backupFile());

    auto& so = MySqlLite::getLocal(PREFIX);
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(screen()->buttonLabel(), StorageMessages::RESTORE_BUTTON);
    EXPECT_TRUE(so.data.empty());
    EXPECT_TRUE(sameBytes(readAll(dbFile()), live));
    tapButton();
    EXPECT_EQ(screen()->message(), StorageMessages::restoreFailure());
    EXPECT_TRUE(sameBytes(readAll(dbFile()), live));
    EXPECT_TRUE(sameBytes(readAll(backupFile()), backup));
}

// Another program (a second copy of the game, a backup tool) writing the database when the game
// starts: a short hold is waited for; a long one shows the restore screen, and the file, which may
// be sound and newer than the backup, is never restored over.
TEST_F(DatabaseTrustTest, DatabaseHeldByAnotherProgramIsWaitedForAndNeverRestoredOver)
{
    struct Case {
        const char* name;
        int holdMs;
        bool waited;
    };
    const Case cases[] = {{"short hold", 150, true}, {"long hold", 1500, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        backupNewer();
        SaveConfig::instance().busyTimeoutMs = 600;
        const std::string backup = readAll(backupFile());
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(dbFile().c_str(), &other), SQLITE_OK);
        exec(other, "BEGIN EXCLUSIVE; UPDATE etc_data_nabelune SET value = '200' WHERE key = 'money'");
        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(c.holdMs));
            exec(other, "COMMIT");
        });
        auto& so = MySqlLite::getLocal(PREFIX);
        bool screenShown = screen() != nullptr;
        std::string money = so.data.count("money") ? so.data["money"].text() : "";
        release.join();
        sqlite3_close(other);
        EXPECT_EQ(screenShown, !c.waited);
        EXPECT_EQ(money, c.waited ? "200" : "");
        if (!c.waited) {
            EXPECT_EQ(screen()->buttonLabel(), StorageMessages::RESTORE_BUTTON);
        }
        EXPECT_EQ(rows(dbFile())[0], "money=200:P");
        EXPECT_TRUE(sameBytes(readAll(backupFile()), backup));
    }
}

TEST_F(DatabaseTrustTest, StoreMadeAnewWhileTheBackupHoldsItNeverReplacesTheBackup)
{
    auto& so = MySqlLite::getLocal(PREFIX);
    execOn(dbFile(), "DROP TABLE etc_data_gameMain"); // lost after the database was checked
    auto& game = MySqlLite::getLocal(GAME);
    EXPECT_EQ(game.data.count("rank"), 0u);
    so.data["money"] = "1";
    so.flush();
    game.data["rank"] = "1";
    game.flush();
    EXPECT_FALSE(so.backupEXE());
    EXPECT_TRUE(sameBytes(readAll(backupFile()), readAll(good_)));
}

TEST_F(DatabaseTrustTest, DatabaseHoldingMoreThanTheStoresIsDamagedAndNothingInItRuns)
{
    struct Case {
        const char* name;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"trigger wiping the game store",
         [&] {
             execOn(dbFile(), "CREATE TRIGGER wipe AFTER INSERT ON etc_data_nabelune BEGIN DELETE FROM etc_data_gameMain; END");
         }},
        {"trigger growing the file",
         [&] {
             execOn(dbFile(), "CREATE TRIGGER grow AFTER INSERT ON etc_data_nabelune BEGIN INSERT INTO etc_data_gameMain "
                              "VALUES (hex(randomblob(8)), zeroblob(20000000), 'P'); END");
         }},
        {"view", [&] { execOn(dbFile(), "CREATE VIEW everything AS SELECT * FROM etc_data_nabelune"); }},
        {"view in the game store's place",
         [&] {
             execOn(dbFile(), "DROP TABLE etc_data_gameMain; CREATE VIEW etc_data_gameMain AS SELECT * FROM etc_data_nabelune");
         }},
        {"index", [&] { execOn(dbFile(), "CREATE INDEX byValue ON etc_data_nabelune (value)"); }},
        {"table", [&] { execOn(dbFile(), "CREATE TABLE notes (t TEXT)"); }},
        {"store table of another layout",
         [&] { execOn(dbFile(), "DROP TABLE etc_data_gameMain; CREATE TABLE etc_data_gameMain (key TEXT, value BLOB)"); }},
        {"broken index", [&] { breakIndex(dbFile()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        c.damage();
        databaseNewer();
        const std::string damaged = readAll(dbFile());

        // Newer than the backup: the player chooses on the restore screen.
        auto& so = MySqlLite::getLocal(PREFIX);
        ASSERT_NE(screen(), nullptr);
        EXPECT_EQ(screen()->buttonLabel(), StorageMessages::RESTORE_BUTTON);
        EXPECT_TRUE(so.data.empty());
        so.data["money"] = "1";
        so.flush();
        MySqlLite::getLocal(GAME).flush();
        EXPECT_TRUE(sameBytes(readAll(dbFile()), damaged));

        // Not newer: restored by itself, and the restored file holds none of it.
        MySqlLite::shutdown();
        backupNewer();
        auto& again = MySqlLite::getLocal(PREFIX);
        EXPECT_TRUE(OneSQL::instance()->automaticRecoveryUsed());
        expectTheSave(again);
    }
}

// A database far larger than any save (40 MB of valid rows, say) is not opened: it would slow every
// start and every backup. Not newer than its backup, the backup replaces it; newer, the restore
// screen offers the backup and says why.
TEST_F(DatabaseTrustTest, DatabaseLargerThanAnySaveIsRefusedAtStart)
{
    for (bool newer : {false, true}) {
        SCOPED_TRACE(newer ? "newer" : "not newer");
        reset();
        execOn(dbFile(), "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 9000) "
                         "INSERT INTO etc_data_gameMain SELECT 'big' || i, printf('%.1000c', 'x'), 'P' FROM n");
        ASSERT_GT(fs::file_size(dbFile()), SaveFileCheck::MAX_SAVE_BYTES);
        newer ? databaseNewer() : backupNewer();
        auto& so = MySqlLite::getLocal(PREFIX);
        if (!newer) {
            EXPECT_TRUE(OneSQL::instance()->automaticRecoveryUsed());
            expectTheSave(so);
            continue;
        }
        ASSERT_NE(screen(), nullptr);
        EXPECT_EQ(screen()->buttonLabel(), StorageMessages::RESTORE_BUTTON);
        EXPECT_NE(screen()->message().find(StorageMessages::tooLargeNote(SaveFileCheck::MAX_SAVE_BYTES)), std::string::npos);
        EXPECT_NE(screen()->message().find("上限 8MB"), std::string::npos);
        EXPECT_TRUE(so.data.empty());
        tapButton();
        EXPECT_EQ(screen()->message(), StorageMessages::restoreSuccess());
        expectTheSave(restart());
    }
}

// A crash in the middle of a write leaves a journal beside the database: the start rolls it back
// as SQLite does and keeps the save, with no restore.
TEST_F(DatabaseTrustTest, CrashInTheMiddleOfAWriteIsRolledBackNotTakenForDamage)
{
    reset();
    execOn(dbFile(), "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                     "INSERT INTO etc_data_gameMain SELECT 'k' || i, printf('%.50c', 'v'), 'P' FROM n");
    pid_t child = ::fork();
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(dbFile().c_str(), &db);
        // A one-page cache writes changed pages into the file before the commit.
        sqlite3_exec(db, "PRAGMA cache_size = 1; BEGIN; UPDATE etc_data_gameMain SET value = 'x'", nullptr, nullptr, nullptr);
        std::_Exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(fs::exists(dbFile() + "-journal"));
    databaseNewer();
    auto& so = MySqlLite::getLocal(PREFIX);
    EXPECT_FALSE(OneSQL::instance()->automaticRecoveryUsed());
    EXPECT_EQ(screen(), nullptr);
    EXPECT_EQ(so.data["money"].text(), "100");
    auto& game = MySqlLite::getLocal(GAME);
    EXPECT_EQ(game.data["rank"].text(), "7");
    EXPECT_EQ(game.data["k300"].text(), std::string(50, 'v'));
}
