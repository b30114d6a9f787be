/*
 * Checks how StatesManager saves, loads and repairs the game record, by ending one run and
 * starting the next over the same store. A test changes the state, or writes damaged values
 * straight into the store's data and flushes them, then calls restartGame and looks at what was
 * loaded. Vectors in the state are shared with the store, whereas scalars reach it only through
 * save, so it matters which of the two save calls a test makes. Quiz progress is apart from the
 * rest and needs saveQuiz and loadQuiz.
 */
#include "GameStateFixture.h"

#include <algorithm>
#include <cmath>

using namespace statetest;

namespace {
// Setter and getter both go through double, so one loop can handle fields of signed, unsigned and
// floating types. A double holds every 32-bit integer exactly, so nothing is lost on the way.
struct ScalarField {
    const char* key;
    std::function<void(States&, double)> set;
    std::function<double(const States&)> get;
    double value;
};

// #name turns the field's name into text, which the comparisons print when a field fails. The
// setter converts the double to whatever type the field takes.
#define FIELD(name, v) ScalarField{#name, [](States& s, double x) { s.name(x); }, [](const States& s) { return static_cast<double>(s.name()); }, v}

// Every scalar the record saves, each with a value of its own that the load keeps.
std::vector<ScalarField> scalarFields(double now)
{
    // Each value must pass the checks made at load, or the comparison would fail for that reason:
    // times lie before now, and sushi numbers and modes are ones that exist. The 4000000000 is
    // above the largest signed 32-bit number and shows that this counter is kept unsigned.
    return {FIELD(money, 123456.75), FIELD(rank, 17), FIELD(exp, 345), FIELD(newestNetaNo, 37),
            FIELD(newestSushiNo, 52), FIELD(stockOnSushiNo, 12), FIELD(wasabiBoostStock, 3), FIELD(gachaPoint, -4),
            FIELD(gachaRenNokori, 2), FIELD(gachaPremiumNokori, 5), FIELD(gachaNormalCnt, 77), FIELD(gachaPremiumCnt, 8),
            FIELD(lastShariPutTime, now - 1000), FIELD(lastLaneDeactiveTime, now - 2000),
            FIELD(lastShariMcDeactiveTime, now - 3000), FIELD(lastShariMcStockCntTime, now - 4000),
            FIELD(lastFeverTime, now - 5000), FIELD(lastFeverRewardCancelTime, now - 6000),
            FIELD(lastTairyousaiEndTime, now - 7000), FIELD(lastGachaRenTime, now - 8000),
            FIELD(lastGachaPremiumRewardTime, now - 9000), FIELD(lastLoginSortTime, now - 10000),
            FIELD(shariMachineStockCnt, 19), FIELD(lastNetaPageNo, 4), FIELD(shariHoudaiFrameCnt, 900),
            FIELD(shariHoudaiMergeCnt, 11), FIELD(shariHoudaiNigiriCnt, 13), FIELD(shariHoudaiScoreRecord, 64),
            FIELD(titleDesign, 2), FIELD(gameMode, 1), FIELD(kiwamiClearCnt, 6), FIELD(tutoCount, 127),
            FIELD(reviewYudoCnt, 3), FIELD(reviewedFlg, 1), FIELD(endDispFlg, 1), FIELD(endAchieveKakuninFlg, 1),
            FIELD(newDesignInitFlg, 1), FIELD(suiteiEndNetaNo, 33), FIELD(settingBgmNo, 6),
            FIELD(settingGomibakoNo, 2), FIELD(settingHaikeiNo, 3), FIELD(settingHaikeiReleaseLv, 4),
            FIELD(log_dragFramesMax, 4000000000.0), FIELD(log_putNetaCnt, 101), FIELD(log_shariMazeCnt, 102),
            FIELD(log_gomiLaneCnt, 103), FIELD(log_gomiBackCnt, 104), FIELD(log_shariRewardCnt, 105),
            FIELD(log_feverTopSpeedOver, 1), FIELD(log_feverAtLaneFillCnt, 106), FIELD(log_rarePlateMergeCnt, 107),
            FIELD(log_mergeExtendCnt, 108), FIELD(log_mergeLengthMax, 109), FIELD(log_helpOpenCnt, 110),
            FIELD(log_loginCnt, 111), FIELD(log_playTimeTotal, 36000123.5), FIELD(log_activeTimeRenzokuMax, 98765),
            FIELD(log_oiWasabiCnt, 112), FIELD(log_wasabiCnt, 113), FIELD(log_kiwamiSceneInCnt, 114),
            FIELD(log_settingGomibakoCnt, 115), FIELD(log_settingHaikeiCnt, 116), FIELD(log_tairyousaiCnt, 117),
            FIELD(tanniInitPopDispFlg, 1), FIELD(gachaInitPopDispFlg, 1), FIELD(feverInitPopDispFlg, 1),
            FIELD(titlePutWasabiX, 120), FIELD(titlePutWasabiY, -35), FIELD(titlePutGariX, 240),
            FIELD(titlePutGariY, 310), FIELD(rarePlateMoneyKioku, 2560.5), FIELD(ohitsuNum, 998),
            FIELD(tairyouNokoriCnt, 20), FIELD(tairyouNetaNo, 36)};
}
#undef FIELD

// Fills a new vector with first, first + 1 and so on. A swapped, shifted or cut element then shows
// up in the comparison, which equal elements would hide.
template <class V>
std::shared_ptr<V> iota(size_t n, typename V::value_type first)
{
    auto v = std::make_shared<V>(n);
    for (size_t i = 0; i < n; ++i)
        (*v)[i] = first + static_cast<typename V::value_type>(i);
    return v;
}
} // namespace

