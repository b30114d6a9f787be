#pragma once
#include "PopupFixture.h"

#include "game/GameSceneFixture.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace poptest {

// The popups in the main game scene, the scene's registration, hooks and listeners at work.
struct ScenePopups : gametest::GameSceneFixture {
    void tapPart(GamePop& p, const std::string& path)
    {
        rt::DisplayObject* o = p.findPart(path);
        ASSERT_NE(o, nullptr) << path;
        rt::Rectangle r = o->getBounds(stage.get());
        tap({r.x + r.width / 2, r.y + r.height / 2});
    }
    void tapChild(rt::DisplayObject& o)
    {
        rt::Rectangle r = o.getBounds(stage.get());
        tap({r.x + r.width / 2, r.y + r.height / 2});
    }
    long gameStarts() const { return std::count(started.begin(), started.end(), "GameScene"); }
    // A player past the tutorial and the first introductions, who just answered the lane-sort offer.
    static void veteran(States& s)
    {
        s.lastLoginSortTime(Main::gameTime());
        s.tutoCount(GameScene::TUTO_COMPLETE);
        s.gachaInitPopDispFlg(1);
        s.feverInitPopDispFlg(1);
        s.tanniInitPopDispFlg(1);
        s.reviewYudoCnt(3);
    }
    // Unlocked and already announced.
    static void unlocked(States& s, std::initializer_list<int> nos)
    {
        for (int n : nos) {
            (*s.achievementReleaseFlgs)[static_cast<size_t>(n)] = 1;
            (*s.achievementNoticeFlgs)[static_cast<size_t>(n)] = 1;
        }
    }
    // What the popups hand the share sheet, from now on.
    RecordingShare share;
    void recordShares()
    {
        if (!main)
            boot();
        main->share = &share;
    }
};
} // namespace poptest
