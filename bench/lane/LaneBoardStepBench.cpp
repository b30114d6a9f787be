/*
 * Measures what one frame of the lane and the board costs while the lane is in fever, a swipe
 * keeps turning it and merges run on the board. Setup builds the game over a temporary save and a
 * virtual clock, with BenchScene standing in for the scene that Lane and Base call back into. It
 * then runs 300 frames to settle before anything is timed. In the benchmark loop the merges and
 * the pointer are prepared first, the two play_loop() calls are timed by hand, and the clock moves
 * on afterwards. The sorted frame times give the median and the 95th percentile.
 */
#include "BenchSaveFolder.h"
#include "lane/Base.h"
#include "lane/IGameScene.h"
#include "lane/Lane.h"
#include "lane/RotateManager.h"
#include "lane/pieces/DragContainer.h"
#include "lane/pieces/MC_SUSHI.h"
#include "lane/pieces/MergeMC.h"
#include "lane/pieces/PieceArt.h"
#include "lane/pieces/PieceLibrary.h"
#include "platform/Clock.h"
#include "platform/symbols/SymbolLibrary.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/Stage.h"
#include "save/MySqlLite.h"
#include "save/SaveConfig.h"
#include "shell/BitmapDataMaster.h"
#include "shell/MCFactory.h"
#include "state/Pro.h"
#include "state/StatesManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>
#include <cmath>
#include <memory>
#include <numbers>

namespace {

// Names both the save folder's content and the first store opened in Setup, so the two have to
// stay the same.
const char* PREFIX = "nabelune";

// The scene's side reduced to what the lane and board ask for during a fever.
class BenchScene final : public IGameScene {
public:
    BenchScene(StatesManager& stm, MCFactory& f) : stm_(stm), f_(f)
    {
        // owner_ owns the container and dc_ only points at it, so the pointer holds for as long as
        // the scene lives.
        dc_ = &owner_.addChild(std::make_unique<DragContainer>(owner_, &stm));
    }
    StatesManager& stm() override { return stm_; }
    MCFactory& mcFactory() override { return f_; }
    MyClickManager* myClickManager() override { return nullptr; }
    void addMoney(double) override {}
    void addExp(int32_t) override {}
    bool addFeverPoint(double p) override
    {
        points += p;
        return true;
    }
    void checkSushiReleaseToDisp(int32_t) override {}
    void dispMergeCombo(double, double, int32_t) override {}
    void startCoinEffect() override {}
    void displayIncome(double) override {}
    void displayBairitsu(int32_t) override {}
    void displayFeverBairitsu(int32_t) override {}
    void startFeverCapture() override {}
    void startExpGetEffect(rt::DisplayObject&) override {}
    void updateProduceBoard(double) override {}
    void updateTuto() override {}
    bool dragLane_start(int32_t, int32_t, int32_t, double, double) override { return false; }
    DragContainer& dragContainer() override { return *dc_; }
    bool isDragOnGomibako() override { return false; }
    bool isDragOnPlateStock() override { return false; }
    rt::Point pointerPosition() override { return pointer; }
    bool dragBase_start(int32_t, int32_t) override { return false; }
    bool canMouseEvent() override { return true; }
    void bounceNetaBtn() override {}
    bool displayNeta(MC_SUSHI_Container&, int32_t) override { return true; }
    void openShariRewardPop() override {}
    void openOhitsuUsePop() override {}

    // Starts at the same spot as pointerAt(0), on the circle that swipe() moves it round.
    rt::Point pointer{250, 0};
    double points = 0;

private:
    rt::Sprite owner_;
    StatesManager& stm_;
    MCFactory& f_;
    DragContainer* dc_;
};

// A save in a temporary folder, the real tables, a full lane in fever and a full board.
struct Setup {
    // Declared first, so it is destroyed last, after the destructor has shut the stores that live
    // in the folder.
    bench::BenchSaveFolder folder{"nl_lane_bench", PREFIX};
    rt::VirtualClock clock;
    std::unique_ptr<rt::Stage> stage;
    std::unique_ptr<Pro> pro;
    std::unique_ptr<StatesManager> stm;
    std::unique_ptr<BitmapDataMaster> bitmaps;
    std::unique_ptr<MCFactory> factory;
    std::unique_ptr<BenchScene> scene;
    std::unique_ptr<Lane> lane;
    std::unique_ptr<Base> base;
    double angle = 0;