using GameStateStore = GameStateFixture;

// A first start must leave a complete store on disk without any call to save.
TEST_F(GameStateStore, FirstStartWritesTheFirstRunFlagAndEveryKeyWithItsDefault)
{
    StatesManager& m = start();
    auto rows = gameRows();
    EXPECT_EQ(rows.size(), 92u) << "91 keys of the record and initFlg";
    EXPECT_NE(std::find(rows.begin(), rows.end(), "initFlg=1:P"), rows.end());
    // A vector is stored as its elements, each followed by a line end, with a type mark after the
    // last.
    std::string lane;
    for (int i = 0; i < 18; ++i)
        lane += "-1\n";
    EXPECT_NE(std::find(rows.begin(), rows.end(), "sushisAtLane=" + lane + ":VI"), rows.end());
    EXPECT_EQ(m.netaChusenMin(), 1);
    EXPECT_EQ(m.netaChusenMax(), 1);
    EXPECT_EQ(m.states().rank(), 1);
    EXPECT_EQ((*m.states().sushisAtBase)[1], 0);

    m.saveQuiz();
    // The quiz adds its five fields and one more row, and only when saveQuiz is called: 92 + 6 =
    // 98.
    EXPECT_EQ(gameRows().size(), 98u);
}

// Round trip of the whole record. Scalars are set from the list, vectors are replaced by new ones,
// and both save calls run before the restart, since save does not cover the quiz.
TEST_F(GameStateStore, SaveAndLoadGiveBackEveryField)
{
    start();
    const double now = clock.epochMs();
    auto fields = scalarFields(now);
    for (auto& f : fields)
        f.set(st(), f.value);
    st().sushisAtLane = iota<VecI>(18, 1);
    // Only 0 and 1 are used because loading turns unknown plate types into ordinary ones.
    st().platesAtLane = std::make_shared<VecI>(VecI{0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1});
    st().platesRarePutTimeAtLane = iota<VecN>(18, now - 100000.5);
    st().sushisAtBase = std::make_shared<VecI>(VecI{0, 5, 7, -1, 3, 0, 52, -1, 9, 9, 1, 2, 3, 4, 5, 6, 7, 8});
    st().plateStocks = std::make_shared<VecI>(VecI{0, 1, 1, 0});
    st().plateStocksNokoriTime = std::make_shared<VecN>(VecN{0, 1200000.25, 300, 0});
    st().ticketsNum = std::make_shared<VecI>(VecI{4, 5, 6});
    st().tanniDispFlgs = iota<VecI>(130, 0);
    st().achievementReleaseFlgs = iota<VecI>(87, 0);
    st().achievementCheckDetailFlgs = iota<VecI>(87, 1);
    st().achievementNoticeFlgs = iota<VecI>(87, 2);
    st().titlePutSushiNo = iota<VecI>(30, 1);
    st().titlePutSushiPosX = iota<VecI>(30, -15);
    st().titlePutSushiPosY = iota<VecI>(30, 400);
    st().darkmatterSushiNo = iota<VecI>(10, 200);
    // One counter for each sushi number from 0 to 252, hence 253 elements.
    st().log_sushiDelCnt = iota<VecI>(253, 7);
    st().qLv(4);
    st().qLvClearFlgs = std::make_shared<VecI>(VecI{1, 1, 0, 1, 0, 0});
    st().qCounter = iota<VecI>(6, 3);
    st().qCorrectCounter = iota<VecI>(6, 1);
    st().qLvReleaseDisplayedFlgs = std::make_shared<VecI>(VecI{1, 0, 1, 0, 1, 0});
    manager->save();
    manager->saveQuiz();
    // A copy is needed because restartGame destroys the manager, and the state that st() refers to
    // goes with it.
    const States saved = st();

    clock.advance(5000);
    restartGame();
    manager->loadQuiz();
    for (auto& f : fields)
        EXPECT_EQ(f.get(st()), f.get(saved)) << f.key;
    // The saved times all lie in the past, so loading them must not raise this mark.
    EXPECT_EQ(st().imTimetraveler(), 0u);
    EXPECT_EQ(*st().sushisAtLane, *saved.sushisAtLane);
    EXPECT_EQ(*st().platesAtLane, *saved.platesAtLane);
    EXPECT_EQ(*st().platesRarePutTimeAtLane, *saved.platesRarePutTimeAtLane);
    EXPECT_EQ(*st().sushisAtBase, *saved.sushisAtBase);
    EXPECT_EQ(*st().plateStocks, *saved.plateStocks);
    EXPECT_EQ(*st().plateStocksNokoriTime, *saved.plateStocksNokoriTime);
    EXPECT_EQ(*st().ticketsNum, *saved.ticketsNum);
    EXPECT_EQ(*st().tanniDispFlgs, *saved.tanniDispFlgs);
    EXPECT_EQ(*st().achievementReleaseFlgs, *saved.achievementReleaseFlgs);
    EXPECT_EQ(*st().achievementCheckDetailFlgs, *saved.achievementCheckDetailFlgs);
    EXPECT_EQ(*st().achievementNoticeFlgs, *saved.achievementNoticeFlgs);
    EXPECT_EQ(*st().titlePutSushiNo, *saved.titlePutSushiNo);
    EXPECT_EQ(*st().titlePutSushiPosX, *saved.titlePutSushiPosX);
    EXPECT_EQ(*st().titlePutSushiPosY, *saved.titlePutSushiPosY);
    EXPECT_EQ(*st().darkmatterSushiNo, *saved.darkmatterSushiNo);
    EXPECT_EQ(*st().log_sushiDelCnt, *saved.log_sushiDelCnt);
    EXPECT_EQ(st().qLv(), 4u);
    EXPECT_EQ(*st().qLvClearFlgs, *saved.qLvClearFlgs);
    EXPECT_EQ(*st().qCounter, *saved.qCounter);
    EXPECT_EQ(*st().qCorrectCounter, *saved.qCorrectCounter);
    EXPECT_EQ(*st().qLvReleaseDisplayedFlgs, *saved.qLvReleaseDisplayedFlgs);
    // Loading also sets the draw range from the newest topping: 37 - 9 = 28 up to 37.
    EXPECT_EQ(manager->netaChusenMin(), 28);
    EXPECT_EQ(manager->netaChusenMax(), 37);
}

