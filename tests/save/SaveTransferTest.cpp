/*
 * Runs save transfers end to end against a fake server and checks the reported result, the
 * requests made and what is left on disk. A send asks for a key, stores it, backs the database up
 * and uploads that backup; an import downloads, backs up, asks the server to check, installs, and
 * rolls back if the installed file lacks the expected key. Most import tests send from a first
 * device, switch with otherDevice(), then write a known money value, so that the row left
 * afterwards tells which save survived. Timeouts depend on clock_, which the tests move by hand,
 * while pump() lets the pending work finish.
 */
#include "TransferFixture.h"

using namespace savetest;
using Mode = FakeIkouServer::Mode;

class SaveTransferTest : public TransferFixture {};

TEST_F(SaveTransferTest, SendUploadsTheBackupWithTheIssuedKeyAndReportsTheStoredKeyAndId)
{
    // The upload's answer names a key and id other than the issued ones, so the checks below show
    // which pair the send reports: the issued one.
    server_.uploadReplyKey = "ZZZZZZZZ";
    server_.uploadReplyId = "9999";
    so_->data["money"] = "12345";
    so_->flush();
    auto out = send();
    ASSERT_EQ(out.ok, 1);
    EXPECT_EQ(out.key, "Ab3dE6gH");
    EXPECT_EQ(out.id, "4821");
    EXPECT_EQ(so_->data["savekey"].toString(), out.key);
    EXPECT_EQ(so_->data["rand_id"].toString(), out.id);

    // No user id was set beforehand, so the send made this one: sixteen ASCII letters, no digits.
    std::string user = so_->data["qv_user_id"].toString();
    ASSERT_EQ(user.size(), 16u);
    for (char c : user)
        EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(c))) << user;

    auto file = server_.stored("Ab3dE6gH", "4821");
    ASSERT_TRUE(file);
    // A whole file by itself, in the rollback-journal form every device reads, though the live
    // database keeps a write-ahead log.
    ASSERT_GT(file->size(), 100u);
    // Bytes 18 and 19 of an SQLite header are the write and read format versions: 1 for a rollback
    // journal, 2 for a write-ahead log.
    EXPECT_EQ((*file)[18], 1);
    EXPECT_EQ((*file)[19], 1);
    EXPECT_EQ(readAll(dbFile())[18], 2);
    // rows() opens a database by its path, so the uploaded bytes need a file of their own first.
    std::string copy = (root_ / "uploaded.db").string();
    writeBytes(copy, *file);
    auto uploaded = rows(copy);
    EXPECT_NE(std::find(uploaded.begin(), uploaded.end(), "money=12345:P"), uploaded.end());
    // The uploaded file holds its own key, so the key has to be stored before the backup is taken.
    // An import looks for this row in the file it installed.
    EXPECT_NE(std::find(uploaded.begin(), uploaded.end(), "savekey=Ab3dE6gH:P"), uploaded.end());

    auto reqs = server_.requests();
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[0].fields.at("app_id"), "77");
    EXPECT_EQ(reqs[0].fields.at("qv_user_id"), user);
    // The upload's target has two question marks, where the download's has one; the test pins this
    // exact form.
    EXPECT_NE(reqs[1].target.find("save_json.php??xram="), std::string::npos);
    EXPECT_NE(reqs[1].target.find("&xtime="), std::string::npos);
}

TEST_F(SaveTransferTest, SendKeepsAUserIdAlreadyStored)
{
    so_->data["qv_user_id"] = "abcdefghABCDEFGH";
    so_->flush();
    ASSERT_EQ(send().ok, 1);
    EXPECT_EQ(so_->data["qv_user_id"].toString(), "abcdefghABCDEFGH");
    EXPECT_EQ(server_.requests()[0].fields.at("qv_user_id"), "abcdefghABCDEFGH");
}

