/*
 * Drives the data transfer popup with simulated taps against a fake server and checks the screens,
 * the notices, the stored values and the requests that result. The fixture puts a Main with the
 * shared save store on the stage. The popup is a single shared instance, so it has to be reset
 * after each test. Transfers finish some time after the tap that starts them, so tests wait with
 * pump or waitForRequest before they look at the outcome.
 */
#include "TransferFixture.h"

#include "platform/Clipboard.h"
#include "platform/Graveyard.h"
#include "platform/TextField.h"
#include "save/DataIkouPop.h"
#include "shell/Main.h"
#include "shell/MyClickManager.h"

using namespace savetest;
using Mode = FakeIkouServer::Mode;

namespace {

class DataIkouPopTest : public TransferFixture {
protected:
    // Not owned here: the stage owns the object, and the pointer must not be used once TearDown
    // has buried it.
    Main* main_ = nullptr;

    void SetUp() override
    {
        TransferFixture::SetUp();
        main_ = &stage_->addChild(std::make_unique<Main>());
        main_->so = so_;
        main_->myClickManager = std::make_unique<MyClickManager>(0);
    }
    // Undoes SetUp in reverse: the popup is reset while Main is still on the stage, then Main is
    // buried and the graveyard flushed before the base fixture takes down what it set up.
    void TearDown() override
    {
        DataIkouPop::reset();
        main_->removeAndBury();
        rt::Graveyard::instance().flush();
        TransferFixture::TearDown();
    }
    DataIkouPop& pop() { return DataIkouPop::instance(); }
    // Reads the flag of the named part alone, so a part can count as shown while the screen around
    // it is hidden.
    bool shown(const std::string& path) { return pop().part(path).visible; }
    // The cast is unchecked, here and in setText: the path must name a text field.
    std::string text(const std::string& path) { return static_cast<rt::TextField&>(pop().part(path)).text(); }
    void setText(const std::string& path, const std::string& t) { static_cast<rt::TextField&>(pop().part(path)).setText(t); }
    // Moves the fake clock on by one frame at 24 per second, about 41.7 ms, before the stage runs,
    // so that the frame's code already sees the new time.
    void frame()
    {
        clock_.advance(1000.0 / 24);
        stage_->runFrame();
    }
    // A finger tap on the middle of a control, and the frames its delayed callback needs.
    void tap(const std::string& path)
    {
        auto& o = pop().part(path);
        // Bounds are taken in stage coordinates because the queued pointer positions are stage
        // positions.
        auto b = o.getBounds(stage_.get());
        double x = b.x + b.width / 2, y = b.y + b.height / 2;
        // Press and release go into separate frames, so the control sees a press that lasts one
        // frame.
        stage_->queuePointer(rt::Stage::PointerAction::Down, x, y);
        frame();
        stage_->queuePointer(rt::Stage::PointerAction::Up, x, y);
        frame();
        frame();
    }
    // Lists the visible ones among the six screens in a fixed order. Comparing the result with a
    // one-element list therefore also proves that the other five are hidden.
    std::vector<std::string> visibleScreens()
    {
        std::vector<std::string> out;
        for (const char* s : {"top_in", "sousin_in", "sousin2_in", "jusin_in", "jusin2_in", "tushinchu"})
            if (shown(s))
                out.push_back(s);
        return out;
    }
};

TEST_F(DataIkouPopTest, NothingPendingShowsTheTopScreenAndItsButtonsLeadOn)
{
    DataIkouPop::show();
    EXPECT_EQ(visibleScreens(), std::vector<std::string>{"top_in"});
    tap("top_in.torikomuBtn");
    EXPECT_EQ(visibleScreens(), std::vector<std::string>{"jusin_in"});
    tap("jusin_in.closeBtn");
    EXPECT_EQ(pop().showFlg, 0);
    EXPECT_EQ(pop().clip().parent(), nullptr);
    // Shown again, every control still answers once.
    DataIkouPop::show();
    tap("top_in.okuruBtn");
    EXPECT_EQ(visibleScreens(), std::vector<std::string>{"sousin_in"});
    EXPECT_FALSE(shown("sousin_in.ng_mc"));
}

TEST_F(DataIkouPopTest, ASendShowsAndCopiesTheStoredKeyAndComesBackAfterEverySceneChange)
{
    // The upload's reply names another key and id than those expected below, so a popup that took
    // them from this reply would fail the test.
    server_.uploadReplyKey = "ZZZZZZZZ";
    server_.uploadReplyId = "9999";
    DataIkouPop::show();
    tap("top_in.okuruBtn");
    tap("sousin_in.sendBtn");
    EXPECT_TRUE(shown("tushinchu"));
    ASSERT_TRUE(pump([&] { return shown("sousin2_in"); }));
    EXPECT_FALSE(shown("tushinchu"));
    EXPECT_EQ(text("sousin2_in.send_ok_mc.savekey_txt"), "Ab3dE6gH");
    EXPECT_EQ(text("sousin2_in.send_ok_mc.rand_id_txt"), "4821");
    EXPECT_EQ(so_->data["dataikou"].toInt(), 1);
    tap("sousin2_in.send_ok_mc.copyBtn");
    EXPECT_EQ(rt::Clipboard::getText(), "Ab3dE6gH");
    tap("sousin2_in.send_ok_mc.copyBtn2");
    EXPECT_EQ(rt::Clipboard::getText(), "4821");

    // Closing the popup does not end the pending send: afterSceneChange finds it still there and
    // opens the sent screen again without a call to show().
    DataIkouPop::close();
    DataIkouPop::afterSceneChange();
    EXPECT_EQ(visibleScreens(), std::vector<std::string>{"sousin2_in"});
    EXPECT_EQ(text("sousin2_in.send_ok_mc.savekey_txt"), "Ab3dE6gH");
}

TEST_F(DataIkouPopTest, ControlsDoNothingWhileATransferRuns)
{
    // The key request is never answered, which holds the popup in the middle of a transfer while
    // the taps below are tried.
    server_.setMode("get_savekey.php", Mode::Hang);
    so_->data["savekey"] = "KEEPKEEP";
    so_->flush();
    DataIkouPop::show();
    tap("top_in.okuruBtn");
    tap("sousin_in.sendBtn");
    ASSERT_TRUE(waitForRequest("get_savekey.php"));
    so_->data["savekey"] = "SENDING1"; // what the running send has put there meanwhile
    tap("sousin_in.sendBtn");
    tap("sousin_in.closeBtn");
    // The marker shows that neither tap touched the stored key, showFlg that the close button was
    // ignored, and the count of 1 that no second send began.
    EXPECT_EQ(so_->data["savekey"].toString(), "SENDING1");
    EXPECT_EQ(pop().showFlg, 1);
    EXPECT_EQ(server_.count("get_savekey.php"), 1);
}

TEST_F(DataIkouPopTest, ImportChecksTheLengthsOfTheTrimmedKeyAndId)
{
    struct Case {
        const char* key;
        const char* id;
        bool keyNotice, idNotice, sent;
    };
    // A key needs 8 characters and an id 4, counted after trimming. "Ab3dE6g" has 7 and raises the
    // key notice alone; "Ab3dE6gHi" with "482" has 9 and 3 and raises both. The last row is padded
    // with blanks, a tab and line breaks, yet it is sent.
    const Case cases[] = {
        {"", "4821", true, false, false},
        {"Ab3dE6gH", "", false, true, false},
        {"Ab3dE6g", "4821", true, false, false},
        {"Ab3dE6gHi", "482", true, true, false},
        {" \r\nAb3dE6gH \n", "\t4821\r\n", false, false, true},
    };
    // Requests expected so far. Comparing it with the server's count after each case proves that a
    // rejected input sent nothing.
    int requests = 0;
    for (const auto& c : cases) {
        DataIkouPop::show();
        tap("top_in.torikomuBtn");
        setText("jusin_in.input_mc.savekey_txt", c.key);
        setText("jusin_in.input_mc.rand_id_txt", c.id);
        tap("jusin_in.jusinBtn");
        EXPECT_EQ(shown("jusin_in.ng_mc2"), c.keyNotice) << c.key;
        EXPECT_EQ(shown("jusin_in.ng_mc3"), c.idNotice) << c.id;
        if (c.sent) {
            ASSERT_TRUE(waitForRequest("save_get.php", requests + 1));
            ++requests;
            auto r = server_.requests().back();
            EXPECT_EQ(r.fields.at("savekey"), "Ab3dE6gH");
            EXPECT_EQ(r.fields.at("rand_id"), "4821");
            // No save is stored under that key: the import fails and says so, asking the player
            // to check the connection as a failed send does.
            ASSERT_TRUE(pump([&] { return !shown("tushinchu"); }));
            EXPECT_TRUE(shown("jusin_in.ng_mc"));
            EXPECT_NE(text("jusin_in.ng_mc").find("通信環境をご確認ください"), std::string::npos);
            EXPECT_NE(text("sousin_in.ng_mc").find("通信環境をご確認ください"), std::string::npos);
        }
        EXPECT_EQ(server_.count("save_get.php"), requests);
        DataIkouPop::close();
    }
}

// A failed import says what happened: the connection is blamed only when the server did not answer
// or refused; a file that is no save of this game, one larger than any save, and a device that
// cannot write it each have their own notice, and only that one shows.
TEST_F(DataIkouPopTest, AFailedImportSaysWhatWentWrong)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* notice;
        const char* says;
    };
    const Case cases[] = {
        {"unknown key", [&] { server_.downloadOverride.reset(); }, "jusin_in.ng_mc", "通信環境をご確認ください"},
        {"no game store",
         [&] {
             // Unlike the next case this is a readable database, but it holds only a savekey row;
             // both get the same notice.
             std::string file = (root_ / "app_only.db").string();
             makeDatabase(file, {{"savekey", "Ab3dE6gH", "P"}});
             server_.downloadOverride = readAll(file);
         },
         "jusin_in.ng_mc4", "このゲームのセーブデータではありません"},
        {"not a database", [&] { server_.downloadOverride = std::string(5000, 'x'); }, "jusin_in.ng_mc4",
         "このゲームのセーブデータではありません"},
        {"larger than any save",
         [&] { server_.downloadOverride = std::string(SaveFileCheck::MAX_SAVE_BYTES + 1, 'x'); }, "jusin_in.ng_mc5",
         "大きすぎます"},
        {"backup cannot be written",
         [&] {
             server_.downloadOverride = craftedSave("good_but_blocked", {{"savekey", "Ab3dE6gH", "P"}});
             so_->data["money"] = "1"; // due for a backup, which cannot be made
             so_->flush();
             // The backup file has to go before a folder can take its path, and the entry inside
             // keeps that folder from being empty. The folder stays afterwards, so a case added
             // below this one would run with the backup still blocked.
             fs::remove(backupFile());
             fs::create_directories(backupFile() + "/blocked");
         },
         "jusin_in.ng_mc6", "書き込めません"},
    };
    const char* notices[] = {"jusin_in.ng_mc", "jusin_in.ng_mc4", "jusin_in.ng_mc5", "jusin_in.ng_mc6"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        DataIkouPop::show();
        tap("top_in.torikomuBtn");
        setText("jusin_in.input_mc.savekey_txt", "Ab3dE6gH");
        setText("jusin_in.input_mc.rand_id_txt", "4821");
        tap("jusin_in.jusinBtn");
        ASSERT_TRUE(pump([&] { return !shown("tushinchu"); }));
        // All cases share one popup, so this also proves that the notice of the case before has
        // been cleared.
        for (const char* n : notices)
            EXPECT_EQ(shown(n), std::string(n) == c.notice) << n;
        EXPECT_NE(text(c.notice).find(c.says), std::string::npos) << text(c.notice);
        EXPECT_FALSE(so_->torikomiSaikidou);
        DataIkouPop::close();
    }
}