// The loaded record and the store must hold the same vector object, not equal copies. Code that
// changes an element in place relies on this, because the once-per-second save then writes the
// change to disk without a call to save.
TEST_F(GameStateStore, LoadedVectorsAreTheStoresOwn)
{
    start();
    restartGame();
    EXPECT_EQ(st().sushisAtBase.get(), gameStore().data["sushisAtBase"].get<VecI>().get());
    EXPECT_EQ(st().platesRarePutTimeAtLane.get(), gameStore().data["platesRarePutTimeAtLane"].get<VecN>().get());
    (*st().sushisAtBase)[3] = 7;
    manager->saveAndUpdatePerSecond();
    restartGame();
    EXPECT_EQ((*st().sushisAtBase)[3], 7) << "a change in place reaches the disk with any flush";
}

// The opposite case: assigning a new vector leaves the store with the old one, and a changed
// scalar stays in the record. The once-per-second save loses both, so cell 5 is back at -1 and the
// money at 0; save hands them to the store first.
TEST_F(GameStateStore, ReplacedVectorAndScalarsReachTheStoreOnlyThroughSave)
{
    start();
    st().money(500);
    st().sushisAtBase = std::make_shared<VecI>(18, 4);
    manager->saveAndUpdatePerSecond();
    restartGame();
    EXPECT_EQ(st().money(), 0);
    EXPECT_EQ((*st().sushisAtBase)[5], -1);
    st().money(500);
    st().sushisAtBase = std::make_shared<VecI>(18, 4);
    manager->save();
    restartGame();
    EXPECT_EQ(st().money(), 500);
    EXPECT_EQ((*st().sushisAtBase)[5], 4);
}

