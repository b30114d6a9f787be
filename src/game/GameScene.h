/*
 * Declares the scene that ties the board, lane, stock, bin, gacha machine and popups together,
 * seen by the shell as an IFScene, by the parts as an IGameScene and by the popups as an
 * IPopupScene. Parts report through these interfaces, and the scene keeps the shared state: the
 * current drag, the fever stage, pending notices and button flags. The constructor fills the child
 * pointers, and _start must run before the popup pointers are set and the frame loop is attached.
 * Nearly all state is private and read through getters, while the child pointers are public.
 */
#pragma once
#include "lane/HitLog.h"
#include "lane/IGameScene.h"
#include "platform/MovieClip.h"
#include "popups/IPopupScene.h"
#include "shell/ClipsPanelize.h"
#include "shell/FrameCounter.h"
#include "shell/IFScene.h"
#include "shell/SceneClass.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace rt {
class BitmapData;
class TextField;
}
// Forward declarations are enough here because the class holds these types by pointer, reference
// or smart pointer only; the .cpp file includes the full definitions.
class Main;
class Pro;
class StatesManager;
class MCFactory;
class MyClickManager;
class ButtonManager;
class BitmapDataMaster;
class SoundMaster_capsule;
class PopUpManager;
class Base;
class Lane;
class Gomibako;
class PlateStock;
class PlateEffectMC;
class ShariHoudaiScoreBoard;
class DragContainer;
class GameHaikei;
class GachaMachine;
class MoneyBoard;
class ProduceBoard;
class RankBoard;
class NetaShopBtn;
class TicketBtn;
class AchievementBtn;
class AchievementNotice;
class KiwamiButton;
class FeverIcon;
class FeverRewardBtn;
class FeverScoreBoard;
class FeverTimeGauge;
class FeverHaikei;
class ComboEffectMC;
class TicketEffect;
class WasabiBurstEffect;
class NetaEffLayer;
class MoneyEffLayer;
class KomeEffectLayer;
class RewardBtnDisplay;
class TutoHand;
class TutoLayerMC;
class RankupPop;
class RewardedVideo;
class TairyousaiRewardPop;

// The main play screen: the board, the lane, the plate stock, the trash bin and the gacha
// machine with the boards, buttons, effects and tutorial pictures of its symbol, the popups on
// top, and the one frame loop that steps them all. A new instance is built at every entry (a
// scene reload); nothing of it survives but the saved state.
class GameScene : public rt::MovieClip, public IFScene, public IGameScene, public IPopupScene {
public:
    // Each tutorial step is one bit of the saved tutoCount, so steps are added with | and tested
    // with &. For example 3 means that both first put steps are done.
    static constexpr uint32_t TUTO_PUT0 = 1;
    static constexpr uint32_t TUTO_PUT1 = 2;
    static constexpr uint32_t TUTO_MERGE = 4;
    static constexpr uint32_t TUTO_RELEASE = 8;
    static constexpr uint32_t TUTO_LANE = 16;
    static constexpr uint32_t TUTO_PUT2 = 32;
    static constexpr uint32_t TUTO_LANE2 = 64;
    // The sum of all seven bits, 1 + 2 + 4 + 8 + 16 + 32 + 64. _reload tests for equality, so a
    // new step needs its bit added here too.
    static constexpr uint32_t TUTO_COMPLETE = 127;
    static constexpr std::array<int32_t, 3> REVIEW_SUSHI_NO = {7, 18, 30};
    // Values of mode_, which is separate from gameMode_: that one holds the Pro::GAMEMODE values
    // of the saved state.
    static constexpr int32_t MODE_NORMAL = 0;
    static constexpr int32_t MODE_FEVER = 1;
    // Values of dragMode_: nothing held, or one value for each of the three drag starts, from the
    // lane, the board and the stock.
    static constexpr int32_t DRAG_MODE_NONE = 0;
    static constexpr int32_t DRAG_MODE_LANE = 1;
    static constexpr int32_t DRAG_MODE_BASE = 2;
    static constexpr int32_t DRAG_MODE_PLATESTOCK = 3;
    // Values of feverStat_, numbered in sequence from 0, where no fever stage is running.
    static constexpr int32_t FEVER_STAT_NONE = 0;
    static constexpr int32_t FEVER_STAT_START = 1;
    static constexpr int32_t FEVER_STAT_STANDBY = 2;
    static constexpr int32_t FEVER_STAT_MAIN = 3;
    static constexpr int32_t FEVER_STAT_END = 4;
    static constexpr int32_t FEVER_STAT_RESULT = 5;
    // Lengths are counted in frames, not in milliseconds, so the time they last depends on the
    // stage's frame rate.
    static constexpr int32_t FEVER_FRAME_NUM_START = 24;
    static constexpr int32_t FEVER_FRAME_NUM_MAIN = 360;
    static constexpr int32_t FEVER_FRAME_NUM_END = 48;
    static constexpr int32_t FEVER_END_RELOAD_FRAMES = 24;
    // Together these four give a rectangle from x 20 to 620 and from y 5 to 605.
    static constexpr int32_t FEVER_CAPTURE_X = 20;
    static constexpr int32_t FEVER_CAPTURE_Y = 5;
    static constexpr int32_t FEVER_CAPTURE_WIDTH = 600;
    static constexpr int32_t FEVER_CAPTURE_HEIGHT = 600;
    // Also the size of feverCaptureBDs, so the valid picture indexes are 0 to 4.
    static constexpr int32_t FEVER_CAPTURE_CNT_MAX = 5;
    static constexpr int32_t RANKUP_LAG_FRAMES = 48;
    static constexpr int32_t SHARIHOUDAI_START_FRAMES = 50;
    static constexpr int32_t TICKET_START_FRAMES = 24;
    static constexpr int32_t PANELIZE_FRAMES = 7;
    static constexpr int32_t HOUCHI_POPUP_SECONDS = 60;

