#pragma once
#include "BenchSaveFolder.h"
#include "app/AppStartup.h"
#include "game/BenchConsent.h"
#include "game/GameScene.h"
#include "game/effects/MoneyEffLayer.h"
#include "game/effects/NetaEffLayer.h"
#include "lane/Base.h"
#include "lane/Lane.h"
#include "lane/pieces/MergeMC.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Graveyard.h"
#include "platform/Random.h"
#include "platform/Scheduler.h"
#include "platform/Stage.h"
#include "platform/sdl/WindowFrame.h"
#include "shell/BaseLoading.h"
#include "shell/Main.h"
#include "shell/SceneController.h"
#include "state/StatesManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bench {

// The thread's own processor time in milliseconds: it leaves out the time spent waiting for a
// core on a shared machine.
inline double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Frame times in milliseconds, and their quantiles.
struct FrameTimes {
    std::vector<double> ms;

    void add(double t) { ms.push_back(t); }
    double quantile(double q) const
    {
        if (ms.empty())
            return 0;
        std::vector<double> v = ms;
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
    }
    double median() const { return quantile(0.5); }
    double p95() const { return quantile(0.95); }
    double max() const { return quantile(1); }
    // `name`_median_ms, `name`_p95_ms (and `name`_max_ms with `withMax`) as counters.
    void report(benchmark::State& state, const std::string& name, bool withMax = false) const
    {
        state.counters[name + "_median_ms"] = median();
        state.counters[name + "_p95_ms"] = p95();
        if (withMax)
            state.counters[name + "_max_ms"] = max();
    }
    // As report, and by how much this run's frames exceed `normal`'s, at the median and the 95th
    // percentile: `name`_over_normal_median_ms and `name`_over_normal_p95_ms.
    void reportOver(benchmark::State& state, const std::string& name, const FrameTimes& normal) const
    {
        report(state, name);
        state.counters[name + "_over_normal_median_ms"] = median() - normal.median();
        state.counters[name + "_over_normal_p95_ms"] = p95() - normal.p95();
    }
};

// A moment timed once a repetition, three times, at the stage's own size and at the default
// window; each repetition reports its own frame times.
inline void atStageAndDefaultWindow(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"w", "h"})
        ->Args({640, 1120})
        ->Args({414, 921})
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(3);
}

// The whole application in a temporary data folder on a virtual clock, every frame drawn as the
// window draws it: the stage through its fit into a picture of width x height. A player who
// agreed to the consent popup on their first start.
class WindowedGame {
public:
    WindowedGame(int width, int height, uint64_t seed = 7) : random_(seed), width_(width), height_(height)
    {
        rt::setClock(&clock_);
        rt::setRandom(&random_);
        stage = std::make_unique<rt::Stage>();
        stage->presenter = [this](rt::Stage& s) {
            if (drawn_)
                picture_ = window_.draw(s, width_, height_);
        };
        main = &stage->addChild(std::make_unique<Main>());
        AppStartup::registerAll(*main);
    }
    ~WindowedGame()
    {
        stage.reset();
        rt::Graveyard::instance().flush();
        rt::Application::instance().resetState();
        rt::Scheduler::instance().clearAll();
        rt::setClock(nullptr);
        rt::setRandom(nullptr);
    }
    WindowedGame(const WindowedGame&) = delete;
    WindowedGame& operator=(const WindowedGame&) = delete;

    // Starts the application and runs it to the title, with the consent agreed to.
    void startToTitle()
    {
        AppStartup::start(*main);
        runUntil([this] { return settled(); });
        agreeToConsent(*stage, *main, [this](auto done) { runUntil(done); });
    }
    States& states() { return main->stm->states(); }
    // The scene has started and its curtain is gone.
    bool settled() const
    {
        SceneController& sc = *main->sceneController;
        return sc.isStarted() && !sc.switching() && !sc.loading().isShown();
    }
    template <class Scene>
    Scene* scene() const
    {
        return dynamic_cast<Scene*>(main->sceneController->currentSceneObject());
    }