// Each call adds a flat 1000 ms: 61 calls make 61000, although the clock moved by only 250. The
// leaving time and the longest session do follow the timer.
TEST_F(GameStateStore, OncePerSecondSaveCountsPlayTimeWhateverTheRealTime)
{
    start();
    for (int i = 0; i < 60; ++i)
        manager->saveAndUpdatePerSecond();
    clock.advance(250);
    manager->saveAndUpdatePerSecond();
    EXPECT_EQ(st().log_playTimeTotal(), 61000);
    EXPECT_EQ(st().lastLaneDeactiveTime(), kActivateTime + rt::getTimer());
    EXPECT_EQ(st().log_activeTimeRenzokuMax(), rt::getTimer());
    restartGame();
    EXPECT_EQ(st().log_playTimeTotal(), 61000);
}

// 30 days are 2592000000 ms, more than the 2147483647 a signed 32-bit number holds. A timer cut to
// that width would turn negative and put the leaving time before the start of the run.
TEST_F(GameStateStore, AGameLeftRunningForWeeksKeepsItsClockGoingForward)
{
    start();
    const double weeks = 30.0 * 24 * 3600 * 1000;
    clock.advance(weeks);
    // The fixture had already moved the clock one second on, so the running time is a little above
    // the 30 days.
    const double running = clock.monotonicMs();
    ASSERT_GT(running, weeks);
    manager->saveAndUpdatePerSecond();
    EXPECT_EQ(st().lastLaneDeactiveTime(), kActivateTime + running);
    restartGame();
    EXPECT_EQ(st().lastLaneDeactiveTime(), kActivateTime + running);
}

struct GuardCase {
    const char* key;
    double offset; // stored value minus the device clock at load
    bool taken;
    bool timetraveler;
};

class GameStateTimeGuard : public GameStateFixture, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(GameStateTimeGuard, StoredTimesAreTakenOnlyWhenBeforeNow)
{
    const GuardCase& c = GetParam();
    start();
    // The clock moves on by the same 1000 ms before the restart, so builtAt is exactly the time at
    // which the record is loaded and an offset of 0 means "now".
    const double builtAt = clock.epochMs() + 1000;
    gameStore().data[c.key] = builtAt + c.offset;
    gameStore().flush();
    clock.advance(1000);
    restartGame();
    // A new record made at the same clock reading supplies the default expected for a refused
    // time. For lastFeverTime that default is 0.
    const States fresh(*pro);
    double loaded = 0;
    double fallback = 0;
    if (std::string(c.key) == "lastShariPutTime") {
        loaded = st().lastShariPutTime();
        fallback = fresh.lastShariPutTime();
    } else if (std::string(c.key) == "lastLaneDeactiveTime") {
        loaded = st().lastLaneDeactiveTime();
        fallback = fresh.lastLaneDeactiveTime();
    } else {
        loaded = st().lastFeverTime();
    }
    EXPECT_EQ(loaded, c.taken ? builtAt + c.offset : fallback);
    EXPECT_EQ(st().imTimetraveler(), c.timetraveler ? 1u : 0u);
}