    // Only gathers children and services. Whatever needs a running game, such as listeners and
    // popups, waits for _start.
    GameScene();
    // Defined in the .cpp file because the unique_ptr members point to types that are incomplete
    // here, and deleting them needs the full types.
    ~GameScene() override;
    static const SceneClass& sceneClass();

    // IFScene.
    void _start() override;
    void play_loop() override;
    // May be called on a scene that never started; it then only detaches the frame loop.
    void _remove() override;
    void _delete() override;
    // This pair touches the frame loop alone: listeners, popups and drag state stay as they are
    // while the scene waits.
    void _taiki() override { unsubscribe(); }
    void _fukki() override { subscribe(); }
    // Unlike _taiki and _fukki, this pair also deals with the idle earnings popup.
    void _chudan() override;
    void _active() override;

    // IGameScene: what the lane, the board and the bin call.
    StatesManager& stm() override { return *stm_; }
    // Dereferences its pointer, so it may be called only when the scene was built with a Main.
    MCFactory& mcFactory() override { return *mcFactory_; }
    // Returned as a pointer because there may be no click manager; callers have to test it.
    MyClickManager* myClickManager() override { return myClickManager_; }
    void addMoney(double amount) override;
    void addExp(int32_t exp) override;
    bool addFeverPoint(double points) override;
    void checkSushiReleaseToDisp(int32_t sushiNo) override;
    void dispMergeCombo(double x, double y, int32_t comboCnt) override;
    void startCoinEffect() override;
    void displayIncome(double amount) override;
    void displayBairitsu(int32_t bairitsu) override;
    void displayFeverBairitsu(int32_t speedLv) override;
    void startFeverCapture() override;
    void startExpGetEffect(rt::DisplayObject& clip) override;
    void updateProduceBoard(double amount) override;
    void updateTuto() override;
    bool dragLane_start(int32_t sushiNo, int32_t plateNo, int32_t index, double posX, double posY) override;
    // Can be called at any time after construction, since the constructor sets the pointer and
    // nothing in the teardown clears it.
    DragContainer& dragContainer() override { return *dragContainer_; }
    bool isDragOnGomibako() override;
    bool isDragOnPlateStock() override;
    rt::Point pointerPosition() override;
    bool dragBase_start(int32_t sushiNo, int32_t index) override;
    bool canMouseEvent() override;
    void bounceNetaBtn() override;
    bool displayNeta(MC_SUSHI_Container& holder, int32_t sushiNo) override;
    void openShariRewardPop() override;
    void openOhitsuUsePop() override;

