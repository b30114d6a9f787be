#pragma once
#include "game/WindowedGame.h"
#include "title/EndRoll.h"
#include "title/EndSushi.h"
#include "title/KiwamiLane.h"
#include "title/KiwamiScene.h"
#include "lane/pieces/LaneRotateContainer.h"
#include "title/TitleScene.h"

namespace bench {

// The final mode before its first clear, as a player reaches it: the highest sushi on the lane
// with others, and the way through a real clear: the 252 carried onto the silver rice, the
// white-out, the end roll's log page and its roll.
struct FinalClear {
    static void prepare(States& s)
    {
        s.newDesignInitFlg(1);
        s.newestSushiNo(252);
        s.gameMode(1);
        s.kiwamiClearCnt(0);
        const int32_t sushi[] = {5, 6, 7, 252, 8, 40, 90, 120, 160, 200, 230, 251};
        for (size_t i = 0; i < 18; ++i) {
            bool on = i < std::size(sushi);
            (*s.sushisAtLane)[i] = on ? sushi[i] : -1;
            (*s.platesAtLane)[i] = on ? 0 : -1;
            (*s.platesRarePutTimeAtLane)[i] = 0;
        }
        for (size_t i = 0; i < 10; ++i)
            (*s.darkmatterSushiNo)[i] = -1;
    }
    // Carries the 252 onto the silver rice and runs until the end roll's log page waits for its
    // tap.
    static void clear(WindowedGame& g, KiwamiScene& k)
    {
        rt::Point from = k.lane->rotations[3]->localToGlobal({0, 0});
        rt::Point to = k.ginshari->localToGlobal({0, 0});
        g.carry(from, to);
        g.runUntil([&] { return k.endRoll->stat == EndRoll::STAT_LOG_OK; }, 400);
    }
    // The tap on the log page's arrow that starts the roll.
    static void startRoll(WindowedGame& g, KiwamiScene& k) { g.tap(WindowedGame::centreOf(k.endRoll->log_ok())); }
    static bool rolling(KiwamiScene& k) { return k.endRoll->stat == EndRoll::STAT_ROLLING; }
};

} // namespace bench
