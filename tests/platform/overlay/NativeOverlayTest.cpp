#include "platform/BitmapData.h"
#include "platform/Clock.h"
#include "platform/DeviceProfile.h"
#include "platform/Renderer.h"
#include "platform/ScreenCapture.h"
#include "platform/Shape.h"
#include "platform/Stage.h"
#include "platform/overlay/NativeOverlay.h"
#include "platform/sdl/StageFit.h"
#include "platform/sdl/WindowFrame.h"

#include <gtest/gtest.h>

using namespace rt;

namespace {

struct Overlay : ::testing::Test {
    VirtualClock clock;
    std::unique_ptr<Stage> stage;
    std::vector<std::string> log;

    void SetUp() override
    {
        setClock(&clock);
        DeviceProfile::setCurrent(*DeviceProfile::named("android")); // 1080 x 2400
        stage = std::make_unique<Stage>();
    }
    void TearDown() override
    {
        stage.reset();
        DeviceProfile::setCurrent(DeviceProfile::defaultProfile());
        setClock(nullptr);
    }
    // A view of the given native rectangle that records what reaches it.
    std::unique_ptr<OverlayView> view(const Rectangle& r, const std::string& tag)
    {
        auto v = std::make_unique<OverlayView>();
        v->setFrame(r);
        v->graphics.beginFill(0x00FF00);
        v->graphics.drawRect(0, 0, r.width, r.height);
        v->onPointer = [this, tag](Stage::PointerAction a, Point p) {
            const char* n = a == Stage::PointerAction::Down ? "down" : a == Stage::PointerAction::Move ? "move" : "up";
            log.push_back(tag + " " + n + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
        };
        return v;
    }
    void stageListens()
    {
        auto& bg = stage->addChild(std::make_unique<Sprite>());
        bg.graphics.beginFill(0xFFFFFF);
        bg.graphics.drawRect(-200, -200, 1040, 1520);
        for (const char* type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK})
            bg.addEventListener(type, [this, type](Event&) { log.push_back(std::string("stage ") + type); }, *stage);
    }
    void pointer(Stage::PointerAction a, Point native)
    {
        Point s = NativeOverlay::nativeToStage().apply(native);
        stage->queuePointer(a, s.x, s.y);
    }
};

TEST_F(Overlay, DevicePixelsMapOntoTheFittedCentredStage)
{
    struct Case {
        const char* device;
        Point native, stagePoint;
    } cases[] = {
        // 1080 x 2400 at 1.6875 pixels a unit: 255 pixels above and below the stage.
        {"android", {540, 1200}, {320, 560}},
        {"android", {0, 255}, {0, 0}},
        {"android", {1080, 2145}, {640, 1120}},
        // 1170 x 2532 at 1.828125.
        {"ios", {585, 1266}, {320, 560}},
        {"ios", {0, 0}, {0, -132.5128205128205}},
    };
    for (const auto& c : cases) {
        DeviceProfile::setCurrent(*DeviceProfile::named(c.device));
        Point s = NativeOverlay::nativeToStage().apply(c.native);
        EXPECT_NEAR(s.x, c.stagePoint.x, 1e-9) << c.device;
        EXPECT_NEAR(s.y, c.stagePoint.y, 1e-9) << c.device;
        Point back = NativeOverlay::stageToNative(c.stagePoint);
        EXPECT_NEAR(back.x, c.native.x, 1e-9) << c.device;
        EXPECT_NEAR(back.y, c.native.y, 1e-9) << c.device;
    }
}

TEST_F(Overlay, AGestureThatStartsOnAViewIsItsWholeAndNeverTheStages)
{
    stageListens();
    auto banner = view({240, 2269, 840, 131}, "banner");
    pointer(Stage::PointerAction::Down, {300, 2300});
    pointer(Stage::PointerAction::Move, {600, 1000}); // off the view: still its gesture
    pointer(Stage::PointerAction::Up, {600, 1000});
    stage->runFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"banner down 60,31", "banner move 360,-1269", "banner up 360,-1269"}));

    // A gesture that starts on the stage stays the stage's, even when it ends over the view.
    log.clear();
    pointer(Stage::PointerAction::Down, {300, 1200});
    pointer(Stage::PointerAction::Up, {300, 2300});
    stage->runFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"stage mouseDown", "stage mouseUp", "stage click"}));

    // A hidden view takes nothing.
    log.clear();
    banner->visible = false;
    pointer(Stage::PointerAction::Down, {300, 2300});
    pointer(Stage::PointerAction::Up, {300, 2300});
    stage->runFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"stage mouseDown", "stage mouseUp", "stage click"}));
}