    Setup()
    {
        // Installed before anything else is built, so that no part made below starts on real time.
        rt::setClock(&clock);
        stage = std::make_unique<rt::Stage>();
        pro = std::make_unique<Pro>();
        pro->_start();
        MySqlLite::getLocal(PREFIX);
        // The manager keeps working with Pro and the store, so both have to be ready before it is
        // made.
        stm = std::make_unique<StatesManager>(*pro, MySqlLite::getLocal(StatesManager::STORE_NAME));
        stm->_init();
        States& st = stm->states();
        st.tutoCount(127);
        st.rank(60);
        // Fills all 18 places of each array: the lane alternates 1, 2, 1, 2, while the board gets
        // 10 to 27, a different number in every cell.
        for (size_t i = 0; i < 18; ++i) {
            (*st.sushisAtLane)[i] = 1 + static_cast<int32_t>(i % 2);
            (*st.platesAtLane)[i] = 0;
            (*st.sushisAtBase)[i] = 10 + static_cast<int32_t>(i);
        }
        PieceArt::registerAll(rt::SymbolLibrary::instance(), *pro);
        PieceLibrary::registerWithShell();
        bitmaps = std::make_unique<BitmapDataMaster>(*pro);
        factory = std::make_unique<MCFactory>(pro.get(), bitmaps.get());
        // The scene holds references to the manager and the factory, so it comes after them and
        // has to go before them.
        scene = std::make_unique<BenchScene>(*stm, *factory);
        lane = std::make_unique<Lane>();
        lane->_init(*scene);
        base = std::make_unique<Base>(*stm);
        base->_init(*scene);
        base->updatePosition();
        lane->mode = Lane::MODE_FEVER;
        lane->updateMode();
        // The press lands at 0 degrees, where angle also starts, so the first frame's swipe is a
        // plain move from 0 to 40 degrees.
        scene->pointer = pointerAt(0);
        lane->mouseDown();
        // Runs 12.5 seconds of virtual time (300 / 24) with the swipe going, so the timed frames
        // start from a lane already turning. No merges are started here.
        for (int i = 0; i < 300; ++i)
            frame();
    }
    ~Setup()
    {
        // Takes things down in the reverse of the order they were built, since the later ones hold
        // references to the earlier ones. The stores are shut only once the manager is gone. The
        // clock is uninstalled at the end because it is a member of this object and the global
        // pointer would otherwise outlive it.
        base.reset();
        lane.reset();
        scene.reset();
        factory.reset();
        bitmaps.reset();
        stm.reset();
        MySqlLite::shutdown();
        stage.reset();
        rt::setClock(nullptr);
    }
    // Turns degrees into a point on a circle of radius 250 round the origin: 0 gives (250, 0) and
    // 90 gives (0, 250).
    static rt::Point pointerAt(double deg)
    {
        double r = deg * std::numbers::pi / 180;
        return {250 * std::cos(r), 250 * std::sin(r)};
    }
    // The swipe of the frame, then the step that is measured.
    void swipe()
    {
        // A step of 40 degrees comes full circle in nine frames; fmod takes 320 + 40 back to 0, so
        // the angle stays below 360.
        angle = std::fmod(angle + 40, 360.0);
        scene->pointer = pointerAt(angle);
    }
    void frame()
    {
        swipe();
        lane->play_loop();
        base->play_loop();
        // One frame at 24 a second, about 41.7 ms, whatever the real time spent.
        clock.advance(1000.0 / 24);
    }
    // Keeps five merges running on the board; values are reset before they reach the cap.
    void keepMerges()
    {
        // Counts the merges still active, then walks the cells from 0 and starts new ones until
        // five run. With three active it starts two. If too few cells hold a piece, the walk ends
        // at cell 18 with fewer than five.
        int running = 0;
        for (MergeMC* c : base->mergeMCs())
            running += c->isActive() ? 1 : 0;
        for (int32_t cell = 0; running < 5 && cell < 18; ++cell) {
            if (base->gridStats()[static_cast<size_t>(cell)] != Base::GRID_STAT_SUSHI)
                continue;
            // An 80 still goes up as it is; 81 or more drops back to 10 first, so the raise below
            // can go on for the whole run.
            if (base->gridSushiNo(cell) > 80)
                base->setGridSushiNo(cell, 10);
            base->lvupSushi(cell);
            base->selectMerge(cell);
            ++running;
        }
    }
};

// Each call builds its own Setup, outside the loop, so repetitions do not inherit each other's
// board and the building is not timed.
void BM_LaneAndBoardStep_FullFever(benchmark::State& state)
{
    Setup s;
    std::vector<double> times;
    times.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        // Both preparations come before t0, so starting merges and moving the pointer do not count
        // towards the frame.
        s.keepMerges();
        s.swipe();
        auto t0 = std::chrono::steady_clock::now();
        s.lane->play_loop();
        s.base->play_loop();
        auto t1 = std::chrono::steady_clock::now();
        s.clock.advance(1000.0 / 24);
        double dt = std::chrono::duration<double>(t1 - t0).count();
        times.push_back(dt);
        // Hands over the measured span as the iteration's time; without it UseManualTime() would
        // have nothing to report.
        state.SetIterationTime(dt);
    }
    // The once-a-second save of the dispenser lands in a few frames; the median frame is the
    // figure the target is set for.
    std::sort(times.begin(), times.end());
    // With 2000 sorted frames the median is entry 1000 and the 95th percentile entry 1900. The
    // empty check keeps the index valid when no frame ran.
    state.counters["frame_median_us"] = times.empty() ? 0 : times[times.size() / 2] * 1e6;
    state.counters["frame_p95_us"] = times.empty() ? 0 : times[times.size() * 95 / 100] * 1e6;
    // Read once after the last frame, these show the turning speed the run ended with, so two
    // results can be checked for having had the same load.
    state.counters["step_deg"] = s.lane->rotateManager->manualSpeed();
    state.counters["speed_lv"] = s.lane->rotateManager->manualSpeedLv();
}
// The fixed count gives every repetition the same 2000 frames, about 83 seconds of virtual time,
// and so the same stretch of play to compare.
BENCHMARK(BM_LaneAndBoardStep_FullFever)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

} // namespace
