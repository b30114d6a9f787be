/*
 * Drives a WindowInput with window coordinates and checks which mouse events reach a button and
 * which activation notices the application sends. Pointer events wait until stage.runFrame()
 * delivers them, while the notices are logged at once, so one log shows both in order of delivery.
 * The application is a singleton, so its state is reset before and after each test.
 */
#include "platform/Application.h"
#include "platform/Sprite.h"
#include "platform/Stage.h"
#include "platform/sdl/WindowInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace rt;

namespace {
// A stage with a 100 x 100 button at (100, 200), logging what reaches it and the app's notices.
struct WindowFixture : ::testing::Test {
    Stage stage;
    Sprite* button = nullptr;
    WindowInput input;
    std::vector<std::string> log;

    void SetUp() override
    {
        Application::instance().resetState();
        auto b = std::make_unique<Sprite>();
        b->x = 100;
        b->y = 200;
        b->graphics.beginFill(0);
        b->graphics.drawRect(0, 0, 100, 100);
        // The stage takes over the sprite and b is empty after the move, so later code reaches the
        // sprite through this raw pointer.
        button = &stage.addChild(std::move(b));
        for (const char* type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_MOVE, MouseEvent::MOUSE_UP, MouseEvent::CLICK})
            button->addEventListener(type, [this](Event& e) {
                log.push_back(e.type + " " + std::to_string(int(e.stageX)) + "," + std::to_string(int(e.stageY)));
            }, *button);
        stage.addEventListener(MouseEvent::RELEASE_OUTSIDE, [this](Event& e) { log.push_back(e.type); }, stage);
        for (const char* type : {Event::ACTIVATE, Event::DEACTIVATE})
            Application::instance().addEventListener(type, [this](Event& e) { log.push_back(e.type); }, stage);
    }
    void TearDown() override { Application::instance().resetState(); }
};
} // namespace

TEST_F(WindowFixture, AClickInALetterboxedWindowLandsInStageUnits)
{
    // A 1000 x 1000 window shows a 1080 x 2400 screen 450 pixels wide (bars of 275 beside it),
    // 45/64 of a pixel a stage unit, the stage's top 106 pixels down.
    input.setFit(StageFit::forTarget(1000, 1000, 1080, 2400));
    // Taking off the bar and dividing by 45/64 gives 90 * 64 / 45 = 128 and 180 * 64 / 45 = 256,
    // inside the button's 100..200 by 200..300.
    input.press(stage, 275 + 90, 106 + 180);
    input.drag(stage, 275 + 135, 106 + 202.5);
    input.release(stage, 275 + 135, 106 + 202.5);
    stage.runFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"mouseDown 128,256", "mouseMove 192,288", "mouseUp 192,288", "click 192,288"}));
}

TEST_F(WindowFixture, HighDensityWindowsScaleWindowUnitsToPixels)
{
    // 320 x 560 window units drawn as 640 x 1120 pixels.
    input.setFit(StageFit::forTarget(640, 1120, 0, 0), 2, 2);
    input.press(stage, 75, 125);
    input.release(stage, 75, 125);
    stage.runFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"mouseDown 150,250", "mouseUp 150,250", "click 150,250"}));
}

TEST_F(WindowFixture, AHoveringMouseIsNoFingerAndASecondPressIsIgnored)
{
    // No press came before, so neither the move nor the release may reach the log, although both
    // lie on the button.
    input.drag(stage, 150, 250);
    input.release(stage, 150, 250);
    input.press(stage, 150, 250);
    input.press(stage, 400, 900);
    EXPECT_TRUE(input.fingerDown());
    input.release(stage, 150, 250);
    stage.runFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"mouseDown 150,250", "mouseUp 150,250", "click 150,250"}));
}

TEST_F(WindowFixture, LosingFocusLiftsTheFingerAndDeactivatesOnce)
{
    input.press(stage, 150, 250);
    input.drag(stage, 500, 900);
    input.setFocused(stage, false);
    // Focus is already gone, so minimising must not add a second notice.
    input.setMinimized(stage, true);
    EXPECT_FALSE(input.fingerDown());
    input.release(stage, 150, 250); // the late release of the lost press
    stage.runFrame();
    input.setMinimized(stage, false);
    EXPECT_FALSE(Application::instance().active()) << "still without focus";
    input.setFocused(stage, true);
    EXPECT_TRUE(Application::instance().active());
    // The notice comes first because the pointer events waited for runFrame. The finger had left
    // the button, so its lift is a releaseOutside and makes no click.
    EXPECT_EQ(log, (std::vector<std::string>{"deactivate", "mouseDown 150,250", "releaseOutside", "activate"}));
}

TEST_F(WindowFixture, NoNoticesOnceTheAppIsExiting)
{
    Application::instance().notifyDeactivate();
    Application::instance().notifyExiting();
    // Drops what the two calls above logged, so only notices sent after exiting would show.
    log.clear();
    input.setFocused(stage, false);
    input.setFocused(stage, true);
    EXPECT_TRUE(log.empty());
}
