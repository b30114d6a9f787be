/*
 * Feeds script texts to InputScript::parse and checks either the events that come out or the exact
 * error text. A good script yields its events in order with frame, action, arguments and source
 * line; a bad one yields no script and fills the error string with file, line and reason. The file
 * name given to parse serves the messages, while load reads a real path.
 */
#include "platform/runner/InputScript.h"

#include <gtest/gtest.h>

#include <string>

using namespace rt;
using Action = ScriptEvent::Action;

TEST(InputScript, ReadsEveryActionWithCommentsAndBlankLines)
{
    std::string err;
    // Mixes the layouts the parser must accept: a CRLF ending, a comment after the arguments,
    // leading spaces, a tab as separator, and two events on one frame.
    auto s = InputScript::parse("# a tap and a drag\n"
                                "\n"
                                "1 down 100 200.5\r\n"
                                "1 up 100 200.5   # same frame\n"
                                "3 move -4 1e3\n"
                                "3 wait 900000\n"
                                "  7\tdeactivate\n"
                                "9 activate\n",
                                "in.txt", &err);
    ASSERT_TRUE(s) << err;
    const auto& e = s->events();
    // Stops the test here on a wrong count, since the lines below index up to e[5].
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[0].frame, 1u);
    EXPECT_EQ(e[0].action, Action::Down);
    EXPECT_EQ(e[0].x, 100);
    EXPECT_EQ(e[0].y, 200.5);
    EXPECT_EQ(e[0].line, 3);
    EXPECT_EQ(e[1].action, Action::Up);
    EXPECT_EQ(e[2].action, Action::Move);
    EXPECT_EQ(e[2].x, -4);
    EXPECT_EQ(e[2].y, 1000);
    EXPECT_EQ(e[3].action, Action::Wait);
    EXPECT_EQ(e[3].ms, 900000);
    EXPECT_EQ(e[4].action, Action::Deactivate);
    EXPECT_EQ(e[4].frame, 7u);
    EXPECT_EQ(e[5].action, Action::Activate);
}

TEST(InputScript, ABadLineIsNamedByFileAndLine)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"1 down 1 2\nx down 1 2\n", "in.txt:2: 'x' is not a frame number (whole number from 1)"},
        {"0 down 1 2\n", "in.txt:1: '0' is not a frame number (whole number from 1)"},
        {"5\n", "in.txt:1: an action is missing after the frame number"},
        {"5 tap 1 2\n", "in.txt:1: unknown action 'tap' (down, move, up, wait, deactivate, activate)"},
        {"5 down 1\n", "in.txt:1: 'down' takes X Y, got 1 argument"},
        {"5 up 1 2 3\n", "in.txt:1: 'up' takes X Y, got 3 arguments"},
        {"5 move a 2\n", "in.txt:1: 'a' is not a number (X)"},
        {"5 move 1 nan\n", "in.txt:1: 'nan' is not a number (Y)"},
        {"5 wait\n", "in.txt:1: 'wait' takes MS, got 0 arguments"},
        {"5 wait -1\n", "in.txt:1: '-1' is not a duration in milliseconds (a number from 0)"},
        {"5 activate now\n", "in.txt:1: 'activate' takes no arguments, got 1 argument"},
        {"5 down 1 2\n\n3 up 1 2\n", "in.txt:3: frame 3 comes after frame 5 (frames must not go back)"},
    };
    for (const auto& c : cases) {
        std::string err;
        EXPECT_FALSE(InputScript::parse(c.text, "in.txt", &err)) << c.text;
        // The whole text is compared, so changing any wording in the parser means changing it
        // here.
        EXPECT_EQ(err, c.error);
    }
}

TEST(InputScript, AMissingFileIsAnError)
{
    std::string err;
    EXPECT_FALSE(InputScript::load("/nonexistent/in.txt", &err));
    EXPECT_EQ(err, "the input file: cannot open /nonexistent/in.txt: No such file or directory");
}

// A run's clocks move by the sum of its waits, and the audio counts that time in 64-bit samples:
// a script's waits add up to ten years at most.
TEST(InputScript, WaitsAddUpToTenYearsAtMost)
{
    struct Case {
        const char* text;
        const char* error; // "" when the script reads
    };
    // The limit is 3652.5 days of 86400000 ms, which is 315576000000. Exactly that much passes, as
    // one wait or as two halves; one millisecond more fails. In the last case each wait is fine
    // alone, but 200000000000 twice is 400000000000, so the line that crosses the limit is named,
    // with a message of its own.
    const Case cases[] = {
        {"1 wait 0\n", ""},
        {"1 wait 315576000000\n", ""},
        {"1 wait 157788000000\n2 wait 157788000000\n", ""},
        {"1 wait 315576000001\n",
         "in.txt:1: '315576000001' is longer than the longest wait, 315576000000 ms (ten years)"},
        {"1 down 1 2\n\n2 wait 3.9e17\n", "in.txt:3: '3.9e17' is longer than the longest wait, 315576000000 ms (ten years)"},
        {"1 wait 1e308\n", "in.txt:1: '1e308' is longer than the longest wait, 315576000000 ms (ten years)"},
        {"1 wait 200000000000\n2 up 1 2\n3 wait 200000000000\n",
         "in.txt:3: this wait makes the script's waits add up to more than 315576000000 ms (ten years)"},
    };
    for (const auto& c : cases) {
        std::string err;
        auto s = InputScript::parse(c.text, "in.txt", &err);
        // An empty expected error means the script must parse, so one table serves both outcomes.
        EXPECT_EQ(s.has_value(), *c.error == '\0') << c.text;
        EXPECT_EQ(err, c.error) << c.text;
    }
}