TEST_F(Overlay, TheTopmostViewTakesThePointerAndAViewThatDiesMidGestureStillSwallowsIt)
{
    stageListens();
    auto under = view({0, 0, 1080, 2400}, "under");
    auto over = view({100, 100, 200, 200}, "over");
    pointer(Stage::PointerAction::Down, {150, 150});
    stage->runFrame();
    under->bringToFront();
    pointer(Stage::PointerAction::Up, {150, 150});
    stage->runFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"over down 50,50", "over up 50,50"}));
    log.clear();
    pointer(Stage::PointerAction::Down, {150, 150});
    stage->runFrame();
    under.reset();
    pointer(Stage::PointerAction::Up, {150, 150});
    stage->runFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"under down 150,150"}));
    EXPECT_EQ(NativeOverlay::instance().views(), (std::vector<OverlayView*>{over.get()}));
}

TEST_F(Overlay, ViewsAreDrawnOverTheStageThroughTheTargetsFit)
{
    auto& bg = stage->addChild(std::make_unique<Sprite>());
    bg.graphics.beginFill(0xFF0000);
    bg.graphics.drawRect(-200, -200, 1040, 1520);
    auto strip = view({0, 2269, 1080, 131}, "strip"); // the screen's bottom 131 pixels
    // A window of the device's proportions (540 x 1200) shows the whole screen.
    BitmapData window(540, 1200, false, 0xFF000000);
    Renderer r;
    StageFit fit = StageFit::forTarget(540, 1200, 1080, 2400);
    r.render(*stage, window, fit.matrix());
    NativeOverlay::instance().render(r, window, fit.matrix());
    EXPECT_EQ(window.getPixel32(270, 1195) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(window.getPixel32(270, 1120) & 0xFFFFFF, 0xFF0000u);
    strip->visible = false;
    r.render(*stage, window, fit.matrix());
    NativeOverlay::instance().render(r, window, fit.matrix());
    EXPECT_EQ(window.getPixel32(270, 1195) & 0xFFFFFF, 0xFF0000u);
}

// The device's screen fitted to the window, the stage in it and the overlay's views over it,
// mapped through the same fit, at the stage's own size, smaller, larger, wider and squarer than
// the device: the picture is the screen alone, and the stage's drawing beside it is not shown.
TEST_F(Overlay, TheStageAndTheOverlayShareTheWindowsFitAtEverySize)
{
    // A background wider than the stage, as the scenes draw: the device shows none of its sides.
    auto& wide = stage->addChild(std::make_unique<Shape>());
    wide.graphics.beginFill(0xFFFF00);
    wide.graphics.drawRect(-200, 0, 1040, 1120);
    for (auto [rgb, r] : {std::pair{0xFF0000u, Rectangle{0, 0, 640, 1120}}, {0x0000FFu, Rectangle{600, 0, 40, 40}}}) {
        auto& s = stage->addChild(std::make_unique<Shape>());
        s.graphics.beginFill(rgb);
        s.graphics.drawRect(r.x, r.y, r.width, r.height);
    }
    // Native (440, 1100) to (640, 1300): stage (260.7, 500.7) to (379.3, 619.3).
    auto banner = view({440, 1100, 200, 200}, "banner");
    struct Case {
        int w, h;
        Rectangle screen; // where the window shows the device's screen
    };
    const Case cases[] = {{640, 1120, {68, 0, 504, 1120}}, {414, 921, {0, 0, 414, 920}},  {1280, 2240, {136, 0, 1008, 2240}},
                          {1000, 1120, {248, 0, 504, 1120}}, {1000, 1000, {275, 0, 450, 1000}}, {300, 500, {37, 0, 225, 500}}};
    WindowFrame frame;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        for (int i = 0; i < 3; ++i) { // the later frames come from the renderer's caches
            const BitmapData* pic = frame.draw(*stage, c.w, c.h);
            ASSERT_TRUE(pic);
            const StageFit& fit = frame.fit();
            EXPECT_EQ(fit.screen.x, c.screen.x);
            EXPECT_EQ(fit.screen.y, c.screen.y);
            ASSERT_EQ(pic->width(), c.screen.width);
            ASSERT_EQ(pic->height(), c.screen.height);
            Matrix m = fit.screenMatrix();
            auto at = [&](double sx, double sy) {
                Point p = m.apply({sx, sy});
                return pic->getPixel32(int(p.x), int(p.y)) & 0xFFFFFF;
            };
            EXPECT_EQ(at(100, 100), 0xFF0000u) << i;
            EXPECT_EQ(at(620, 20), 0x0000FFu) << i;
            EXPECT_EQ(at(320, 560), 0x00FF00u) << i;
            EXPECT_EQ(at(250, 560), 0xFF0000u) << i;
            EXPECT_EQ(at(320, 490), 0xFF0000u) << i;
            // The screen's edges are the stage's: no yellow at either side.
            EXPECT_EQ(pic->getPixel32(0, pic->height() / 2) & 0xFFFFFF, 0xFF0000u) << i;
            EXPECT_EQ(pic->getPixel32(pic->width() - 1, pic->height() / 2) & 0xFFFFFF, 0xFF0000u) << i;
        }
    }
    EXPECT_EQ(frame.draw(*stage, 0, 300), nullptr);
}

} // namespace