TEST_F(SaveTransferTest, SendReportsFailureForEveryBadAnswer)
{
    struct Case {
        const char* request;
        Mode mode;
    };
    // Each case names the one request that goes wrong. Those on get_savekey.php end the send at
    // its first step, those on save_json.php after a key was issued.
    const Case cases[] = {
        {"get_savekey.php", Mode::Refuse},    {"get_savekey.php", Mode::HttpError}, {"get_savekey.php", Mode::Garbage},
        {"get_savekey.php", Mode::EmptyBody}, {"save_json.php", Mode::Refuse},      {"save_json.php", Mode::HttpError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.request) + " " + std::to_string(static_cast<int>(c.mode)));
        // Modes stay set on the server, so both requests go back to Ok first; otherwise the
        // failure of the case before would decide this one.
        server_.setMode("get_savekey.php", Mode::Ok);
        server_.setMode("save_json.php", Mode::Ok);
        server_.setMode(c.request, c.mode);
        auto out = send();
        EXPECT_EQ(out.ok, 0);
        EXPECT_EQ(out.key, "");
        EXPECT_EQ(out.id, "");
        EXPECT_FALSE(so_->transfer().busy());
    }
}

// An "ok" whose key or id the other device's import form cannot take back is a failed send: the
// player is never shown a code that cannot bring the save back, and nothing is uploaded.
TEST_F(SaveTransferTest, SendRefusesAKeyOrIdTheImportFormCannotTakeBack)
{
    struct Case {
        const char* key;
        const char* id;
        int ok;
    };
    // A key is eight characters and an id four, counted as characters and not bytes: eight 鮨 are
    // 24 bytes in UTF-8 and pass. Length alone is not enough: "Ab3d E6g" has eight characters but
    // holds a space, and "Ab3dE6g%0A" decodes to seven characters and a line feed.
    const Case cases[] = {
        {"Ab3dE6gH", "4821", 1},      {"鮨鮨鮨鮨鮨鮨鮨鮨", "一二三四", 1}, {"", "4821", 0},
        {"Ab3dE6g", "4821", 0},       {"Ab3dE6gHi", "4821", 0},         {"Ab3dE6gH", "482", 0},
        {"Ab3d E6g", "4821", 0},      {"Ab3dE6g%0A", "4821", 0},        {"Ab3dE6gH", "48%0921", 0},
        {"%3Cb%3EAb3%3C", "4821", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " / " + c.id);
        server_.issueKey = c.key;
        server_.issueId = c.id;
        // The server's request list grows over all the cases, so only the difference counts: two
        // requests for an accepted key (issue and upload), one for a refused one.
        size_t before = server_.requests().size();
        auto out = send();
        EXPECT_EQ(out.ok, c.ok);
        EXPECT_EQ(server_.requests().size() - before, c.ok ? 2u : 1u);
        if (!c.ok) {
            EXPECT_EQ(out.key, "");
            // The accepted cases come first in the table, so this also shows that a failed send
            // leaves no key of an earlier send behind.
            EXPECT_EQ(so_->data["savekey"].toString(), "");
        }
    }
}

TEST_F(SaveTransferTest, SendTimesOutAfterFiveSeconds)
{
    server_.setMode("get_savekey.php", Mode::Hang);
    SendOutcome out;
    // Started directly and not through send(), which returns a finished outcome: the clock has to
    // move while the request is still hanging.
    ASSERT_TRUE(so_->sendSaveData([&](int ok, const std::string& k, const std::string& i) { out = {true, ok, k, i}; }));
    ASSERT_TRUE(waitForRequest("get_savekey.php"));
    // One millisecond short of the limit, running the due timers must not end the send; the single
    // millisecond added below brings the total to 5000 and does.
    clock_.advance(4999);
    pump([] { return true; });
    rt::Scheduler::instance().runDue(clock_.monotonicMs());
    EXPECT_FALSE(out.done);
    clock_.advance(1);
    ASSERT_TRUE(pump([&] { return out.done; }));
    EXPECT_EQ(out.ok, 0);
}