    // One frame on the 24 fps clock; its processor time in milliseconds.
    double frame()
    {
        clock_.advance(1000.0 / 24);
        double t0 = threadCpuMs();
        stage->runFrame();
        return threadCpuMs() - t0;
    }
    // The same, for the frames a benchmark times: callgrind counts their instructions alone
    // when told to collect only in here.
    __attribute__((noinline)) double timedFrame() { return frame(); }
    template <class F>
    void runUntil(F done, int most = 600)
    {
        for (int i = 0; i < most && !done(); ++i)
            frame();
    }
    // Runs the frames of a switch to `cls` until its scene is up and its curtain gone, timing
    // each one.
    // `shots` names the shots of the change: a frame under the curtain, two as it goes, the end.
    FrameTimes switchTo(const SceneClass& cls, const std::string& shots = "", int most = 600)
    {
        main->sceneController->toScene(cls);
        return timeUntil([this] { return settled(); }, most, shots);
    }
    template <class F>
    FrameTimes timeUntil(F done, int most = 600, const std::string& shots = "")
    {
        FrameTimes t;
        for (int i = 0; i < most; ++i) {
            t.add(frame());
            if (!shots.empty() && (i == 10 || i == 13 || i == 15))
                shoot(shots + "_" + std::to_string(i));
            if (done())
                break;
        }
        if (!shots.empty())
            shoot(shots + "_end");
        return t;
    }
    // The finger, one frame each: down, moved, up (held for a frame more).
    void down(rt::Point p)
    {
        stage->queuePointer(rt::Stage::PointerAction::Down, p.x, p.y);
        frame();
    }
    void moveTo(rt::Point p)
    {
        stage->queuePointer(rt::Stage::PointerAction::Move, p.x, p.y);
        frame();
    }
    void up(rt::Point p)
    {
        stage->queuePointer(rt::Stage::PointerAction::Up, p.x, p.y);
        frame();
        frame();
    }
    void tap(rt::Point p)
    {
        down(p);
        up(p);
    }
    // A press at `from`, a drag in six steps until the held plate hangs over `to` (35 units
    // above the finger), a release.
    void carry(rt::Point from, rt::Point to)
    {
        down(from);
        frame();
        rt::Point finger{to.x, to.y + 35};
        for (int i = 1; i <= 6; ++i)
            moveTo({from.x + (finger.x - from.x) * i / 6, from.y + (finger.y - from.y) * i / 6});
        frame();
        up(finger);
    }
    // The centre of an object's drawing on the stage.
    static rt::Point centreOf(const rt::DisplayObject& o)
    {
        rt::Rectangle r = o.getBounds(o.root());
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // The last picture the window drew.
    const rt::BitmapData* picture() const { return picture_; }
    // Keeps the last picture as NAME_WxH.png in the folder NL_BENCH_SHOTS names, if it does.
    void shoot(const std::string& name) const
    {
        const char* dir = std::getenv("NL_BENCH_SHOTS");
        if (dir && *dir && picture_)
            picture_->savePNG(std::string(dir) + "/" + name + "_" + std::to_string(width_) + "x" +
                              std::to_string(height_) + ".png");
    }

    // Drawing can be left out (while a state is prepared, say); the next frame drawn is then
    // painted whole.
    void setDrawn(bool drawn) { drawn_ = drawn; }
    int width() const { return width_; }
    int height() const { return height_; }

    std::unique_ptr<rt::Stage> stage;
    Main* main = nullptr;
    rt::VirtualClock clock_;

private:
    BenchSaveFolder folder_{"nl_windowed_bench"};
    rt::SeededRandom random_;
    rt::WindowFrame window_;
    int width_, height_;
    bool drawn_ = true;
    const rt::BitmapData* picture_ = nullptr;
};

// The main game at its busiest normal state, in a WindowedGame: rank 60, a full lane turning at
// its own speed, a full board with five merges running and their grains flying, and the money
// and topping pop-ups all in flight.
class BusyNormal {
public:
    static void prepare(States& st, Main& main)
    {
        st.tutoCount(GameScene::TUTO_COMPLETE);
        st.rank(60);
        st.newestSushiNo(60);
        st.newestNetaNo(20);
        st.gachaInitPopDispFlg(1);
        st.feverInitPopDispFlg(1);
        st.tanniInitPopDispFlg(1);
        st.reviewYudoCnt(3);
        st.reviewedFlg(1);
        st.money(1e9);
        st.lastFeverTime(0);
        st.lastLoginSortTime(main.getGameTime());
        st.lastLaneDeactiveTime(main.getGameTime());
        st.log_dragFramesMax(100000000);
        for (auto& f : *st.tanniDispFlgs)
            f = 1;
        for (size_t i = 0; i < 18; ++i) {
            (*st.sushisAtLane)[i] = 20 + static_cast<int32_t>(i % 2);
            (*st.platesAtLane)[i] = 0;
            (*st.sushisAtBase)[i] = 10 + static_cast<int32_t>(i % 9);
        }
    }
    // Keeps every merge, pop-up and flight going, outside the timed frame.
    static void keepBusy(GameScene& scene)
    {
        Base& base = *scene.base;
        int running = 0;
        for (MergeMC* c : base.mergeMCs())
            running += c->isActive() ? 1 : 0;
        for (int32_t cell = 1; running < Base::MERGE_MC_NUM && cell < 18; ++cell) {
            if (base.gridStats()[static_cast<size_t>(cell)] != Base::GRID_STAT_SUSHI)
                continue;
            if (base.gridSushiNo(cell) > 80)
                base.setGridSushiNo(cell, 10);
            base.lvupSushi(cell);
            base.selectMerge(cell);
            ++running;
        }
        scene.moneyEffLayer->displayIncome(123456789);
        scene.moneyEffLayer->displayBairitsu(2);
        scene.netaEffLayer->displayNeta(*base.getSushi(17), 12);
    }
    // `frames` busy frames, timed, after `warm` untimed ones.
    static FrameTimes time(WindowedGame& g, GameScene& scene, int frames, int warm = 48)
    {
        for (int i = 0; i < warm; ++i) {
            keepBusy(scene);
            g.frame();
        }
        FrameTimes t;
        for (int i = 0; i < frames; ++i) {
            keepBusy(scene);
            t.add(g.timedFrame());
        }
        return t;
    }
    // A game brought through the title into the busy main game.
    static GameScene& enter(WindowedGame& g)
    {
        g.startToTitle();
        prepare(g.states(), *g.main);
        g.main->stm->save();
        g.switchTo(*g.main->scenes.game);
        return *g.scene<GameScene>();
    }
};

} // namespace bench
