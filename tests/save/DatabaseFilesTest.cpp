/*
 * Checks how the save database, its backup and the master database behave on disk: creation,
 * copying, damage, recovery and the error screen. Most tests prepare or damage the files first,
 * then open them through MySqlLite::getLocal and look at the stored rows and at screen(), which is
 * null when no error is shown. Whether a damaged database is replaced unasked depends on its age
 * against the backup, so many tests set file times by hand after the damage, since writing a file
 * renews its time.
 */
#include "SaveFixture.h"

#include "save/StorageMessages.h"
#include "save/WalCheckpointer.h"
#include "shell/AppConfig.h"

#include <sys/wait.h>
#include <unistd.h>

using namespace savetest;

class DatabaseFilesTest : public SaveFixture {};

TEST_F(DatabaseFilesTest, FirstRunCreatesTheDatabaseAndCopiesItToTheBackup)
{
    MySqlLite::getLocal(PREFIX);
    EXPECT_TRUE(fs::exists(dbFile()));
    EXPECT_TRUE(fs::exists(backupFile()));
    EXPECT_EQ(screen(), nullptr);
    EXPECT_TRUE(OneSQL::instance()->writeOpen() && OneSQL::instance()->readOpen() && OneSQL::instance()->masterOpen());
    EXPECT_EQ(OneSQL::instance()->tmpFile(), dbFile() + "tmp");
}

TEST_F(DatabaseFilesTest, BackupCopiesOnlyWhenSomethingWasWritten)
{
    auto& so = MySqlLite::getLocal(PREFIX);
    so.data["a"] = 1;
    so.flush();
    ASSERT_TRUE(so.backupEXE());
    // Each row reads as key=value:type, so this is key a with value 1 and type P.
    EXPECT_EQ(rows(backupFile()), std::vector<std::string>{"a=1:P"});
    // Deleting the backup makes a copy visible: had the next call copied anything, the file would
    // be back.
    fs::remove(backupFile());
    EXPECT_TRUE(so.backupEXE()); // nothing written since: the backup counts as current, no copy
    EXPECT_FALSE(fs::exists(backupFile()));
    so.data["a"] = 2;
    so.flush();
    ASSERT_TRUE(so.backupEXE());
    EXPECT_EQ(rows(backupFile()), std::vector<std::string>{"a=2:P"});
    // The stores go on writing through the reopened write connection.
    so.data["a"] = 3;
    so.flush();
    EXPECT_EQ(rows(dbFile()), std::vector<std::string>{"a=3:P"});
}

TEST_F(DatabaseFilesTest, FailedBackupReportsItAndStaysDue)
{
    auto& so = MySqlLite::getLocal(PREFIX);
    so.data["a"] = 1;
    so.flush();
    fs::remove(backupFile());
    fs::create_directories(backupFile() + "/blocked"); // a folder where the copy must go
    EXPECT_FALSE(so.backupEXE());
    // A failed copy must not clear the mark, or the backup would count as current. Because it
    // stays set, the call below copies again without any new write.
    EXPECT_TRUE(OneSQL::instance()->writtenSinceBackup());
    EXPECT_EQ(screen(), nullptr); // silent
    fs::remove_all(backupFile());
    EXPECT_TRUE(so.backupEXE());
    EXPECT_EQ(rows(backupFile()), std::vector<std::string>{"a=1:P"});
}

TEST_F(DatabaseFilesTest, DamagedDatabaseIsReplacedByAnEquallyNewBackupOnce)
{
    saveOnce("100");
    struct Damage {
        const char* name;
        std::function<void(const std::string&)> apply;
    };
    const Damage damages[] = {
        {"garbage", [](const std::string& f) { writeBytes(f, std::string(5000, 'x')); }},
        {"truncated", [](const std::string& f) { fs::resize_file(f, 100); }},
        {"empty header",
         [](const std::string& f) {
             // Opening for both reading and writing keeps the rest of the file; output alone would
             // empty it. The 15 bytes differ from SQLite's own signature only in the last
             // character, 2 in place of 3.
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             io.seekp(0);
             io.write("SQLite format 2", 15);
         }},
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.name);
        // Each case starts from a sound file again, so the cases do not depend on one another.
        fs::copy_file(backupFile(), dbFile(), fs::copy_options::overwrite_existing);
        d.apply(dbFile());
        // The backup must not look older than the damaged file, or the restore screen would appear
        // instead of the silent recovery.
        setMtime(backupFile(), fs::last_write_time(dbFile()) + std::chrono::seconds(1));
        auto& so = restart();
        EXPECT_EQ(screen(), nullptr);
        EXPECT_TRUE(OneSQL::instance()->automaticRecoveryUsed());
        EXPECT_EQ(so.data["money"].text(), "100");
    }
}