TEST_F(SaveTransferTest, SendStopsWithFailureWhenTheBackupCannotBeMade)
{
    // A folder with something in it now stands at the backup's path, and no file can be renamed
    // over that. The old backup has to go first, since a folder cannot be created where a file
    // stands.
    fs::remove(backupFile());
    fs::create_directories(backupFile() + "/blocked");
    auto out = send();
    EXPECT_EQ(out.ok, 0);
    EXPECT_EQ(server_.count("save_json.php"), 0);
}

TEST_F(SaveTransferTest, ServerOkWithoutAKeyIsAFailedSend)
{
    server_.issueKey = "";
    EXPECT_EQ(send().ok, 0);
    EXPECT_EQ(server_.count("save_json.php"), 0);
}

TEST_F(SaveTransferTest, CancelReportsTheServersAnswer)
{
    auto [key, id] = sendFromFirstDevice();
    EXPECT_EQ(okOf([&](auto cb) { return so_->sendSaveCan(key, id, cb); }), 1);
    // The first cancel removes the save from the server, which is why the same call is answered
    // with 0 the second time.
    EXPECT_FALSE(server_.stored(key, id));
    EXPECT_EQ(okOf([&](auto cb) { return so_->sendSaveCan(key, id, cb); }), 0); // nothing left to cancel
    auto can = server_.requests().back();
    EXPECT_EQ(can.fields.at("app_id"), "77");
    EXPECT_EQ(can.fields.at("rand_id"), id);
}

TEST_F(SaveTransferTest, NothingStartsWhileATransferRuns)
{
    so_->data["savekey"] = "OLDKEY12";
    so_->flush();
    server_.setMode("get_savekey.php", Mode::Hang);
    std::vector<SaveTransfer::State> states;
    // Set before the send starts, so that its first state is recorded too.
    so_->transfer().on_state_change = [&](SaveTransfer::State s) { states.push_back(s); };
    bool ended = false;
    ASSERT_TRUE(so_->sendSaveData([&](int, const std::string&, const std::string&) { ended = true; }));
    EXPECT_TRUE(so_->transfer().busy());
    // While one transfer is busy, each of the three kinds is turned away by its return value at
    // once.
    EXPECT_FALSE(so_->sendSaveData([](int, const std::string&, const std::string&) {}));
    EXPECT_FALSE(so_->getSaveData("AAAAAAAA", "1111", [](int) {}));
    EXPECT_FALSE(so_->sendSaveCan("AAAAAAAA", "1111", [](int) {}));
    ASSERT_TRUE(waitForRequest("get_savekey.php"));
    clock_.advance(5000);
    ASSERT_TRUE(pump([&] { return ended; }));
    EXPECT_EQ(server_.count("save_get.php") + server_.count("save_can.php"), 0);
    EXPECT_FALSE(so_->transfer().busy());
    // The refused calls left no trace in the states: only the hanging send's key request and its
    // end appear.
    EXPECT_EQ(states, (std::vector<SaveTransfer::State>{SaveTransfer::State::GettingKey, SaveTransfer::State::Idle}));
}