// A stored time must be strictly before the clock: -1 ms is taken, 0 is not. Only a refused
// lastShariPutTime raises the time traveller mark; a refused lastFeverTime just falls back.
INSTANTIATE_TEST_SUITE_P(Keys, GameStateTimeGuard,
                         ::testing::Values(GuardCase{"lastFeverTime", 3600000, false, false},
                                           GuardCase{"lastFeverTime", -1, true, false},
                                           GuardCase{"lastFeverTime", 0, false, false},
                                           GuardCase{"lastLaneDeactiveTime", 86400000, false, false},
                                           GuardCase{"lastShariPutTime", 0, false, true},
                                           GuardCase{"lastShariPutTime", -1, true, false}));

TEST_F(GameStateStore, TimeTravellerMarkLastsOneRun)
{
    start();
    gameStore().data["lastShariPutTime"] = clock.epochMs() + 60000;
    gameStore().flush();
    restartGame();
    EXPECT_EQ(st().imTimetraveler(), 1u);
    manager->save();
    // A time equal to the clock counts as not yet past, so the clock moves 1 ms before the reload
    // to keep the newly saved times acceptable.
    clock.advance(1);
    restartGame();
    EXPECT_EQ(st().imTimetraveler(), 0u);
}

// Vectors that are too short keep their elements and gain zeros up to the full length, and keys
// without a value get a default. Progress from a smaller store thus survives, and code may index
// up to the full length.
TEST_F(GameStateStore, OlderStoresAreLengthenedAndFilledIn)
{
    start();
    auto& d = gameStore().data;
    d["log_sushiDelCnt"] = std::make_shared<VecI>(97, 3);
    d["darkmatterSushiNo"] = std::make_shared<VecI>(5, 40);
    d["achievementNoticeFlgs"] = std::make_shared<VecI>(60, 1);
    d["newestNetaNo"] = 37;
    for (const char* key : {"suiteiEndNetaNo", "titlePutSushiNo", "plateStocksNokoriTime", "rarePlateMoneyKioku",
                            "ohitsuNum"})
        d[key] = SaveValue::null();
    gameStore().flush();
    restartGame();
    ASSERT_EQ(st().log_sushiDelCnt->size(), 253u);
    EXPECT_EQ((*st().log_sushiDelCnt)[96], 3);
    EXPECT_EQ((*st().log_sushiDelCnt)[97], 0);
    EXPECT_EQ((*st().log_sushiDelCnt)[252], 0);
    EXPECT_EQ(*st().darkmatterSushiNo, (VecI{40, 40, 40, 40, 40, 0, 0, 0, 0, 0}));
    ASSERT_EQ(st().achievementNoticeFlgs->size(), 87u);
    EXPECT_EQ((*st().achievementNoticeFlgs)[59], 1);
    EXPECT_EQ((*st().achievementNoticeFlgs)[60], 0);
    // Without a value of its own this field starts from the newest topping, 37 here.
    EXPECT_EQ(st().suiteiEndNetaNo(), 37);
    EXPECT_EQ(*st().titlePutSushiNo, VecI(30, -1));
    EXPECT_EQ(*st().plateStocksNokoriTime, VecN(4, 0));
    EXPECT_EQ(st().ohitsuNum(), 0);
    // The filled-in vector must also be put in the store, or later changes in place would never be
    // written.
    EXPECT_EQ(st().titlePutSushiNo.get(), gameStore().data["titlePutSushiNo"].get<VecI>().get());

    // -1 is a value like any other here: once saved it must come back as it is and not be filled
    // in from the newest topping again.
    st().suiteiEndNetaNo(-1);
    manager->save();
    restartGame();
    EXPECT_EQ(st().suiteiEndNetaNo(), -1);
}