TEST_F(DatabaseFilesTest, SecondOpenFailureInTheProcessShowsTheRestoreScreen)
{
    saveOnce("100");
    writeBytes(dbFile(), "garbage");
    writeBytes(backupFile(), "garbage too");
    // Makes the backup the newer file so that the automatic recovery is tried. It copies garbage
    // over garbage, the second open fails as well, and only then does the screen appear.
    setMtime(backupFile(), fs::last_write_time(dbFile()) + std::chrono::seconds(1));
    auto& so = MySqlLite::getLocal(PREFIX);
    EXPECT_TRUE(OneSQL::instance()->automaticRecoveryUsed());
    ASSERT_NE(screen(), nullptr);
    EXPECT_TRUE(screen()->buttonVisible());
    EXPECT_EQ(screen()->buttonLabel(), "バックアップデータを使う");
    EXPECT_TRUE(so.data.empty());
}

TEST_F(DatabaseFilesTest, DatabaseNewerThanItsBackupShowsTheScreenWithoutRecovery)
{
    saveOnce("100");
    writeBytes(dbFile(), "garbage");
    // Five seconds newer than its backup, the database may hold saves the backup lacks, so it is
    // left to the player to decide on the restore.
    setMtime(dbFile(), fs::last_write_time(backupFile()) + std::chrono::seconds(5));
    auto& so = MySqlLite::getLocal(PREFIX);
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(screen()->message(), StorageMessages::saveDataFailure(1, OneSQL::instance()->backupDateText()));
    EXPECT_EQ(rows(backupFile()), std::vector<std::string>{"money=100:P"}); // the backup is untouched
    so.data["x"] = 1;
    so.flush(); // nothing is saved under the screen
    EXPECT_EQ(rows(backupFile()), std::vector<std::string>{"money=100:P"});
}

// Written after its backup within the same tick of the file clock, the database carries the same
// time as its backup; its write counter still says it is newer, so it is never replaced unasked.
TEST_F(DatabaseFilesTest, DatabaseWrittenInTheTickOfItsBackupIsNewerAndNeverReplacedUnasked)
{
    struct Damage {
        const char* name;
        std::function<void(const std::string&)> apply;
    };
    const Damage damages[] = {
        {"cut to its header", [](const std::string& f) { fs::resize_file(f, 100); }},
        {"broken index", [](const std::string& f) { breakIndex(f); }},
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.name);
        // The connections of the case before must be closed before its files are deleted.
        MySqlLite::shutdown();
        for (const auto& f : fs::directory_iterator(storage_))
            fs::remove(f.path());
        auto& so = MySqlLite::getLocal(PREFIX);
        so.data["money"] = "100";
        so.flush();
        ASSERT_TRUE(so.backupEXE());
        // From here on the backup holds 100 and the database 200, so a silent recovery would lose
        // a save.
        so.data["money"] = "200";
        so.flush();
        MySqlLite::shutdown();
        d.apply(dbFile());
        // Equal times leave the write counter as the only sign of which file is newer.
        setMtime(dbFile(), fs::last_write_time(backupFile()));
        const std::string damaged = readAll(dbFile());

        auto& again = MySqlLite::getLocal(PREFIX);
        // Neither 100 nor 200 may be loaded, and the damaged file must stay as it was, byte for
        // byte, until the player chooses the restore.
        EXPECT_FALSE(again.data.count("money"));
        ASSERT_NE(screen(), nullptr);
        EXPECT_EQ(screen()->buttonLabel(), StorageMessages::RESTORE_BUTTON);
        EXPECT_TRUE(sameBytes(readAll(dbFile()), damaged));
    }
}