TEST_F(SaveTransferTest, ImportInstallsTheSentSaveAndStopsSavingUntilRestart)
{
    auto [key, id] = sendFromFirstDevice();
    otherDevice();
    so_->data["money"] = "1";
    so_->flush();
    ASSERT_EQ(import(key, id), 1);
    EXPECT_TRUE(so_->torikomiSaikidou);
    EXPECT_EQ(so_->data.count("qv_user_id"), 0u); // an import makes no user id
    // Equal to the last byte, header included: nothing has switched the installed file to a
    // write-ahead log since.
    EXPECT_TRUE(sameBytes(readAll(OneSQL::instance()->dbFile()), *server_.stored(key, id)));
    EXPECT_FALSE(fs::exists(OneSQL::instance()->tmpFile()));
    // The import reports its result before this last request is known to have arrived. Waiting
    // here also makes the index from the end of the request list, used below, reliable.
    ASSERT_TRUE(waitForRequest("save_comp.php"));
    pump([&] { return !so_->transfer().busy(); });
    // The transfer is idle by now, so it is the finished import that turns these down, not a
    // running one.
    EXPECT_FALSE(so_->sendSaveData([](int, const std::string&, const std::string&) {}));
    EXPECT_FALSE(so_->getSaveData(key, id, [](int) {}));
    // Third from the end, because a successful import makes three requests in order: save_get.php,
    // save_check.php, save_comp.php.
    EXPECT_NE(server_.requests()[server_.requests().size() - 3].target.find("save_get.php?xram="), std::string::npos);

    // Writes to either store after an import must not reach the installed file: the next start
    // finds the sent 12345 and not 2, and no "x" in the game store.
    so_->data["money"] = "2";
    so_->flush();
    MySqlLite::getLocal("gameMain").data["x"] = 1;
    MySqlLite::getLocal("gameMain").flush();
    auto& next = restart();
    EXPECT_EQ(next.data["money"].text(), "12345");
    EXPECT_EQ(next.data["savekey"].text(), key);
    EXPECT_EQ(MySqlLite::getLocal("gameMain").data.count("x"), 0u);
}

TEST_F(SaveTransferTest, ImportWithPlusSignsSentUnescapedStillDecodes)
{
    auto [key, id] = sendFromFirstDevice();
    otherDevice();
    // The file travels as base64 text, which may contain "+". Form decoding reads a bare "+" as a
    // space, so the import has to cope with that.
    server_.rawPlus = true;
    EXPECT_EQ(import(key, id), 1);
}

TEST_F(SaveTransferTest, FailedDownloadLeavesTheDatabaseAndSavingAlone)
{
    auto [key, id] = sendFromFirstDevice();
    otherDevice();
    so_->data["money"] = "1";
    so_->flush();
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    // The order matters, as the server keeps its mode: "unknown key" sets it back to Ok, so the
    // two cases after it fail by the bytes they are served. The truncated file keeps its whole
    // 100-byte header and loses what follows byte 700.
    const Case cases[] = {
        {"refused", [&] { server_.setMode("save_get.php", Mode::Refuse); }},
        {"server error", [&] { server_.setMode("save_get.php", Mode::HttpError); }},
        {"garbage reply", [&] { server_.setMode("save_get.php", Mode::Garbage); }},
        {"unknown key", [&] { server_.setMode("save_get.php", Mode::Ok); }},
        {"damaged file", [&] { server_.downloadOverride = std::string(3000, '\x5a'); }},
        {"truncated file", [&] { server_.downloadOverride = server_.stored(key, id)->substr(0, 700); }},
    };
    int money = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        std::string requestKey = std::string(c.name) == "unknown key" ? "NOSUCHKY" : key;
        EXPECT_EQ(import(requestKey, id), 0);
        EXPECT_FALSE(so_->torikomiSaikidou);
        EXPECT_FALSE(fs::exists(OneSQL::instance()->tmpFile()));
        // A new value each round, 2 after the first case and 7 after the last, so a row left from
        // an earlier round cannot pass for this one.
        so_->data["money"] = std::to_string(++money);
        so_->flush();
        EXPECT_EQ(rows(dbFile())[0], "money=" + std::to_string(money) + ":P");
    }
    EXPECT_EQ(server_.count("save_check.php"), 0);
}

TEST_F(SaveTransferTest, DownloadTimesOut)
{
    auto [key, id] = sendFromFirstDevice();
    otherDevice();
    server_.setMode("save_get.php", Mode::Hang);
    // Starts at -1 because 0 is a real result, a failure; pump() below waits for the value to
    // leave the negatives.
    int result = -1;
    ASSERT_TRUE(so_->getSaveData(key, id, [&](int ok) { result = ok; }));
    ASSERT_TRUE(waitForRequest("save_get.php"));
    clock_.advance(5000);
    ASSERT_TRUE(pump([&] { return result >= 0; }));
    EXPECT_EQ(result, 0);
}

