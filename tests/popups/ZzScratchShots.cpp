/*
 * Opens a run of popups one after another and saves a picture of the whole stage at chosen frames,
 * for looking at by eye; nothing is compared. State that a popup shows is set before it opens, and
 * popups are closed and given frames to go away before the next one, so that they do not cover
 * each other in the pictures.
 */
#include "PopupFixture.h"

#include "ads/VideoRewardFailPop.h"
#include "platform/BitmapData.h"
#include "popups/AchievementPop.h"
#include "popups/AchievementDetailPanel.h"
#include "popups/AchievementIcon.h"
#include "popups/EndingPop.h"
#include "popups/FeverResultPop.h"
#include "popups/FeverRewardPop.h"
#include "popups/GachaPop.h"
#include "popups/IntroPops.h"
#include "popups/TicketPop.h"
#include "game/hud/AchievementNotice.h"

using namespace poptest;

namespace {
struct Shots : PopupFixture {
    void shot(const std::string& name)
    {
        auto bd = std::make_shared<rt::BitmapData>(640, 1120, false, 0xFF806040);
        bd->draw(*stage_);
        std::string err;
        bd->savePNG("/tmp/fshot/" + name + ".png", &err);
    }
};
}

TEST_F(Shots, All)
{
    // Releases every third achievement, 0, 3 and so on up to 84, so 29 of the 87 are open and both
    // kinds are there to be drawn. Icon 6, tapped below, is among the released ones.
    for (int i = 0; i < 87; i += 3) (*st().achievementReleaseFlgs)[i] = 1;
    (*st().achievementCheckDetailFlgs)[3] = 1;
    st().endDispFlg(1);
    st().gachaPoint(7);
    (*st().ticketsNum)[0] = 2; (*st().ticketsNum)[2] = 1;
    enter([](PopTestScene& s) {
        auto& pm = *s.popupManager;
        pm.regist<AchievementPop>(0); pm.regist<EndingPop>(0); pm.regist<FeverInitPop>(0); pm.regist<GachaInitPop>(0);
        pm.regist<FeverRewardPop>(0); pm.regist<FeverResultPop>(0); pm.regist<GachaPop>(0); pm.regist<TicketPop>(0);
    });
    auto* a = popups().openPopUp<AchievementPop>();
    frame(14);
    tapAndStep(a->icon(6));
    frame(2);
    shot("p_achievement");
    a->_close(); frame(10);
    popups().openPopUp<EndingPop>(); frame(40); shot("p_ending_mid"); frame(110); shot("p_ending_end");
    popups().getPopUp<EndingPop>()->_close(); frame(10);
    popups().openPopUp<FeverInitPop>(); frame(14); shot("p_feverinit"); popups().getPopUp<FeverInitPop>()->_close(); frame(10);
    popups().openPopUp<GachaInitPop>(); frame(14); shot("p_gachainit"); popups().getPopUp<GachaInitPop>()->_close(); frame(10);
    popups().openPopUp<FeverRewardPop>(); frame(14); shot("p_feverreward"); popups().getPopUp<FeverRewardPop>()->_close(); frame(10);
    auto* r = popups().getPopUp<FeverResultPop>();
    // The result has to be in place before the popup opens, which is why the popup is fetched
    // first and opened after.
    r->score = 123456789; r->rotateCnt = 42; r->topSpeed = 187; r->topSpeedOver = true;
    popups().openPopUp<FeverResultPop>(); frame(100); shot("p_feverresult"); r->_close(); frame(10);
    st().lastGachaRenTime(Main::gameTime() - 100000);
    popups().openPopUp<GachaPop>(); frame(40); shot("p_gacha");
    popups().getPopUp<GachaPop>()->rewardKanyuuPop()._open(); frame(14); shot("p_kanyuu");
    popups().getPopUp<GachaPop>()->rewardKanyuuPop()._close(); frame(10);
    popups().getPopUp<GachaPop>()->_close(); frame(10);
    auto* t = popups().openPopUp<TicketPop>(); frame(14); shot("p_ticket");
    tapAndStep(t->rowButton(0)); frame(14); shot("p_kakunin");
    tapAndStep(*t->kakuninPop().findPart("_in.ok_btn")); frame(8); shot("p_kakunin_use");
    // With the 8 frames above this makes 38, past the 25 steps of the use effect and the closing
    // after it, so the ticket popups are gone before the notice is drawn.
    frame(30);
    AchievementNotice& n = main->addChild(std::make_unique<AchievementNotice>());
    n.x = 320;
    n._set(3);
    for (int i = 0; i < 20; ++i) { n.play_loop(); frame(); }
    shot("p_notice");
}