// One case of the lost sushi repair: the mode and newest sushi to save, how to arrange lane and
// board before the save, and what the record must look like after the reload.
struct RepairCase {
    const char* name;
    uint32_t mode;
    int32_t newest;
    std::function<void(States&)> arrange;
    std::function<void(const States&)> expect;
    // GoogleTest finds this by argument-dependent lookup and prints the name; otherwise it would
    // dump the bytes of the struct.
    friend void PrintTo(const RepairCase& c, std::ostream* os) { *os << c.name; }
};

class GameStateLostSushi : public GameStateFixture, public ::testing::WithParamInterface<RepairCase> {};

// The repair happens while loading, so the arranged state has to be saved and the game restarted
// before anything can be checked.
TEST_P(GameStateLostSushi, NewestSushiFoundNowhereGoesBackOnTheLane)
{
    const RepairCase& c = GetParam();
    start();
    st().gameMode(c.mode);
    st().newestSushiNo(c.newest);
    c.arrange(st());
    manager->save();
    restartGame();
    c.expect(st());
}

// For cases that arrange nothing on the lane: 18 times -1 means that nothing was put back.
const auto untouchedLane = [](const States& s) { EXPECT_EQ(*s.sushisAtLane, VecI(18, -1)); };

// The newest sushi is put back only if it is nowhere on the lane, the board or the stock plate.
// All 18 board cells are searched, even those the rank has not opened, such as cell 17. Nothing is
// put back for sushi 1, in mode 2, or once the mode's highest level is reached, 96 in mode 0 and
// 252 in mode 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameStateLostSushi,
    ::testing::Values(
        RepairCase{"EmptyLaneGetsItOnAnOrdinaryPlate", 0, 40, [](States&) {},
                   [](const States& s) {
                       EXPECT_EQ((*s.sushisAtLane)[0], 40);
                       EXPECT_EQ((*s.platesAtLane)[0], 0);
                   }},
        RepairCase{"FirstEmptySlotIsUsedBeforeSlotZero", 0, 40,
                   [](States& s) { fillLane(s, {5, 6, 7}); },
                   [](const States& s) {
                       EXPECT_EQ((*s.sushisAtLane)[0], 5);
                       EXPECT_EQ((*s.sushisAtLane)[3], 40);
                       EXPECT_EQ((*s.platesAtLane)[3], 0);
                   }},
        RepairCase{"FullLaneLosesSlotZeroKeepingItsPlate", 1, 40,
                   [](States& s) {
                       fillLane(s, VecI(18, 5));
                       (*s.platesAtLane)[0] = 1;
                       (*s.platesRarePutTimeAtLane)[0] = 1234;
                   },
                   [](const States& s) {
                       // With no empty slot, the sushi in slot 0 is given up for the newest one,
                       // while the rare plate under it and its put time stay. In an empty slot the
                       // sushi gets an ordinary plate instead.
                       EXPECT_EQ((*s.sushisAtLane)[0], 40);
                       EXPECT_EQ((*s.platesAtLane)[0], 1);
                       EXPECT_EQ((*s.platesRarePutTimeAtLane)[0], 1234);
                       EXPECT_EQ((*s.sushisAtLane)[1], 5);
                   }},
        RepairCase{"OnTheStockPlateIsFound", 0, 40, [](States& s) { s.stockOnSushiNo(40); }, untouchedLane},
        RepairCase{"OnABoardCellOutOfUseIsFound", 0, 40, [](States& s) { (*s.sushisAtBase)[17] = 40; }, untouchedLane},
        RepairCase{"NormalModeCap", 0, 96, [](States&) {}, untouchedLane},
        RepairCase{"KiwamiModeCap", 1, 252, [](States&) {}, untouchedLane},
        RepairCase{"FirstSushi", 0, 1, [](States&) {}, untouchedLane},
        RepairCase{"UniverseMode", 2, 40, [](States&) {}, untouchedLane}),
    [](const auto& info) { return std::string(info.param.name); });

