#include "PointerFixture.h"
#include "shell/ButtonManager.h"
#include "shell/MyClickManager.h"
#include "shell/PopUp.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// A notice over the whole screen: a dim, a close button that acts on the press and an OK button
// that acts on the release; it fades in and out over 8 frames.
class Notice : public PopUp {
public:
    Notice(rt::DisplayObjectContainer* parent, ButtonManager& bm) : PopUp(nullptr, parent, 8.0 / 24, 8.0 / 24)
    {
        addChild(PointerFixture::box(0, 0, 640, 1120, "dim"));
        closeBtn = &addChild(PointerFixture::box(500, 300, 80, 80, "close_btn"));
        okBtn = &addChild(PointerFixture::box(200, 600, 240, 80, "ok_btn"));
        bm.regist(closeBtn, [this](rt::Event&) { _close(); }, "mouseDown");
        bm.regist(okBtn, [this](rt::Event&) { _close(); }, "click", 0.9);
    }
    rt::DisplayObject* closeBtn = nullptr;
    rt::DisplayObject* okBtn = nullptr;
};

// A scene with a piece that a finger picks up by pressing or sliding onto it and a button of its
// own, under a notice; the pointer and button managers are the real ones.
struct PopupPresses : PointerFixture {
    std::unique_ptr<MyClickManager> mcm;
    std::unique_ptr<ButtonManager> bm;
    rt::Sprite* scene = nullptr;
    rt::Sprite* piece = nullptr;
    rt::Sprite* button = nullptr;
    rt::Sprite* outside = nullptr;
    Notice* notice = nullptr;
    std::vector<std::string> log;
    std::uint64_t seen = 0;

    void SetUp() override
    {
        PointerFixture::SetUp();
        mcm = std::make_unique<MyClickManager>(0);
        bm = std::make_unique<ButtonManager>(mcm.get());
        bm->_init(stage.get());
        scene = &stage->addChild(std::make_unique<rt::Sprite>());
        scene->addChild(box(0, 0, 640, 1000, "floor"));
        piece = &scene->addChild(box(480, 280, 120, 120, "piece"));
        button = &scene->addChild(box(40, 40, 100, 100, "button"));
        // Something over the scene that is not part of it (a full-screen advert, say).
        outside = &stage->addChild(box(0, 1000, 640, 120, "outside"));
        mcm->addEventListenerOver(*piece, [this](rt::Event&) { log.push_back("over"); });
        mcm->addEventListenerDown(*piece, [this](rt::Event&) { log.push_back("down"); });
        bm->regist(button, [this](rt::Event&) { log.push_back("button"); }, "click", 0.9);
        notice = &scene->addChild(std::make_unique<Notice>(scene, *bm));
        stage->addFrameHandler([this] { notice->play_loop(); }, *notice);
    }
    void TearDown() override
    {
        bm.reset();
        mcm.reset();
        PointerFixture::TearDown();
    }
    void openNotice()
    {
        notice->_open();
        frame(9);
        ASSERT_EQ(notice->stat, PopUp::STAT_OPENED);
    }
    // What the scene's own pointer step would see at this moment, looking once a frame.
    bool look()
    {
        bool free = mcm->isFreePress(*scene, seen);
        seen = mcm->pressNo();
        return free;
    }
};

} // namespace

TEST_F(PopupPresses, APressThatAPopupsButtonTookReachesNothingOutsideThePopup)
{
    openNotice();
    look();
    down(540, 340); // the close button, over the piece
    frame();
    EXPECT_FALSE(look());
    frame();
    ASSERT_EQ(notice->stat, PopUp::STAT_CLOSING) << "the close acts on the press";
    // The finger stays down and slides onto the piece below, during the fade-out and after it.
    move(500, 300);
    frame(2);
    EXPECT_FALSE(look());
    frame(8);
    ASSERT_EQ(notice->stat, PopUp::STAT_CLOSED);
    move(560, 380);
    frame(2);
    move(520, 320);
    frame(2);
    EXPECT_FALSE(look());
    up(520, 320);
    frame(2);
    EXPECT_FALSE(look());
    EXPECT_TRUE(log.empty()) << "neither the press nor the slide reached the piece";

    // The next press on the piece is the scene's own.
    down(540, 340);
    frame();
    EXPECT_TRUE(look());
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"over", "down"}));
}

TEST_F(PopupPresses, TheScenesOwnPressIsAFreshOneThatLandedInItOnNoButtonAndInNoPopup)
{
    struct Case {
        const char* what;
        std::function<void(PopupPresses&)> act;
        bool free;
    };
    const Case cases[] = {
        {"a press on the piece, still down", [](PopupPresses& f) { f.down(540, 340); }, true},
        {"a tap on the piece that began and ended since the last look",
         [](PopupPresses& f) {
             f.down(540, 340);
             f.up(540, 340);
         },
         true},
        {"a press on the scene's floor", [](PopupPresses& f) { f.down(300, 700); }, true},
        {"a press on the scene's button", [](PopupPresses& f) { f.down(90, 90); }, false},
        {"a press on the open notice's OK button",
         [](PopupPresses& f) {
             f.openNotice();
             f.look();
             f.down(320, 640);
         },
         false},
        {"a press on the open notice's dim",
         [](PopupPresses& f) {
             f.openNotice();
             f.look();
             f.down(300, 200);
         },
         false},
        {"a press on something that is not the scene's", [](PopupPresses& f) { f.down(300, 1050); }, false},
        {"a press released before the last look",
         [](PopupPresses& f) {
             f.down(540, 340);
             f.up(540, 340);
             f.frame();
             f.look();
         },
         false},
        {"a press on the piece, which has gone since",
         [](PopupPresses& f) {
             f.down(540, 340);
             f.frame();
             f.scene->removeChild(*f.piece);
             f.piece = nullptr;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        look();
        c.act(*this);
        frame();
        EXPECT_EQ(look(), c.free);
    }
}

TEST_F(PopupPresses, AClosingPopupTakesNoPointerInputAndTakesItAgainWhenItOpens)
{
    openNotice();
    // A tap on the scene's button behind the open notice is the notice's.
    down(90, 90);
    up(90, 90);
    frame(3);
    EXPECT_TRUE(log.empty());

    down(320, 640); // OK: the notice closes in the frame after the release
    up(320, 640);
    frame(2);
    ASSERT_EQ(notice->stat, PopUp::STAT_CLOSING);
    EXPECT_FALSE(notice->mouseEnabled);
    EXPECT_FALSE(notice->mouseChildren);
    EXPECT_EQ(stage->objectUnderPoint(90, 90), button);
    // Tapped during the fade-out, the scene's button acts.
    down(90, 90);
    up(90, 90);
    frame(3);
    EXPECT_EQ(notice->stat, PopUp::STAT_CLOSING) << "still fading out";
    EXPECT_EQ(log, (std::vector<std::string>{"button"}));

    notice->_open();
    EXPECT_TRUE(notice->mouseEnabled);
    EXPECT_TRUE(notice->mouseChildren);
    EXPECT_EQ(stage->objectUnderPoint(90, 90)->name, "dim");
}