    // IPopupScene: what its popups call.
    void updateNetaShopBtn() override;
    void displayPay(double price) override;
    void updateMoneyBoard(double money) override;
    void sortLane() override;

    // Operations of the scene the popups and effects call.
    bool dragPlateStock_start(int32_t sushiNo, int32_t plateNo);
    void dragBase_end();
    void dragLane_end();
    void dragPlateStock_end();
    void dragBase_end_tuto();
    void updateRankBoard();
    void call_dispRankUp();
    // A true result obliges the caller to run closePanelsForHouchi, as both _reload and _active
    // do.
    bool checkHouchiMoney();
    void startFillRandom();
    // Fever mode from its start: what the fever button does once its press is accepted.
    void startFever();
    // _reload calls this for the HUD of the current mode, after the boards and before the saved
    // flags are restored.
    void update();

    // The editor children of the scene symbol.
    GameHaikei* haikei = nullptr;
    // These pointers do not own anything: the children belong to the display tree of the scene.
    // They are filled by takeChildren and must not be deleted through here.
    Base* base = nullptr;
    Lane* lane = nullptr;
    PlateStock* plateStock = nullptr;
    Gomibako* gomibako = nullptr;
    GachaMachine* gachaMachine = nullptr;
    rt::MovieClip* gachaNotice_mc = nullptr;
    MoneyBoard* money_board = nullptr;
    ProduceBoard* produce_board = nullptr;
    RankBoard* rank_board = nullptr;
    NetaShopBtn* neta_btn = nullptr;
    TicketBtn* ticket_btn = nullptr;
    AchievementBtn* achievement_btn = nullptr;
    AchievementNotice* achievementNotice = nullptr;
    rt::MovieClip* setting_btn = nullptr;
    rt::MovieClip* help_btn_L = nullptr;
    rt::MovieClip* help_btn_S = nullptr;
    rt::MovieClip* jisha_btn = nullptr;
    KiwamiButton* kiwami_btn = nullptr;
    FeverIcon* fever_icon = nullptr;
    FeverRewardBtn* feverReward_btn = nullptr;
    rt::MovieClip* tairyousai_btn = nullptr;
    rt::MovieClip* feverStart_mc = nullptr;
    rt::MovieClip* feverStart2_mc = nullptr;
    rt::MovieClip* feverEnd_mc = nullptr;
    FeverScoreBoard* feverScore_board = nullptr;
    rt::MovieClip* feverScoreHaikei = nullptr;
    FeverTimeGauge* feverTime_gauge = nullptr;
    FeverHaikei* fever_haikei = nullptr;
    rt::MovieClip* coin_effect = nullptr;
    rt::MovieClip* shariHoudaiStart_mc = nullptr;
    ShariHoudaiScoreBoard* sharihoudaiScoreBoard = nullptr;
    PlateEffectMC* plateEff_mc = nullptr;
    ComboEffectMC* comboEff_mc = nullptr;
    TicketEffect* ticket_eff = nullptr;
    WasabiBurstEffect* wasabiBurst_eff = nullptr;
    NetaEffLayer* netaEffLayer = nullptr;
    MoneyEffLayer* moneyEffLayer = nullptr;
    // This picture and the next two become null once the tutorial is complete, so unlike the other
    // children they need a null test before use.
    TutoHand* tutoHand_mc = nullptr;
    TutoLayerMC* tutoLayer_mc = nullptr;
    rt::MovieClip* tutoWaku_mc = nullptr;