// Writes broken vectors and numbers beside two sound values, then checks that each broken one is
// repaired by itself while the money and the counter come through unchanged.
TEST_F(GameStateStore, DamagedVectorsAreBroughtToTheirLengthsAndRanges)
{
    start();
    st().money(777);
    st().log_putNetaCnt(55);
    manager->save();
    auto& d = gameStore().data;
    // On the lane a sushi number must be 1 to 252, so 300, 0 and -9 all become empty slots, and
    // the missing 13 slots are added as -1.
    d["sushisAtLane"] = std::make_shared<VecI>(VecI{300, 5, 0, 7, -9});
    d["platesAtLane"] = std::make_shared<VecI>(VecI{0, 9, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    d["platesRarePutTimeAtLane"] = std::string("garbage");
    // Right key, wrong element type: this is a vector of double where int is expected, so none of
    // it is used and the board gets a new game's contents, two rice cells and the rest empty.
    d["sushisAtBase"] = std::make_shared<VecN>(VecN{1, 2, 3});
    d["plateStocks"] = std::make_shared<VecI>(VecI{9, -3, 1, 0});
    // 0 and 252 are the ends of the accepted range and stay; 999 and 253 become -1.
    d["darkmatterSushiNo"] = std::make_shared<VecI>(VecI{999, -1, 0, 252, 253, 7, 7, 7, 7, 7});
    d["ticketsNum"] = std::make_shared<VecI>(VecI{1});
    d["achievementReleaseFlgs"] = std::make_shared<VecI>(200, 0);
    d["newestSushiNo"] = 1000;
    d["newestNetaNo"] = -4;
    d["stockOnSushiNo"] = 4000;
    d["settingHaikeiNo"] = 9;
    gameStore().flush();
    restartGame();

    EXPECT_EQ(*st().sushisAtLane, (VecI{-1, 5, -1, 7, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ((*st().platesAtLane)[0], -1) << "a slot emptied by the repair has no plate";
    EXPECT_EQ((*st().platesAtLane)[1], 0) << "a plate type that does not exist becomes ordinary";
    EXPECT_EQ((*st().platesAtLane)[3], 0) << "a sushi never stands without a plate";
    EXPECT_EQ(st().platesAtLane->size(), 18u);
    EXPECT_EQ(*st().platesRarePutTimeAtLane, VecN(18, 0));
    EXPECT_EQ(*st().sushisAtBase, (VecI{0, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(*st().plateStocks, (VecI{0, 0, 1, 0}));
    EXPECT_EQ(*st().darkmatterSushiNo, (VecI{-1, -1, 0, 252, -1, 7, 7, 7, 7, 7}));
    EXPECT_EQ(*st().ticketsNum, (VecI{1, 0, 0}));
    EXPECT_EQ(st().achievementReleaseFlgs->size(), 200u) << "flag vectors are only lengthened";
    // 1000 is cut to the highest level. The repair of a lost sushi does not act at that level,
    // which is why slot 0 above stays empty.
    EXPECT_EQ(st().newestSushiNo(), 252);
    EXPECT_EQ(st().newestNetaNo(), 1);
    EXPECT_EQ(st().stockOnSushiNo(), -1);
    EXPECT_EQ(st().settingHaikeiNo(), 9) << "the background setting is read by rules of its own";
    EXPECT_EQ(st().money(), 777);
    EXPECT_EQ(st().log_putNetaCnt(), 55u);

    // This call only flushes the store. The repaired lengths therefore survive the restart only if
    // the repair put its vectors into the store as well.
    manager->saveAndUpdatePerSecond();
    restartGame();
    EXPECT_EQ(st().sushisAtLane->size(), 18u) << "the repaired vectors are the store's and reach the disk";
    EXPECT_EQ(st().sushisAtBase.get(), gameStore().data["sushisAtBase"].get<VecI>().get());
}

TEST_F(GameStateStore, MoneyThatDoesNotReadAsANumberStartsFromNothing)
{
    start();
    // Covers text, NaN and a negative amount. NaN is the stubborn one: NaN + 40 is still NaN, so
    // without the reset no later income would ever count.
    for (const SaveValue& damaged : {SaveValue(std::string("abc")), SaveValue(std::nan("")), SaveValue(-5.0)}) {
        gameStore().data["money"] = damaged;
        gameStore().flush();
        restartGame();
        EXPECT_EQ(st().money(), 0);
        st().money(st().money() + 40);
        manager->save();
        restartGame();
        EXPECT_EQ(st().money(), 40) << "income counts again";
    }
}

// A run with an empty achievement table must not shorten the flags to its own count of 0. The
// middle run saves with that table, and the last one, with the full table back, must still find
// flag 80 set.
TEST_F(GameStateStore, DamagedAchievementTableCostsNoFlags)
{
    start();
    (*st().achievementReleaseFlgs)[80] = 1;
    manager->save();
    // The manager goes first, since it was built on the Pro that is moved away next. That Pro is
    // kept for the last run.
    manager.reset();
    auto full = std::move(pro);
    pro = std::make_unique<Pro>([](const std::string& n) { return n == "AchievementTable" ? std::string() : Pro::readClipTable(n); });
    pro->_start();
    restartGame();
    manager->save();
    manager.reset();
    pro = std::move(full);
    restartGame();
    EXPECT_TRUE(manager->isReleasedAchievement(80));
}

TEST_F(GameStateStore, QuizProgressLoadsOnlyOnceSaved)
{
    start();
    gameStore().data["qLv"] = 3;
    gameStore().data["qCounter"] = std::make_shared<VecI>(6, 9);
    // The values above were put in the store without saveQuiz, so they do not count as saved
    // progress and the record keeps its zeros.
    manager->loadQuiz();
    EXPECT_EQ(st().qLv(), 0u);
    EXPECT_EQ(*st().qCounter, VecI(6, 0));

    st().qLv(5);
    (*st().qCorrectCounter)[2] = 4;
    manager->saveQuiz();
    // The unreadable value is skipped on its own, so the level and the correct answers beside it
    // still load, and the flag vector that is too short is filled up with zeros to 6.
    gameStore().data["qCounter"] = std::string("not a vector");
    gameStore().data["qLvClearFlgs"] = std::make_shared<VecI>(VecI{1, 1});
    gameStore().flush();
    restartGame();
    manager->loadQuiz();
    EXPECT_EQ(st().qLv(), 5u);
    EXPECT_EQ(*st().qCounter, VecI(6, 0)) << "a value that is no vector of int leaves the record's";
    EXPECT_EQ((*st().qCorrectCounter)[2], 4);
    EXPECT_EQ(*st().qLvClearFlgs, (VecI{1, 1, 0, 0, 0, 0}));
}

TEST_F(GameStateStore, FillQueriesAtTheEdges)
{
    StatesManager& m = start();
    fillLane(st(), VecI(18, 3));
    EXPECT_TRUE(m.isLaneFill());
    (*st().sushisAtLane)[9] = -1;
    EXPECT_FALSE(m.isLaneFill());

    st().rank(1);
    // The checks below depend on rank 1 having 4 cells in the shipped table; with another count
    // they would test the wrong cells.
    ASSERT_EQ(pro->getRankShariNo(1), 4);
    *st().sushisAtBase = VecI(18, -1);
    (*st().sushisAtBase)[0] = 0;
    (*st().sushisAtBase)[1] = 5;
    EXPECT_FALSE(m.isBaseFill());
    (*st().sushisAtBase)[2] = 0;
    (*st().sushisAtBase)[3] = 3;
    // Cells 0 to 3 now hold 0, 5, 0 and 3, which is full: rice, stored as 0, takes up a cell as a
    // sushi does. Cells 4 to 17 are still -1 but not in use at this rank, so they are not counted.
    EXPECT_TRUE(m.isBaseFill());

    (*st().achievementReleaseFlgs)[0] = 1;
    EXPECT_TRUE(m.isReleasedAchievement(0));
    // Indexes outside the 87 flags answer false instead of reading beyond the vector. Releasing
    // achievement 0 leaves its notice flag alone, as the two are kept in separate vectors.
    EXPECT_FALSE(m.isReleasedAchievement(-1));
    EXPECT_FALSE(m.isReleasedAchievement(87));
    EXPECT_FALSE(m.isNoticedAchievement(0));
    EXPECT_FALSE(m.isCheckedDetailAchievement(1000));
}