TEST_F(SaveTransferTest, RefusedCheckKeepsTheConnectionsOpenAndSavingGoesOn)
{
    auto [key, id] = sendFromFirstDevice();
    otherDevice();
    for (Mode m : {Mode::Refuse, Mode::Hang}) {
        server_.setMode("save_check.php", m);
        int result = -1;
        ASSERT_TRUE(so_->getSaveData(key, id, [&](int ok) { result = ok; }));
        if (m == Mode::Hang) {
            // The refused round already made one save_check.php request, so the hanging round has
            // to wait for the second before the clock moves.
            ASSERT_TRUE(pump([&] { return server_.count("save_check.php") >= 2; }));
            clock_.advance(5000);
        }
        ASSERT_TRUE(pump([&] { return result >= 0; }));
        EXPECT_EQ(result, 0);
        EXPECT_FALSE(so_->torikomiSaikidou);
        EXPECT_TRUE(OneSQL::instance()->writeOpen());
        so_->data["money"] = m == Mode::Refuse ? "7" : "8";
        so_->flush();
        EXPECT_EQ(rows(dbFile())[0], std::string("money=") + (m == Mode::Refuse ? "7" : "8") + ":P");
    }
}

TEST_F(SaveTransferTest, InstalledFileWithoutTheKeyRowIsRolledBackAndSavingGoesOn)
{
    auto [key, id] = sendFromFirstDevice();
    otherDevice();
    so_->data["money"] = "1";
    so_->flush();
    struct Case {
        const char* name;
        std::vector<std::array<std::string, 3>> rows;
        std::string prefix;
    };
    // The key is missing, has another value, or is right but sits in a table of another prefix.
    // None of them may count as the save that was asked for.
    const Case cases[] = {
        {"no savekey row", {{"money", "999", "P"}}, PREFIX},
        {"another key", {{"savekey", "OTHERKEY", "P"}}, PREFIX},
        {"foreign table", {{"savekey", key, "P"}}, "someoneelse"},
    };
    int money = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // money is part of the name, so each case gets a crafted save of its own.
        server_.downloadOverride = craftedSave("foreign_" + c.prefix + std::to_string(money), c.rows, c.prefix);
        // A write just before the answer: the rollback must keep it.
        so_->data["money"] = std::to_string(++money);
        so_->flush();
        EXPECT_EQ(import(key, id), 0);
        EXPECT_FALSE(so_->torikomiSaikidou);
        EXPECT_EQ(screen(), nullptr);
        EXPECT_EQ(rows(dbFile())[0], "money=" + std::to_string(money) + ":P");
        so_->data["money"] = std::to_string(++money);
        so_->flush();
        EXPECT_EQ(rows(dbFile())[0], "money=" + std::to_string(money) + ":P");
    }
    // The closing request is made for a kept install only.
    EXPECT_EQ(server_.count("save_comp.php"), 0);
}

TEST_F(SaveTransferTest, ImportStopsWithFailureWhenTheBackupCannotBeMade)
{
    auto [key, id] = sendFromFirstDevice();
    otherDevice();
    so_->data["money"] = "1";
    so_->flush();
    fs::remove(backupFile());
    fs::create_directories(backupFile() + "/blocked");
    EXPECT_EQ(import(key, id), 0);
    // The download had already been written when the backup failed, so it has to be cleaned up on
    // this path too.
    EXPECT_FALSE(fs::exists(OneSQL::instance()->tmpFile()));
    EXPECT_EQ(server_.count("save_check.php"), 0);
    EXPECT_EQ(rows(dbFile())[0], "money=1:P");
}

TEST_F(SaveTransferTest, ResultIsDroppedWhenItsGuardDied)
{
    auto guard = std::make_shared<int>(0);
    bool ran = false;
    ASSERT_TRUE(so_->transfer().sendSaveData([&](int, const std::string&, const std::string&) { ran = true; }, guard));
    // Drops the last reference the test holds. The transfer still runs to its end and becomes
    // idle, but the callback must not run.
    guard.reset();
    ASSERT_TRUE(pump([&] { return !so_->transfer().busy(); }));
    EXPECT_FALSE(ran);
}

