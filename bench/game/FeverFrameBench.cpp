// A whole frame of the main game drawn as the window draws it, at the stage's own size and at
// the default window: the busiest normal frame (a full lane turning while five board merges run
// and their grain swarms fly) against a fever frame at over-rev, reached by swiping as a player
// does, with the lane's fire over it and a capture of the screen due. The fever frame may cost
// at most 1.5 ms more, at the median and at the 95th percentile.
#include "game/WindowedGame.h"
#include "lane/Lane.h"
#include "lane/RotateManager.h"
#include "lane/pieces/LaneFireEffect.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

using bench::FrameTimes;

void BM_FeverFrameAgainstBusiestNormalFrame(benchmark::State& state)
{
    int w = int(state.range(0)), h = int(state.range(1));
    for (auto _ : state) {
        bench::WindowedGame g(w, h, 77);
        GameScene& s = bench::BusyNormal::enter(g);
        FrameTimes normal = bench::BusyNormal::time(g, s, 120);

        // The finger circles the lane, 40 degrees a frame.
        double angle = 0;
        auto swipe = [&] {
            angle = std::fmod(angle + 40, 360.0);
            double r = angle * std::numbers::pi / 180;
            g.stage->queuePointer(rt::Stage::PointerAction::Move, 320 + 250 * std::cos(r), 410 + 250 * std::sin(r));
        };
        s.startFever();
        g.stage->queuePointer(rt::Stage::PointerAction::Down, 570, 410);
        RotateManager& rm = *s.lane->rotateManager;
        for (int i = 0; i < 150 && !(s.feverStat() == GameScene::FEVER_STAT_MAIN && rm.stat_topSpeedOver()); ++i) {
            swipe();
            g.frame();
        }
        FrameTimes fever;
        int fire = 0;
        bool shot = false;
        for (int i = 0; i < 150 && s.feverStat() == GameScene::FEVER_STAT_MAIN; ++i) {
            swipe();
            fever.add(g.frame());
            fire += s.lane->fire_eff->visible ? 1 : 0;
            if (s.lane->fire_eff->visible && s.lane->fire_eff->alpha >= 1 && !shot) {
                g.shoot("fever_overrev_fire");
                shot = true;
            }
        }
        state.SetIterationTime(fever.median() / 1000);
        normal.report(state, "normal");
        fever.reportOver(state, "fever", normal);
        state.counters["over_rev"] = rm.stat_topSpeedOver() ? 1 : 0;
        state.counters["fever_frames"] = double(fever.ms.size());
        state.counters["fire_frames"] = fire;
    }
}
BENCHMARK(BM_FeverFrameAgainstBusiestNormalFrame)
    ->Apply(bench::atStageAndDefaultWindow);

} // namespace
