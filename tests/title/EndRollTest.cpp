/*
 * Checks the end roll on two levels. The text tests pass plain data to its static functions:
 * estimates are parsed into numbers indexed by sushi, counts are gathered from a States record,
 * and both are merged into the columns that the roll displays. The run tests enter a real scene,
 * step it by frames and taps, and follow the roll's state from standby through the log page, the
 * rolling and the closing sushi to the card. Timing matters there, since a tap itself uses up
 * frames.
 */
#include "title/TitleFixture.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/TextField.h"
#include "platform/symbols/ChildLookup.h"
#include "shell/TextLoader.h"
#include "sound/SOUND_ID.h"
#include "title/EndRoll.h"
#include "title/EndSushi.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using titletest::TitleFixture;

// A line break at the very end adds no extra entry, while blank lines in between are kept, so the
// size equals the number of rows and the index gives the row.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

TEST(EndRollText, EstimatesAreOneNumberALineAndAnythingElseCountsZero)
{
    struct Case {
        std::string text;
        std::vector<int32_t> want;
    };
    // Slot 0 is a filler so that line n lands at index n; empty text gives no filler either. A bad
    // line still takes its slot as 0, which keeps later numbers in place. Surrounding spaces are
    // accepted, but a negative number, a fraction and 2147483648, one past the 32-bit maximum, all
    // become 0.
    const Case cases[] = {
        {"", {}},
        {"7", {0, 7}},
        {"1\r2\r3", {0, 1, 2, 3}},
        {"5\r\rx\r7", {0, 5, 0, 0, 7}},
        {" 12 \r-3\r4.5\r2147483647\r2147483648", {0, 12, 0, 0, 2147483647, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EndRoll::parseSuitei(c.text), c.want) << c.text;
    // The loader makes every line break a CR and trims the whole text first.
    EXPECT_EQ(EndRoll::parseSuitei(TextLoader::normalise("\r\n 10\r\n20\n30\r\n\n")),
              (std::vector<int32_t>{0, 10, 20, 30}));
}

TEST(EndRollText, TheShippedEstimatesHoldOneWholeNumberPerSushi)
{
    std::string text;
    ASSERT_TRUE(rt::Files::readText(std::string(NL_SOURCE_DIR) + "/assets/textfile/Suitei.txt", text));
    std::vector<int32_t> e = EndRoll::parseSuitei(TextLoader::normalise(text));
    ASSERT_EQ(e.size(), 253u);
    // Split from the text before it is normalised, so the comparison below is strict: a stray
    // space, a leading zero or a word parsed as 0 would differ from the number written back.
    std::vector<std::string> raw = lines(text);
    ASSERT_EQ(raw.size(), 252u);
    for (size_t n = 1; n <= 252; ++n) {
        EXPECT_EQ(std::to_string(e[n]), raw[n - 1]) << "line " << n << " is a whole number";
        EXPECT_GE(e[n], 0);
    }
    EXPECT_GT(e[1], e[96]) << "the first sushi were made far more often than the last";
}

TEST(EndRollText, TheLogPageWritesTimesAsHoursAndMinutes)
{
    Pro pro;
    pro._start();
    States s(pro);
    // 2 hours, 5 minutes and 59 seconds: the seconds are dropped and the minutes get no leading
    // zero, hence "2:5".
    s.log_playTimeTotal((2 * 60 + 5) * 60000.0 + 59000);
    s.log_putNetaCnt(1234567);
    s.log_shariMazeCnt(8);
    // Together with the 2 premium draws this passes the 32-bit maximum: 2147483649 - 4294967296 =
    // -2147483647.
    s.gachaNormalCnt(2147483647);
    s.gachaPremiumCnt(2);
    s.log_mergeLengthMax(12);
    // Half a minute over 45 is cut off, and below one hour the text leaves out the hours; 125
    // minutes further down gives both parts.
    s.log_activeTimeRenzokuMax(45 * 60000.0 + 30000);
    s.shariHoudaiScoreRecord(300);
    EXPECT_EQ(lines(EndRoll::buildLogText(s)),
              (std::vector<std::string>{"2:5", "1234567", "8", "-2147483647", "12", "45 Minutes", "300"}))
        << "the gacha sum is a 32-bit integer";
    s.log_activeTimeRenzokuMax(125 * 60000.0);
    s.log_playTimeTotal(0);
    EXPECT_EQ(lines(EndRoll::buildLogText(s))[5], "2 Hours 5 Minutes");
    EXPECT_EQ(lines(EndRoll::buildLogText(s))[0], "0:0");
}

TEST(EndRollText, CountsAddWhatStandsInPlayAndEstimatesUpToTheirLastNumber)
{
    Pro pro;
    pro._start();
    States s(pro);
    (*s.log_sushiDelCnt)[1] = 10;
    (*s.log_sushiDelCnt)[40] = 3;
    (*s.log_sushiDelCnt)[252] = 1;
    // The sushi held in stock counts as one more: 3 logged plus this one makes 4.
    s.stockOnSushiNo(40);
    (*s.sushisAtLane)[0] = 41;
    (*s.sushisAtLane)[1] = 41;
    (*s.sushisAtBase)[0] = 0; // plain rice
    (*s.sushisAtBase)[1] = 1;
    // Adds the logged count to what lies on the lane, on the base and in stock. Number 1 gets 10 +
    // 1 from the base, number 41 only its two on the lane. Plain rice is left out, so index 0
    // stays 0.
    std::vector<int32_t> counts = EndRoll::countSushi(s);
    EXPECT_EQ(counts[1], 11);
    EXPECT_EQ(counts[40], 4);
    EXPECT_EQ(counts[41], 2);
    EXPECT_EQ(counts[252], 1);
    EXPECT_EQ(counts[0], 0);

    std::vector<int32_t> suitei(253, 0);
    suitei[1] = 500;
    suitei[40] = 7;
    suitei[41] = 9;
    // A game started with the counts in place shows no estimate.
    EndRoll::Columns none = EndRoll::buildColumns(counts, suitei, -1);
    // The normal columns hold sushi 1 to 96 and the kiwami ones the remaining 156 up to 252, so
    // row i of a normal column is sushi i + 1.
    std::vector<std::string> normal = lines(none.normalSushiNum), marks = lines(none.normalSuitei);
    ASSERT_EQ(normal.size(), 96u);
    ASSERT_EQ(lines(none.kiwamiSushiNum).size(), 156u);
    ASSERT_EQ(lines(none.kiwamiSuitei).size(), 156u);
    EXPECT_EQ(normal[0], "11 ");
    EXPECT_EQ(normal[40], "2 ");
    for (const std::string& m : marks)
        EXPECT_EQ(m, "");
    EXPECT_EQ(lines(none.kiwamiSushiNum).back(), "1 ");

    // Up to and including 40 the estimate is added: 11 + 500 = 511 and 4 + 7 = 11. Sushi 41 keeps
    // its 2 although it has an estimate of 9.
    EndRoll::Columns upTo40 = EndRoll::buildColumns(counts, suitei, 40);
    normal = lines(upTo40.normalSushiNum);
    marks = lines(upTo40.normalSuitei);
    EXPECT_EQ(normal[0], "511 ");
    EXPECT_EQ(normal[39], "11 ");
    EXPECT_EQ(normal[40], "2 ") << "from 41 on only the counts";
    // The mark depends on the sushi number alone; rows whose estimate is 0 carry it too.
    for (size_t i = 0; i < marks.size(); ++i)
        EXPECT_EQ(marks[i], i < 40 ? "(approx.)" : "") << "sushi " << i + 1;
    EXPECT_EQ(EndRoll::buildColumns(counts, {}, 40).normalSushiNum.substr(0, 4), "11 \n")
        << "without estimates they count as 0";
}

struct EndRollRun : TitleFixture {
    EndRoll& roll()
    {
        KiwamiScene& k = enterKiwami([](States& s) { s.newDesignInitFlg(1); });
        return *k.endRoll;
    }
};

TEST_F(EndRollRun, EachStateLastsItsFramesAndTheClosingSushiWaitsForTheCard)
{
    EndRoll& r = roll();
    EXPECT_EQ(r.stat, EndRoll::STAT_STANDBY);
    EXPECT_FALSE(r.visible);
    r.endSushi->_init(12);
    r.start();
    EXPECT_TRUE(r.visible);
    EXPECT_FALSE(r.log_ok().visible);
    EXPECT_FALSE(r.close_btn().visible);
    frames(120);
    EXPECT_EQ(r.stat, EndRoll::STAT_LOG);
    // The frames this tap takes carry the roll into the next state, but the tap itself is not
    // accepted; only the second one starts the rolling.
    tap(onStage(r.log_ok()));
    EXPECT_EQ(r.stat, EndRoll::STAT_LOG_OK) << "the arrow takes no tap before it shows";
    EXPECT_TRUE(r.log_ok().visible);
    EXPECT_TRUE(r.log_ok().isPlaying());
    tap(onStage(r.log_ok()));
    ASSERT_EQ(r.stat, EndRoll::STAT_ROLLING);
    EXPECT_FALSE(r.log_ok().visible);

    // Steps already made in the frames of the tap.
    int steps = static_cast<int>((r.rollStdY - r.roll().y) / EndRoll::ROLL_SPEED1);
    // The limit of 3000 ends the loop if the roll gets stuck, and the step count below then fails.
    while (r.stat == EndRoll::STAT_ROLLING && steps < 3000) {
        frame();
        ++steps;
    }
    // 1,237 steps of 6 down to -6,300, 500 steps of 3 down to -7,800, then the closing sushi.
    EXPECT_EQ(r.rollStdY, 1120);
    // From 1120, 1236 steps of 6 reach -6296, so one more is needed and ends at -6302. From there
    // 499 steps of 3 reach -7799 and the 500th gives -7802. The last step brings in the closing
    // sushi.
    EXPECT_EQ(steps, 1237 + 500 + 1);
    EXPECT_DOUBLE_EQ(r.roll().y, -7802);
    EXPECT_FALSE(r.roll().visible);
    EXPECT_TRUE(r.title_logo().visible);
    // The logo stops at the first position on or past its limit, so it may overshoot by less than
    // one step.
    EXPECT_LE(r.title_logo().y, EndRoll::LOGO_Y_MIN);
    EXPECT_GT(r.title_logo().y, EndRoll::LOGO_Y_MIN - EndRoll::ROLL_SPEED2);
    EXPECT_LE(r.log_mc().alpha, 0);
    EXPECT_EQ(r.stat, EndRoll::STAT_ENDSUSHI);
    EXPECT_TRUE(r.endSushi->visible);
    EXPECT_EQ(r.endSushi->sushiNo(), 12);

    int completes = 0;
    r.addEventListener(EndRoll::EVENT_COMPLETE, [&](rt::Event&) { ++completes; }, r);
    runUntil([&] { return r.stat == EndRoll::STAT_QV; }, 100);
    EXPECT_DOUBLE_EQ(r.endSushi->alpha, 1);
    tap(onStage(*r.endSushi));
    EXPECT_EQ(completes, 0) << "not before the closing card has fully appeared";
    runUntil([&] { return r.stat == EndRoll::STAT_COMPLETE; }, 30);
    EXPECT_DOUBLE_EQ(r.qv_mc().alpha, 1);
    tap(onStage(*r.endSushi));
    EXPECT_EQ(completes, 1);
}

TEST_F(EndRollRun, AClosedReplayFadesOutIn36FramesAndTheNextStartsFromTheLogPage)
{
    EndRoll& r = roll();
    int closes = 0;
    r.addEventListener(EndRoll::EVENT_CLOSE, [&](rt::Event&) { ++closes; }, r);
    r.start(true);
    // One frame beyond the 120 for which the arrow stays hidden, so a single tap is enough here.
    frames(121);
    tap(onStage(r.log_ok()));
    frames(300);
    ASSERT_EQ(r.stat, EndRoll::STAT_ROLLING);
    tap(onStage(r.close_btn()));
    EXPECT_TRUE(r.closeFlg);
    EXPECT_FALSE(r.close_btn().visible);
    double rollY = r.roll().y;
    // Still inside the fade of 36 frames, so the roll is partly transparent and the close event
    // has yet to come.
    frames(30);
    EXPECT_DOUBLE_EQ(r.roll().y, rollY) << "the roll stands still while it fades";
    EXPECT_LT(r.alpha, 1);
    runUntil([&] { return closes == 1; }, 20);
    EXPECT_EQ(r.stat, EndRoll::STAT_NONE);
    EXPECT_FALSE(r.visible);
    EXPECT_DOUBLE_EQ(r.alpha, 1);

    // Starting the same object again must undo what the first run moved or faded: the log page,
    // the roll, the logo and the closing sushi.
    r.start(true);
    EXPECT_EQ(r.stat, EndRoll::STAT_LOG);
    EXPECT_DOUBLE_EQ(r.log_mc().alpha, 1);
    EXPECT_DOUBLE_EQ(r.roll().y, r.rollStdY);
    EXPECT_DOUBLE_EQ(r.title_logo().y, r.titleLogoStdY);
    EXPECT_FALSE(r.endSushi->visible);
    frames(120);
    EXPECT_FALSE(r.log_ok().visible) << "the arrow waits its 120 frames at every start";
    frame();
    frame();
    EXPECT_TRUE(r.log_ok().visible);
}

TEST_F(EndRollRun, EstimatesThatArriveAfterTheStartAreInTheRollBeforeItShows)
{
    enterKiwami([](States& s) {
        s.newDesignInitFlg(1);
        s.suiteiEndNetaNo(3);
        (*s.log_sushiDelCnt)[1] = 2;
    });
    // The loader passed in stands for the estimates file and uses CR LF breaks, so the text has to
    // be normalised before it is parsed.
    auto& r = stage->addChild(std::make_unique<EndRoll>([](const std::string&, std::string& out) {
        out = "100\r\n200\r\n300\r\n";
        return true;
    }));
    r._init();
    r.start();
    // The estimates were not read yet: the roll shows them as soon as they are.
    EXPECT_EQ(lines(r.text("normalSushiNum_text").text())[0], "2 ");
    // The mark already shows because it follows from the last estimated number, 3, and not from
    // the loaded text.
    EXPECT_EQ(lines(r.text("normalSuitei_text").text())[0], "(approx.)");
    // The test put this roll on the stage itself, so it also calls play_loop by hand after each
    // frame; 125 rounds outlast the wait for the arrow.
    for (int i = 0; i < 125; ++i) {
        frame();
        r.play_loop();
    }
    ASSERT_EQ(r.stat, EndRoll::STAT_LOG_OK);
    tap(onStage(r.log_ok()));
    ASSERT_EQ(r.stat, EndRoll::STAT_ROLLING);
    std::vector<std::string> counts = lines(r.text("normalSushiNum_text").text());
    // 2 made plus the estimate of 100; the next two rows are estimates alone, and the fourth lies
    // past the last estimated number.
    EXPECT_EQ(counts[0], "102 ");
    EXPECT_EQ(counts[1], "200 ");
    EXPECT_EQ(counts[2], "300 ");
    EXPECT_EQ(counts[3], "0 ");
}

} // namespace