TEST_F(DataIkouPopTest, AFieldsNoticeGoesWhenThePlayerChangesThatField)
{
    DataIkouPop::show();
    tap("top_in.torikomuBtn");
    setText("jusin_in.input_mc.savekey_txt", "short");
    setText("jusin_in.input_mc.rand_id_txt", "48");
    tap("jusin_in.jusinBtn");
    ASSERT_TRUE(shown("jusin_in.ng_mc2"));
    ASSERT_TRUE(shown("jusin_in.ng_mc3"));
    auto& key = static_cast<rt::TextField&>(pop().part("jusin_in.input_mc.savekey_txt"));
    // Leaves "shor", still too short: the notice goes because the field changed, not because its
    // content became valid. The id's notice has to stay.
    key.backspace();
    EXPECT_FALSE(shown("jusin_in.ng_mc2"));
    EXPECT_TRUE(shown("jusin_in.ng_mc3"));
    tap("jusin_in.jusinBtn");
    ASSERT_TRUE(shown("jusin_in.ng_mc2"));
    // Makes "shorx", five characters and again invalid, to show that typing clears the notice just
    // as deleting does.
    key.insertText("x");
    EXPECT_FALSE(shown("jusin_in.ng_mc2"));
    // The paste button changes its field as typing does.
    rt::Clipboard::setText("4821");
    tap("jusin_in.input_mc.haritukeBtn2");
    EXPECT_FALSE(shown("jusin_in.ng_mc3"));
    EXPECT_EQ(server_.count("save_get.php"), 0);
}