    // What the scene builds itself.
    std::unique_ptr<PopUpManager> popupManager;
    // A raw pointer among owning ones: the layer is built by the constructor, but addChild hands
    // its ownership to the display tree.
    KomeEffectLayer* komeEffectLayer = nullptr;
    FrameCounter dispLagFrameCounter;
    FrameCounter shariHoudaiStartCounter;
    FrameCounter fillStartCounter;
    FrameCounter rarePlateStartCounter;
    // Holds the fever reward and festival buttons, which the constructor registers with it.
    std::unique_ptr<RewardBtnDisplay> rewardBtnDisplay;
    std::unique_ptr<ClipsPanelize> lanePanelized;
    std::unique_ptr<ClipsPanelize> lanePanelized2;
    std::unique_ptr<ClipsPanelize> lanePanelized3;
    // All slots start as null pointers, so a reader has to allow for pictures that were not taken.
    std::array<std::shared_ptr<rt::BitmapData>, FEVER_CAPTURE_CNT_MAX> feverCaptureBDs{};
    std::shared_ptr<rt::BitmapData> feverCaptureBd;

    // State the other Parts of the game and the tests read.
    int32_t mode() const { return mode_; }
    // The mode as it was when the scene was built, not a live view of the saved state.
    int32_t gameMode() const { return gameMode_; }
    int32_t mergeLvMaxAtMode() const { return mergeLvMaxAtMode_; }
    int32_t dragMode() const { return dragMode_; }
    int32_t dragSushiNo() const { return dragSushiNo_; }
    int32_t dragPlateNo() const { return dragPlateNo_; }
    int32_t dragIndex() const { return dragIndex_; }
    bool rankupDispYoyakuFlg() const { return rankupDispYoyakuFlg_; }
    const std::deque<int32_t>& rankupDispYoyakuArray() const { return rankupDispYoyakuArray_; }
    bool rankBoardUpdated() const { return rankBoardUpdated_; }
    bool shariHoudaiFlg() const { return shariHoudaiFlg_; }
    bool tairyousaiFlg() const { return tairyousaiFlg_; }
    bool wasabiBoostYoyakuFlg() const { return wasabiBoostYoyakuFlg_; }
    int32_t feverStat() const { return feverStat_; }
    int32_t feverFrameCnt() const { return feverFrameCnt_; }
    double feverScore() const { return feverScore_; }
    int32_t feverCaptureCnt() const { return feverCaptureCnt_; }
    bool feverEndReloadFlg() const { return feverEndReloadFlg_; }
    // The id doubles as the flag: 0 means that the stage is not driving play_loop.
    bool isFrameHandlerAttached() const { return frameHandler_ != 0; }
    // A notice refresh that had to wait for an ordinary popup to close.
    bool reloadPending() const { return pendingRefreshRanks_ || pendingRefreshSushi_; }
    // Null until registPopups has run in _start. This popup and the next are kept as pointers
    // because regist returns them, which saves a lookup by class.
    RankupPop* rankupPop = nullptr;
    TairyousaiRewardPop* tairyousaiRewardPop = nullptr;

private:
    // The definition is in the .cpp file, so the template can be used only there.
    template <class T>
    T* child(const char* name);
    void takeChildren();
    // Repeated calls are allowed for both of these: a second subscribe adds no second handler and
    // a second unsubscribe finds nothing to remove.
    void subscribe();
    void unsubscribe();
    void switchScene(const SceneClass* target);

    // _start's steps.
    void placeEdgePinned();
    void registPopups();
    // The class list is given by the caller, one CLOSED handler for each popup class.
    template <class... Pops>
    void hookClosed();
    void registButtons();
    void unregistButtons();
    void buildSlideGroups();
    void _login();
    // Needs the parts initialised and the popups registered, since it updates the first and opens
    // the second.
    void _reload();
    void countLogin();
    void setupReview();

    // The frame loop's steps.
    bool interAdShows() const;
    void perSecond();
    void modeNormalStep(bool perSecondFrame);
    void rankupStep();
    void stepAll();
    void dragTracking();
    void wasabiStep();
    void pointerStep();
    bool buttonSteps();
    void event_up();