// Killed with its last saves still in the log beside the file, a database that then fails to open is
// newer than its backup whatever the files' times say.
TEST_F(DatabaseFilesTest, DatabaseWithSavesStillInItsLogIsNewerThanItsBackup)
{
    saveOnce("100");
    pid_t child = ::fork();
    if (child == 0) {
        auto& so = MySqlLite::getLocal(PREFIX);
        so.data["money"] = "200";
        so.flush();
        // _Exit runs no destructors or exit handlers, so the database is never closed and the save
        // of 200 stays in the log. A normal close would move it into the file and remove the log.
        // It also keeps the child from running on into the other tests.
        std::_Exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_GT(fs::file_size(dbFile() + "-wal"), 0u);
    writeBytes(dbFile(), "garbage");
    // One second older than the backup, so by time alone the backup would win; only the log left
    // beside the file speaks against it.
    setMtime(dbFile(), fs::last_write_time(backupFile()) - std::chrono::seconds(1));
    auto& so = MySqlLite::getLocal(PREFIX);
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(screen()->buttonLabel(), StorageMessages::RESTORE_BUTTON);
    EXPECT_FALSE(so.data.count("money"));
}

// The log the saves write is put into the file by the worker; a long play, with the worker keeping
// up as it does at the game's pace, leaves it short and the file current, and the saves' counter in
// the file follows them.
TEST_F(DatabaseFilesTest, TheLogStaysShortAndIsPutIntoTheFileOffTheSavingThread)
{
    auto& so = MySqlLite::getLocal(PREFIX);
    auto* checkpointer = OneSQL::instance()->checkpointer();
    ASSERT_NE(checkpointer, nullptr);
    const uint32_t start = OneSQL::instance()->writeCount();
    for (int i = 1; i <= 2000; ++i) {
        so.data["money"] = std::to_string(i);
        so.flush();
        // Waits at every 50th save until the worker has done all the checkpoints asked for so far.
        // Without the pause this loop could outrun it, and the log would grow past the limit
        // checked below.
        if (i % 50 == 0) {
            ASSERT_TRUE(checkpointer->waitForCheckpoints(checkpointer->checkpointsAsked(), 10000));
        }
    }
    so.flush(); // nothing changed: not counted
    EXPECT_EQ(OneSQL::instance()->writeCount(), start + 2000);
    EXPECT_GT(checkpointer->checkpointsDone(), 0);
    // In the log each page takes its 4096 bytes plus a 24-byte frame header, 4120 in all. The
    // limit is the longest log allowed plus one more checkpoint's worth of pages.
    const auto longest = uint64_t(WalCheckpointer::LONGEST_LOG_PAGES + WalCheckpointer::CHECKPOINT_PAGES) * (4096 + 24);
    EXPECT_LE(fs::file_size(dbFile() + "-wal"), longest);
    // Closing the last connection puts what is left of the log into the file and deletes the log,
    // so the file can be checked by itself afterwards.
    MySqlLite::shutdown();
    EXPECT_FALSE(fs::exists(dbFile() + "-wal"));
    EXPECT_EQ(SaveFileCheck::writeCounter(dbFile()), start + 2000);
    EXPECT_EQ(rows(dbFile()), std::vector<std::string>{"money=2000:P"});
}

TEST_F(DatabaseFilesTest, RestoreButtonCopiesTheBackupOnceAndAsksForARestart)
{
    saveOnce("100");
    writeBytes(dbFile(), "garbage");
    // A database newer than its backup rules out the automatic recovery, so the screen with its
    // button is sure to appear.
    setMtime(dbFile(), fs::last_write_time(backupFile()) + std::chrono::seconds(5));
    MySqlLite::getLocal(PREFIX);
    tapButton();
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(screen()->message(), "バックアップデータからの復旧に成功しました。<br>アプリを再起動してください。");
    EXPECT_FALSE(screen()->buttonVisible());
    EXPECT_EQ(rows(dbFile()), std::vector<std::string>{"money=100:P"});
    // The running process only asks for a restart; the restored value is read after the database
    // has been opened again.
    EXPECT_EQ(restart().data["money"].text(), "100");
}

TEST_F(DatabaseFilesTest, RestoreWorksOnlyOnTheFirstTap)
{
    saveOnce("100");
    writeBytes(dbFile(), "garbage");
    // Without a backup the first restore has to fail. A good one is put in place before the second
    // call, which would succeed if it tried again; the unchanged message and the missing rows show
    // that it did nothing.
    fs::remove(backupFile());
    MySqlLite::getLocal(PREFIX);
    ASSERT_NE(screen(), nullptr);
    auto* db = OneSQL::instance();
    db->restoreFromBackup();
    EXPECT_EQ(screen()->message(), "バックアップデータから復旧できませんでした。");
    makeDatabase(backupFile(), {{"money", "5", "P"}});
    db->restoreFromBackup();
    EXPECT_EQ(screen()->message(), "バックアップデータから復旧できませんでした。");
    EXPECT_EQ(rows(dbFile()), std::vector<std::string>{});
}

TEST_F(DatabaseFilesTest, ScreenTakesEveryTapAndStaysOnTopExceptWhileSuspended)
{
    saveOnce("100");
    writeBytes(dbFile(), "garbage");
    setMtime(dbFile(), fs::last_write_time(backupFile()) + std::chrono::seconds(5));
    int below = 0;
    // Covers the whole 640 by 1120 area and counts clicks, so a tap that gets through the error
    // screen raises the count.
    auto& under = stage_->addChild(std::make_unique<rt::Sprite>());
    under.graphics.beginFill(0xFF0000);
    under.graphics.drawRect(0, 0, 640, 1120);
    under.addEventListener(rt::MouseEvent::CLICK, [&](rt::Event&) { ++below; }, under);
    MySqlLite::getLocal(PREFIX);
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(screen()->parent(), stage_.get());

    // Added after the error screen and so drawn above it. While suspended the screen leaves it
    // there; on the first frame after that the screen moves back to the top.
    auto& later = stage_->addChild(std::make_unique<rt::Sprite>());
    bool suspended = true;
    SaveConfig::instance().suspended = [&] { return suspended; };
    stage_->runFrame();
    EXPECT_EQ(stage_->getChildAt(stage_->numChildren() - 1), &later);
    suspended = false;
    stage_->runFrame();
    EXPECT_EQ(stage_->getChildAt(stage_->numChildren() - 1), screen());

    // Away from the restore button but inside the sprite below: the screen must swallow the tap
    // without starting a restore.
    tap(600, 1100);
    EXPECT_EQ(below, 0);
    EXPECT_NE(screen()->message().find("エラーコード"), std::string::npos); // no restore ran
}

TEST_F(DatabaseFilesTest, MissingMasterShowsItsScreenAndOpensNothing)
{
    fs::remove(masterFile());
    auto& so = MySqlLite::getLocal(PREFIX);
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(screen()->message(), "マスターデータが存在しません");
    EXPECT_FALSE(screen()->buttonVisible());
    EXPECT_FALSE(OneSQL::instance()->writeOpen());
    // The store still accepts values in memory, but the flush must not create a database file.
    so.data["a"] = 1;
    so.flush();
    EXPECT_FALSE(fs::exists(dbFile()));
}

TEST_F(DatabaseFilesTest, MasterIsCreatedOnAWindowsDesktop)
{
    fs::remove(masterFile());
    // With this flag set, the missing master that stops the start in the test above is created
    // instead, and no screen appears.
    SaveConfig::instance().windowsDesktop = true;
    MySqlLite::getLocal(PREFIX);
    EXPECT_EQ(screen(), nullptr);
    EXPECT_TRUE(fs::exists(masterFile()));
}

TEST_F(DatabaseFilesTest, MasterThatDoesNotOpenShowsTheMasterFailureText)
{
    writeBytes(masterFile(), "not a database");
    MySqlLite::getLocal(PREFIX);
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(screen()->message(),
              "<br> エラーコード：3\u3000マスターデータの読み込みに失敗しました。<br>下記の手順を実施して下さい。<br>"
              "<br> 【手順その１】<br>アプリを再起動してください。<br>"
              "<br> 【手順その２】<br>アプリを再起動してもこのエラーが発生する場合は、<br>端末の電源を再起動し、アプリを起動してください。<br>");
}

TEST_F(DatabaseFilesTest, TooLittleFreeSpaceShowsTheBytesLeftAndOpensNothing)
{
    // One byte short of fifty million. The check has to come before anything is opened, so no
    // database file may appear.
    SaveConfig::instance().freeBytes = [](const std::string&) { return uint64_t(49999999); };
    MySqlLite::getLocal(PREFIX);
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(screen()->message(), "空き容量が不足しています。<br>50MB 以上の空き容量が必要です<br>残容量：49,999,999 byte");
    EXPECT_FALSE(fs::exists(dbFile()));
}

TEST_F(DatabaseFilesTest, SaveDataFailureTextNamesTheBackupDate)
{
    // The code and the date are put into the text as given. The date is the point up to which a
    // restore brings the data back.
    EXPECT_EQ(StorageMessages::saveDataFailure(2, "2025年3月5日 9時7分0秒"),
              "<br> エラーコード：2\u3000\tセーブデータの読み込みに失敗しました。<br>下記の手順を実施して下さい。<br>"
              "<br> 【手順その１】<br>アプリを再起動してください。<br>"
              "<br> 【手順その２】<br>アプリを再起動してもこのエラーが発生する場合は、<br>端末の電源を再起動し、アプリを起動してください。<br>"
              "<br> 【手順その3】<br>端末を再起動してもこのエラーが発生する場合は、<br>バックアップデータを使用します。<br>"
              "バックアップデータを使用するボタンを押してください。<br>バックアップは  【2025年3月5日 9時7分0秒】 "
              "までのデータになります。以降のデータは消失します。<br>"
              "<br>※ボタンを押した後は、<br>画面が切り替わるまでしばらくお待ちください。");
    // Digits are grouped in threes from the right: 1234567 becomes 1,234,567, while 999 fills a
    // single group and gets no comma.
    EXPECT_EQ(OneSQL::numberFormat(1234567), "1,234,567");
    EXPECT_EQ(OneSQL::numberFormat(999), "999");
}

TEST_F(DatabaseFilesTest, EveryStatementReplacesTheRunnersResult)
{
    auto& so = MySqlLite::getLocal(PREFIX);
    so.data["a"] = 1;
    so.data["b"] = 2;
    so.flush();
    auto* db = OneSQL::instance();
    ASSERT_TRUE(db->runStatement(OneSQL::Connection::Read, "SELECT key FROM etc_data_nabelune ORDER BY key"));
    EXPECT_EQ(db->resultCount(), 2u);
    // Only one of the two rows is fetched, which leaves b waiting. The next statement finds
    // nothing, so a fetch that still returned b would reveal the old result.
    EXPECT_EQ(*(*db->fetch())[0], "a");
    ASSERT_TRUE(db->runStatement(OneSQL::Connection::Read, "SELECT key FROM etc_data_nabelune WHERE key = ?", {"zz"}));
    EXPECT_EQ(db->resultCount(), 0u);
    EXPECT_FALSE(db->fetch()); // no row of the previous result is left behind
    ASSERT_TRUE(db->runStatement(OneSQL::Connection::Read, "SELECT key FROM etc_data_nabelune WHERE key = ?", {"b"}));
    EXPECT_EQ(*(*db->fetch())[0], "b");
    EXPECT_FALSE(db->fetch());
}

TEST(MasterDatabase, IsShippedEmptyBesideTheBinaryAndOpensReadOnly)
{
    std::string file = std::string(NL_BINARY_DIR) + "/" + AppConfig::DEFAULT_APP_PREFIX + "DB_Master.db";
    sqlite3* db = nullptr;
    // Read-only mode never creates a file, so a missing master makes the open fail instead of
    // passing as an empty database.
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM etc_data_nabelune", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 0);
    // The statement has to be finalized first, because sqlite3_close refuses to close a connection
    // that still has one.
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// The longest screen (the save-data failure with its backup date) keeps its button on screen:
// the message is measured at the width it wraps to.
TEST(StorageErrorScreenLayout, TheButtonStaysInsideTheVisibleArea)
{
    StorageErrorScreen screen;
    // The area runs from -75 down to 1195, but the button is held to the stricter limit of 1120
    // below.
    const rt::Rectangle area{0, -75, 640, 1270};
    screen.show(StorageMessages::saveDataFailure(1, "【2026年12月27日 14時46分33秒】"), StorageMessages::RESTORE_BUTTON,
                [] {}, area);
    ASSERT_TRUE(screen.buttonVisible());
    // Both bounds are in the screen's own coordinates, so they can be compared directly.
    rt::Rectangle b = screen.button().getBounds(&screen);
    rt::Rectangle m = screen.messageField().getBounds(&screen);
    // One unit of overlap is allowed. The height check at the end makes sure that the message
    // really wrapped over many lines; a message measured too short would let the button sit on top
    // of its text.
    EXPECT_GE(b.y, m.bottom() - 1);
    EXPECT_LE(b.bottom(), 1120.0);
    EXPECT_GT(m.height, 400.0);
}
