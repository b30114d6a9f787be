/*
 * Covers the application's notices and exit request, then typed and pasted text on a stage.
 * Application is a single shared instance, so its tests reset it before they begin and again at
 * the end, or listeners and exit codes would leak from one test to the next.
 */
#include "platform/Application.h"
#include "platform/Clipboard.h"
#include "platform/Sprite.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "platform/sdl/TextInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace rt;

TEST(Application, NoticesReachListenersAndTrackWhetherTheAppIsInFront)
{
    Application& app = Application::instance();
    app.resetState();
    std::vector<std::string> seen;
    // The listeners are tied to this sprite. Once it is destroyed below, the last deactivate adds
    // nothing to the log.
    auto owner = std::make_unique<Sprite>();
    for (const char* type : {Event::ACTIVATE, Event::DEACTIVATE, Event::EXITING})
        app.addEventListener(type, [&](Event& e) { seen.push_back(e.type + (app.active() ? "+" : "-")); }, *owner);
    app.notifyDeactivate();
    // A repeated notice is delivered again, not swallowed.
    app.notifyDeactivate();
    app.notifyActivate();
    app.notifyExiting();
    EXPECT_TRUE(app.exiting());
    owner.reset();
    app.notifyDeactivate();
    EXPECT_EQ(seen, (std::vector<std::string>{"deactivate-", "deactivate-", "activate+", "exiting+"}));
    app.resetState();
}

TEST(Application, TheFirstExitRequestKeepsItsCode)
{
    Application& app = Application::instance();
    app.resetState();
    EXPECT_FALSE(app.exitRequested());
    app.exit(4);
    app.exit(0);
    EXPECT_TRUE(app.exitRequested());
    EXPECT_EQ(app.exitCode(), 4);
    app.resetState();
    EXPECT_FALSE(app.exitRequested());
}

TEST(TextInput, TypedAndPastedTextGoesToTheFocusedInputFieldOnly)
{
    Stage stage;
    TextField& input = stage.addChild(std::make_unique<TextField>());
    input.type = TextFieldType::Input;
    TextField& label = stage.addChild(std::make_unique<TextField>());

    TextInput::type(stage, "lost"); // no focus yet
    stage.setFocus(&input);
    TextInput::type(stage, "ab");
    TextInput::type(stage, "寿司");
    // Backspace takes off a whole character, here the three UTF-8 bytes of 司, and leaves 寿 intact.
    TextInput::backspace(stage);
    Clipboard::setText("ID-1234");
    TextInput::paste(stage);
    EXPECT_EQ(input.text(), "ab寿ID-1234");
    EXPECT_EQ(Clipboard::getText(), "ID-1234");

    // The label has focus but was not made an input field, so neither typing nor pasting changes
    // it.
    stage.setFocus(&label);
    TextInput::type(stage, "x");
    TextInput::paste(stage);
    EXPECT_EQ(label.text(), "");
}