TEST_F(DataIkouPopTest, PasteButtonsFillTheFieldsFromTheClipboard)
{
    DataIkouPop::show();
    tap("top_in.torikomuBtn");
    // The clipboard is refilled between the two pastes, so each field must end up with what was
    // there when its own button was tapped.
    rt::Clipboard::setText("Ab3dE6gH");
    tap("jusin_in.input_mc.haritukeBtn");
    rt::Clipboard::setText("4821");
    tap("jusin_in.input_mc.haritukeBtn2");
    EXPECT_EQ(text("jusin_in.input_mc.savekey_txt"), "Ab3dE6gH");
    EXPECT_EQ(text("jusin_in.input_mc.rand_id_txt"), "4821");
}

TEST_F(DataIkouPopTest, ARefusedCancelKeepsTheSentScreenWithItsNotice)
{
    // Sets up the state after a finished send by hand: the flag, key and id in the store, and a
    // matching save on the server for the cancel to act on.
    so_->data["dataikou"] = 1;
    so_->data["savekey"] = "Ab3dE6gH";
    so_->data["rand_id"] = "4821";
    so_->flush();
    server_.store("Ab3dE6gH", "4821", "a sent save");
    server_.setMode("save_can.php", Mode::Refuse);
    DataIkouPop::afterSceneChange();
    EXPECT_EQ(visibleScreens(), std::vector<std::string>{"sousin2_in"});
    tap("sousin2_in.canBtn");
    ASSERT_TRUE(pump([&] { return shown("sousin2_in.ng_mc"); }));
    EXPECT_FALSE(shown("tushinchu"));
    // A refused cancel must leave the flag at 1, so that the send still counts as pending and the
    // second tap can try again.
    EXPECT_EQ(so_->data["dataikou"].toInt(), 1);
    server_.setMode("save_can.php", Mode::Ok);
    tap("sousin2_in.canBtn");
    ASSERT_TRUE(pump([&] { return shown("sousin_in"); }));
    EXPECT_EQ(so_->data["dataikou"].toInt(), 0);
}

} // namespace