// From frame to frame the window paints again only what changed: a view that moves or hides
// leaves the stage showing where it was, and a capture still sees the stage without the views.
TEST_F(Overlay, AViewThatMovesOrHidesLeavesTheStageShowingWhereItWas)
{
    auto& s = stage->addChild(std::make_unique<Shape>());
    s.graphics.beginFill(0xFF0000);
    s.graphics.drawRect(0, 0, 640, 1120);
    auto banner = view({440, 1100, 200, 200}, "banner");
    WindowFrame frame;
    Matrix fit = StageFit::forDevice(640, 1120).screenMatrix();
    auto at = [&](const BitmapData* pic, Point stagePoint) {
        Point p = fit.apply(stagePoint);
        return pic->getPixel32(int(p.x), int(p.y)) & 0xFFFFFF;
    };
    const Point middle{320, 560}, corner = NativeOverlay::nativeToStage().apply({200, 1300});
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(at(frame.draw(*stage, 640, 1120), middle), 0x00FF00u);

    banner->setFrame({100, 1200, 200, 200});
    const BitmapData* pic = frame.draw(*stage, 640, 1120);
    EXPECT_EQ(at(pic, middle), 0xFF0000u);
    EXPECT_EQ(at(pic, corner), 0x00FF00u);

    LifeGuard guard;
    std::shared_ptr<BitmapData> shot;
    ScreenCapture::instance().request({corner.x - 30, corner.y - 30, 60, 60}, [&](std::shared_ptr<BitmapData> b) { shot = b; }, guard);
    pic = frame.draw(*stage, 640, 1120);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->getPixel32(10, 10) & 0xFFFFFF, 0xFF0000u) << "the capture shows the stage alone";
    EXPECT_EQ(at(pic, corner), 0x00FF00u) << "the window still shows the view";

    banner->visible = false;
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(at(frame.draw(*stage, 640, 1120), corner), 0xFF0000u);
}