    // Buttons.
    void feverRewardBtnStep();
    void tairyousaiBtnStep();
    void gomibakoBtnStep();
    bool gachaBtnStep();
    bool gachaNormalBtnStep();
    void netaBtnStep();
    // One routine can serve several buttons: the caller passes the button's own flag by reference
    // and the method to open its popup, such as openTicketPop.
    void popupBtnStep(bool& flg, void (GameScene::*open)());
    void jishaBtnStep();
    void settingBtnStep();
    void kiwamiBtnStep();
    void feverBtnStep();
    void openAchievementPop();
    void openTicketPop();
    void openHelpPop();

    // Drag and drop.
    int32_t getBaseMergeTargetIndex() const;
    bool holderOnStock0() const;
    void event_plateEff_plateStock();
    void event_plateEff_dragContainer();
    void attachPlateEff(bool toStock);
    // The argument picks one of the two listeners, so a full release takes two calls, as in
    // _remove.
    void detachPlateEff(bool toStock);
    void endDrag();
    bool showNgMarkFor(int32_t sushiNo) const;

    // Milestones.
    void refreshAfterNotice(bool waitForRanks, bool newSushi);
    // Shared by the closing of the two tanni popups and of the rank-up popup.
    void event_popClosing_reloadScene();
    void event_popClosing_sushiReleased();
    void event_popClosing_houchi();
    void event_popClosing_thanks();
    void event_popClosing_endingPop();
    void event_popClosing_netaShop();
    // Runs for each ordinary popup that closes, not just for the last one open.
    void event_popClosed_group0();
    void moveReviewStage();
    void event_review_good();
    void event_review_notbad();
    void event_review_bad();
    void event_review2_ok();
    void event_review2_cancel();
    void openPanelsAfterPopup();
    void closePanelsForHouchi();
    void playMainBgm(double fadeMs);

    // Fever mode.
    void play_loop_fever();
    void update_fever();
    void captureFever();
    void composeFeverPicture();
    void cancelDrag();
    void feverOfferStep();
    void event_feverReward_ok();
    void event_popClosing_feverResult();

    // Gacha prizes, tickets, the wasabi boost, the festival and the rewarded offers.
    void listenBonusPopups();
    bool refuseGachaForStock();
    // The three prize handlers get no event object, because listen drops it; the event type alone
    // selects the method.
    void event_extracted_sushi();
    void event_extracted_wasabi();
    void event_extracted_ticket();
    void event_ticketEff_complete();
    void event_gachaRen_btn();
    void event_gachaPlate_btn();
    void event_shariHoudai();
    void event_allRarePlate();
    void event_fillRandom();
    void startShariHoudai();
    void startRarePlate();
    void event_shariReward_ok();
    void tairyousaiOfferStep();
    void event_tairyousai_ok();
    void onShariTap_base();
    void event_ohitsuUsePop_ok();
    // Plays the offer's rewarded video; `reward` runs once when it has been watched to its end.
    void playRewardedOffer(RewardedVideo& offer, void (GameScene::*reward)());
    // These three have the signature that playRewardedOffer expects for its reward.
    void onAdViewed_fever();
    void onAdViewed_shari();
    void onAdViewed_tairyousai();

    // This and the pointers below are borrowed from Main and copied once by the constructor.
    // _delete clears only main_.
    Main* main_ = nullptr;
    StatesManager* stm_ = nullptr;
    Pro* pro_ = nullptr;
    MyClickManager* myClickManager_ = nullptr;
    SoundMaster_capsule* sound_ = nullptr;
    MCFactory* mcFactory_ = nullptr;
    ButtonManager* buttonManager_ = nullptr;
    BitmapDataMaster* bitmapDataMaster_ = nullptr;
    // Owned by the display tree after addChild, and placed above the rice and money layers.
    DragContainer* dragContainer_ = nullptr;
    // Valid only until the bin has been initialised in _start; null from then on.
    rt::DisplayObject* gomibako_marker = nullptr;

    int32_t mode_ = MODE_NORMAL;
    int32_t gameMode_ = 0;
    // The initial value is always replaced in the constructor by the limit that Pro gives for
    // gameMode_.
    int32_t mergeLvMaxAtMode_ = 96;