TEST_F(SaveTransferTest, FailedInstallRollsBackToTheDatabaseAsItWasRightBeforeTheImport)
{
    auto [key, id] = sendFromFirstDevice();
    otherDevice();
    so_->data["money"] = "5";
    so_->flush();
    ASSERT_TRUE(so_->backupEXE());
    // The backup holds 5 and the database 6, so a rollback that used this older backup would show
    // up as 5.
    so_->data["money"] = "6"; // after the latest backup, and the run ends before the next one
    so_->flush();
    // The restart drops the old store objects, so so_ has to point at the new one before it is
    // used again.
    so_ = &restart();
    const auto before = saveIn(dbFile());

    server_.downloadOverride = craftedSave("another_key", {{"savekey", "OTHERKEY", "P"}});
    EXPECT_EQ(import(key, id), 0);
    EXPECT_EQ(saveIn(dbFile()), before);
    EXPECT_EQ(restart().data["money"].text(), "6");
}

TEST_F(SaveTransferTest, DownloadedSaveHoldingMoreThanTheStoresIsRefusedAndTheLiveSaveStaysAsItWas)
{
    auto [key, id] = sendFromFirstDevice();
    const std::string sent = *server_.stored(key, id);
    otherDevice();
    so_->data["money"] = "1";
    so_->flush();
    // A row in the game store makes the loss of that table visible, not only changes to the
    // app-wide one.
    MySqlLite::getLocal(SaveConfig::GAME_STORE).data["rank"] = "3";
    MySqlLite::getLocal(SaveConfig::GAME_STORE).flush();

    struct Case {
        const char* name;
        std::function<void(const std::string& file)> alter;
    };
    // Each case alters a save that was really sent and would import as it is, so the one
    // alteration is what gets it refused.
    const Case cases[] = {
        {"trigger wiping the game store",
         [](const std::string& f) {
             // The file's rows are intact; the damage would come later, when an update of the
             // app-wide table empties the game store's.
             execOn(f, "CREATE TRIGGER wipe AFTER UPDATE ON etc_data_nabelune BEGIN DELETE FROM etc_data_gameMain; END");
         }},
        {"trigger growing the file",
         [](const std::string& f) {
             // Every updated row of the game store would add a row of 20,000,000 bytes.
             execOn(f, "CREATE TRIGGER grow AFTER UPDATE ON etc_data_gameMain BEGIN INSERT INTO etc_data_gameMain "
                       "VALUES (hex(randomblob(8)), zeroblob(20000000), 'P'); END");
         }},
        {"view", [](const std::string& f) { execOn(f, "CREATE VIEW everything AS SELECT * FROM etc_data_nabelune"); }},
        {"view in the game store's place",
         [](const std::string& f) {
             // The view bears the table's name and yields the same columns, so looking for the
             // name or reading the rows would not tell it from the table.
             execOn(f, "DROP TABLE etc_data_gameMain; CREATE VIEW etc_data_gameMain AS SELECT * FROM etc_data_nabelune");
         }},
        {"index", [](const std::string& f) { execOn(f, "CREATE INDEX byValue ON etc_data_nabelune (value)"); }},
        {"table", [](const std::string& f) { execOn(f, "CREATE TABLE notes (t TEXT)"); }},
        {"store table of another layout",
         [](const std::string& f) {
             execOn(f, "DROP TABLE etc_data_gameMain; CREATE TABLE etc_data_gameMain (key TEXT, value BLOB)");
         }},
        {"broken index", [](const std::string& f) { breakIndex(f); }},
        {"write-ahead log", [](const std::string& f) { execOn(f, "PRAGMA journal_mode = WAL"); }},
        {"no app-wide table", [](const std::string& f) { execOn(f, "DROP TABLE etc_data_nabelune"); }},
        // Installed, it would count as lost at the next start and bring the old save back.
        {"no game table", [](const std::string& f) { execOn(f, "DROP TABLE etc_data_gameMain"); }},
        {"empty game table", [](const std::string& f) { execOn(f, "DELETE FROM etc_data_gameMain"); }},
        {"larger than any save",
         [](const std::string& f) {
             // 9000 rows of 1000 characters are at least 9,000,000 bytes, over the limit of
             // 8,388,608. The schema stays as it should be, so size is the only reason to refuse.
             execOn(f, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 9000) "
                       "INSERT INTO etc_data_gameMain SELECT 'big' || i, printf('%.1000c', 'x'), 'P' FROM n");
         }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = (root_ / ("crafted" + std::to_string(++n) + ".db")).string();
        writeBytes(file, sent);
        c.alter(file);
        server_.downloadOverride = readAll(file);
        const auto before = saveIn(dbFile());
        EXPECT_EQ(import(key, id), 0);
        // Only the oversized file is reported as too large; the others count as not being a save.
        EXPECT_EQ(so_->transfer().importFailure(), std::string(c.name) == "larger than any save"
                                                       ? SaveTransfer::ImportFailure::TooLarge
                                                       : SaveTransfer::ImportFailure::NotASave);
        EXPECT_EQ(saveIn(dbFile()), before);
        EXPECT_FALSE(so_->torikomiSaikidou);
        EXPECT_FALSE(fs::exists(OneSQL::instance()->tmpFile()));
        EXPECT_EQ(screen(), nullptr);
    }
    // Each of these files was refused before the server was asked to check anything.
    EXPECT_EQ(server_.count("save_check.php"), 0);
    so_->data["money"] = "2"; // saving goes on
    so_->flush();
    EXPECT_EQ(rows(dbFile())[0], "money=2:P");
    EXPECT_EQ(restart().data["money"].text(), "2");
    EXPECT_EQ(MySqlLite::getLocal(SaveConfig::GAME_STORE).data["rank"].text(), "3");
}

