#pragma once
#include "ads/VideoRewardFailPop.h"
#include "game/GameSceneFixture.h"
#include "popups/GamePop.h"
#include "popups/PopupAds.h"
#include "state/GameStateFixture.h"
#include "support/EndTest.h"

#include <functional>
#include <string>
#include <vector>

namespace gametest {

// The rewarded videos of the scene's offers, answered by the test: every video asked for is
// recorded with its callback, which the test calls with a result word when it likes.
class ScriptedAds : public PopupAds {
public:
    bool ready = true;
    std::vector<std::string> played;
    std::vector<ResultCallback> pending;

    bool isReadyRewardedAd() override { return ready; }
    void playRewardedAd(const std::string& adEventName, ResultCallback cb) override
    {
        played.push_back(adEventName);
        pending.push_back(std::move(cb));
    }
    void showRectan(const rt::DisplayObject&) override {}
    void closeRectan() override {}
    void showFooter() override {}
    // The oldest video still playing ends with `word`.
    void finish(const std::string& word)
    {
        if (pending.empty())
            return;
        ResultCallback cb = std::move(pending.front());
        pending.erase(pending.begin());
        cb(word);
    }
};

// The main game at rank 3 with its tutorial done and no introduction or idle-earnings popup due,
// two sushi on the lane (so it earns), the fever ready and the gacha machine out; the offers'
// videos go to ScriptedAds.
class BonusSceneFixture : public GameSceneFixture {
protected:
    void SetUp() override
    {
        GameSceneFixture::SetUp();
        PopupAds::use(&ads);
    }
    void TearDown() override
    {
        GameSceneFixture::TearDown();
        PopupAds::use(nullptr);
    }
    GameScene& calmGame(const std::function<void(States&)>& more = {})
    {
        return enterGame([&](States& s) {
            s.tutoCount(GameScene::TUTO_COMPLETE);
            s.rank(3);
            s.gachaInitPopDispFlg(1);
            s.feverInitPopDispFlg(1);
            s.tanniInitPopDispFlg(1);
            s.lastFeverTime(0);
            s.lastGachaRenTime(0);
            s.lastLaneDeactiveTime(main->getGameTime());
            statetest::fillLane(s, {3, 0, 0, 4});
            if (more)
                more(s);
        });
    }
    // Presses a part of the open popup (its OK button unless named) once it shows, and waits
    // until the popup has left its opened state.
    void accept(GamePop& p, const std::string& part = "_in.ok_btn")
    {
        rt::DisplayObject* b = &nltest::need(p.findPart(part), part);
        runUntil([&] { return b->visible && p.stat == PopUp::STAT_OPENED; });
        rt::WeakRef<PopUp> w(&p);
        tap(middleOf(*b));
        runUntil([w] { return !w || w->stat != PopUp::STAT_OPENED; });
    }
    // Closes the open video failure notice with its close button.
    void closeFailNotice()
    {
        VideoRewardFailPop& n = waitOpen<VideoRewardFailPop>();
        tap(middleOf(*n.close_btn));
        runUntil([&] { return n.stat == PopUp::STAT_CLOSED; });
    }
    // The middle of an object's bounds on the stage.
    static rt::Point middleOf(const rt::DisplayObject& o)
    {
        rt::Rectangle b = o.getBounds(o.stage());
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
    // Presses the scene child's button (press and release on it).
    void press(rt::DisplayObject& button) { tap(middleOf(button)); }
    // Runs until `cond` holds and gives the number of frames that took.
    int framesUntil(const std::function<bool()>& cond, int maxFrames = 600,
                    std::source_location where = std::source_location::current())
    {
        for (int n = 0; n < maxFrames; ++n) {
            if (cond())
                return n;
            frame();
        }
        nltest::endTest("not reached in " + std::to_string(maxFrames) + " frames", where);
    }

    ScriptedAds ads;
    statetest::ScriptedRandom scripted;
};

} // namespace gametest