    int32_t dragMode_ = DRAG_MODE_NONE;
    // The three numbers start at -1, which cannot be mistaken for index 0.
    int32_t dragSushiNo_ = -1;
    int32_t dragPlateNo_ = -1;
    int32_t dragIndex_ = -1;
    bool prevInBase_ = true;
    std::optional<HitLog> hitLog_base;
    // One listener id per direction, so that the stock side and the drag container side can be
    // released separately.
    uint64_t plateEffToStockListener_ = 0;
    uint64_t plateEffToHolderListener_ = 0;

    int32_t prevMouseX_ = 0;
    int32_t prevMouseY_ = 0;
    // The last stage press the pointer step has seen (presses before the scene started are old).
    uint64_t seenPressNo_ = 0;
    bool mouseUpFlg_ = false;
    bool mouseDownFlg_ = false;
    bool laneDragCheckFlg_ = false;

    // Each button has its own flag, and all start false, so a press does not carry over into the
    // new instance after a reload.
    bool feverRewardBtnFlg_ = false;
    bool tairyousaiBtnFlg_ = false;
    bool gomibakoBtnFlg_ = false;
    bool gachaBtnFlg_ = false;
    bool gachaNormalBtnFlg_ = false;
    bool netaBtnFlg_ = false;
    bool achievementBtnFlg_ = false;
    bool ticketBtnFlg_ = false;
    bool jishaBtnFlg_ = false;
    bool helpBtnFlg_ = false;
    bool settingBtnFlg_ = false;
    bool kiwamiBtnFlg_ = false;
    bool feverBtnFlg_ = false;

    bool rankupDispYoyakuFlg_ = false;
    // A queue next to the flag, so that more than one number can wait for display.
    std::deque<int32_t> rankupDispYoyakuArray_;
    // Cleared by each _reload after the rank board has been redrawn.
    bool rankBoardUpdated_ = false;
    // Set again by _reload from the saved boost stock, so losing this field with the scene does
    // not lose the boost.
    bool wasabiBoostYoyakuFlg_ = false;
    // Monotonic milliseconds of the last once-a-second step; none yet, so the scene's first
    // frame is a once-a-second frame.
    std::optional<int64_t> prev_timer;
    int32_t feverStat_ = FEVER_STAT_NONE;
    int32_t feverFrameCnt_ = 0;
    double feverScore_ = 0;
    bool feverEndReloadFlg_ = false;
    int32_t feverEndReloadCnt_ = 0;
    // Starts at the maximum 5, one past the last slot, so a new scene does not begin with a count
    // of 0.
    int32_t feverCaptureCnt_ = FEVER_CAPTURE_CNT_MAX;
    // This flag and the next mirror saved counters: _reload sets them when frames of Raining Rice
    // or a rest of the festival are left.
    bool shariHoudaiFlg_ = false;
    bool tairyousaiFlg_ = false;
    // The three offers whose videos the scene plays: "FeverAgain", "LotsOfShari", "MassFestival".
    std::unique_ptr<RewardedVideo> feverAgain_;
    std::unique_ptr<RewardedVideo> lotsOfShari_;
    std::unique_ptr<RewardedVideo> massFestival_;
    // Two separate reasons for a delayed refresh; either one alone makes reloadPending true.
    bool pendingRefreshRanks_ = false;
    bool pendingRefreshSushi_ = false;
    // True from the end of _start until _remove, which uses it to run the full teardown only once.
    bool started_ = false;

    uint64_t frameHandler_ = 0;
    // An id has meaning only together with its target, so the two are stored as a pair; the weak
    // reference does not keep the target alive.
    struct Listener {
        rt::WeakRef<rt::EventDispatcher> target;
        uint64_t id;
    };
    // Filled by listen and emptied by _remove. A listener added without listen is not covered by
    // that clean-up.
    std::vector<Listener> listeners_;
    std::vector<rt::DisplayObject*> buttons_;
    // The method must take no parameters and return nothing. A null target adds no entry.
    void listen(rt::EventDispatcher* target, const std::string& type, void (GameScene::*fn)());
};