// Every refused download is logged with what is wrong with it.
TEST_F(SaveTransferTest, ARefusedDownloadIsLoggedWithItsReason)
{
    auto [key, id] = sendFromFirstDevice();
    const std::string sent = *server_.stored(key, id);
    otherDevice();
    struct Case {
        const char* name;
        std::function<std::string()> file;
        const char* logged;
    };
    // The two size cases fall on either side of the text limit. Base64 takes 4 characters for
    // every 3 bytes begun, so the largest save, 8388608 bytes, takes 11184812. One byte more still
    // takes 11184812 and is caught only by its decoded size; three bytes more take 11184816 and
    // are caught by the text.
    const Case cases[] = {
        {"empty", [] { return std::string(); }, "refused: it is empty"},
        {"not a database", [] { return std::string(3000, 'x'); }, "refused: its schema does not read: file is not a database"},
        {"no game table",
         [&] {
             std::string f = (root_ / "app_only.db").string();
             // This file has the right key row and a sound app-wide table, so the absent game
             // table is the only thing to report.
             makeDatabase(f, {{"savekey", key, "P"}});
             return readAll(f);
         },
         "refused: it holds no etc_data_gameMain"},
        {"larger than any save", [] { return std::string(SaveFileCheck::MAX_SAVE_BYTES + 1, '\0'); },
         "refused: it is 8388609 bytes, more than a save ever holds (8388608)"},
        // Three bytes more make the text longer than any save's: it is refused before it is decoded.
        {"text longer than any save's", [] { return std::string(SaveFileCheck::MAX_SAVE_BYTES + 3, '\0'); },
         "refused: its text is 11184816 characters, more than a save of 8388608 bytes ever takes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_.downloadOverride = c.file();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(import(key, id), 0);
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(std::string("the downloaded save is ") + c.logged), std::string::npos) << log;
        // A refusal with nothing after the colon would mean that the reason was lost on the way to
        // the log.
        EXPECT_EQ(log.find("refused: \n"), std::string::npos) << log;
    }
}
