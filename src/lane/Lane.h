/*
 * Keeps the ring's plates in parallel vectors indexed by slot, and runs dragging, dropping and
 * chain merging over them. Pointer handlers set the selected slot, the drop target and the merge
 * request flags; mergeCheck turns a request into a running chain in mergeData_, and
 * call_merge_complete steps that chain until endSequence clears it. Dragging and merging share
 * sushiNos, so heldIndex names the slot a drag holds and merge steps keep off it. A preview chain
 * is kept apart in mergeDataYokoku_, so that a drop can start from it.
 */
#pragma once
#include "lane/MergeData.h"
#include "platform/MovieClip.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class IGameScene;
class StatesManager;
class RotateManager;
class MergeManager;
class SortManager;
class KyuinManager;
class LaneRotateContainer;
class LaneSwapMC;
class MergeMC;
class Tachometer;
class LaneFireEffect;
class HibanaEffLayer;
class NewYokokuMC;
class SushiPlate;

// The conveyor of the main game scene: 18 plate slots on a ring that turns about the lane's
// origin, pays each plate that passes the cash-in angle, merges equal neighbours in chains, lets
// the player reorder, pick up and drop plates, and keeps rare plates and tickets.
class Lane : public rt::MovieClip {
public:
    // Loops and bounds checks on slots use this value while MergeData wraps on its own RING, also
    // 18, so the two must change together.
    static constexpr int32_t ROTATIONS_NUM_MAX = 18;
    static constexpr int32_t MODE_NORMAL = 0;
    static constexpr int32_t MODE_FEVER = 1;
    static constexpr int32_t MODE_BOOST = 2;
    static constexpr int32_t RADIUS = 250;
    // The drag area is the band between these two radii, both edges included, measured from the
    // lane's origin.
    static constexpr int32_t DRAG_INLINE_RADIUS = 190;
    static constexpr int32_t DRAG_OUTLINE_RADIUS = 315;
    static constexpr int32_t COMBO_EFF_RADIUS = 200;
    static constexpr int32_t BOOST_POWER_MAX = 45;
    static constexpr int32_t BOOST_TIME_FRAMES = 132;
    static constexpr double RARE_MS = 1800.0 * 1000;

    // Built from the lane's symbol (`symbol` names another one in tests); a missing named child
    // is a load error that names it.
    explicit Lane(const std::string& symbol = "Lane");
    // Defined out of line because the unique_ptr members hold types that are only forward-declared
    // here, and destroying them needs the complete types.
    ~Lane() override;

    void _init(IGameScene& gameScene);
    void _remove();
    void _delete();
    void play_loop();
    void startBoost();
    void updateMode();

    bool canAddPlate(int32_t index) const;
    bool canAddPlate_stock() const;
    bool addPlate(int32_t sushiNo, int32_t plateNo, int32_t posIndex = -1, double lastPlateRarePutTime = 0);
    int32_t getDeactiveIndex() const;
    void saveSushiLane();
    void toAllRarePlate();
    void fillRandom();
    void update();
    void updateTarget(int32_t index);

    // Merge chains.
    bool isMerging() const { return isMerging_; }
    // Returns true only when the chain found would make a number above the newest one; on false a
    // chain may still be remembered as the preview.
    bool checkMergeYokoku(int32_t index, int32_t sushiNo);
    int32_t mergingIndex() const { return mergingIndex_; }
    int32_t comboCnt() const { return comboCnt_; }
    int32_t newYokokuTargetIndex() const { return newYokokuTargetIndex_; }
    const std::optional<MergeData>& mergeData() const { return mergeData_; }
    const std::optional<MergeData>& mergeData_yokoku() const { return mergeDataYokoku_; }

    // Pointer input and drop targets.
    void mouseDown();
    void mouseUp();
    void startCtrl();
    void replacePlate();
    void delSelectTarget();
    void resetCtrl();
    void setPutMC(int32_t sushiNo, int32_t plateNo);
    void delPutMC();
    int32_t newPutTargetIndex() const { return newPutTargetIndex_; }
    int32_t getHitRotatesIndex(int32_t x, int32_t y) const;
    bool isInDragArea(const rt::DisplayObject& clip) const;
    bool isDragging() const { return isDragging_; }
    int32_t swipePower() const { return swipePower_; }

    // Slot i is described by entry i of all four vectors, so a change to one slot must keep them
    // in step. A sushi number of 0 or less means an empty slot; clearing writes -1.
    std::vector<int32_t> sushiNos;
    std::vector<int32_t> plateNos;
    std::vector<double> platesRarePutTimes;
    // False for a slot whose plate has been sent off in a merge; replacePlate and endSequence set
    // it back to true.
    std::vector<bool> sushiNosVisibleFlgs;

    std::vector<LaneRotateContainer*> rotations;
    std::unique_ptr<RotateManager> rotateManager;
    int32_t mode = MODE_NORMAL;
    int32_t plateNum = 0;
    int32_t boostPower = 0;
    int32_t boostTimeCnt = 0;
    bool tachometerOverFlg = false;
    // The slot picked by mouseDown and moved along by a lane drag; -1 when there is none.
    int32_t selectRotationsIndex = -1;
    // A merge check runs only when both this and mergeCheckUpdateFlg_ are set, and it clears both.
    bool mergeCheckFlg = false;

    // Children the lane drives, from its symbol; a missing one is a load error naming it.
    rt::MovieClip* haikei = nullptr;
    rt::MovieClip* haikei2 = nullptr;
    rt::MovieClip* kankin_markar = nullptr;
    rt::MovieClip* rotate_eff = nullptr;
    rt::MovieClip* wasabifire_eff = nullptr;
    rt::MovieClip* fillStart_mc = nullptr;
    rt::MovieClip* rarePlateStart_mc = nullptr;
    Tachometer* tachometer = nullptr;
    HibanaEffLayer* hibanaEff_layer = nullptr;
    LaneFireEffect* fire_eff = nullptr;
    NewYokokuMC* newYokoku_mc = nullptr;
    MergeMC* mergeMC = nullptr;
    LaneRotateContainer* kyuinMC = nullptr;
    LaneRotateContainer* putMC = nullptr;
    rt::Sprite* moveMC = nullptr;
    std::vector<LaneSwapMC*> laneSwapMCs;

    SortManager* sortManager() const { return sortManager_.get(); }
    KyuinManager* kyuinManager() const { return kyuinManager_.get(); }
    MergeManager* mergeManager() const { return mergeManager_.get(); }

private:
    std::unique_ptr<rt::DisplayObject> newPlate(int32_t index) const;
    SushiPlate* plateAt(int32_t index) const;
    void recountPlateNum();
    double now() const;
    void setSlotPicture(int32_t index);

    void call_rotate_kankin(int32_t index);
    void onSpeedEvent(int32_t kind);
    void checkRarePlates();
    void drive();
    void moveMarkers();

    void mergeCheck();
    bool mergeStep(MergeData& md, bool betweenSteps);
    void dispMerge(const MergeData& md);
    void mergePlate(const MergeData& md);
    void call_endKyuin(LaneRotateContainer& target);
    void call_merge(rt::DisplayObject& clip);
    void call_merge_complete(int32_t index);
    void endSequence(int32_t index);
    void dispCombo(int32_t sendingIndex);
    void removeMarker();
    void forgetPreview();
    bool previewAwaitsDrop() const;
    int32_t heldIndex() const;

    void swipe();
    void followLaneDrag();
    void followPutDrag();
    int32_t getLanePosAsIndex(const rt::DisplayObject& clip) const;
    rt::Point pointerInLane() const;

    IGameScene* scene_ = nullptr;
    StatesManager* stm_ = nullptr;
    std::unique_ptr<MergeManager> mergeManager_;
    std::unique_ptr<SortManager> sortManager_;
    std::unique_ptr<KyuinManager> kyuinManager_;
    std::vector<uint64_t> speedListeners_;

    bool mergeCheckUpdateFlg_ = false;
    // Engaged for as long as a chain is running, which also holds back mergeCheck.
    std::optional<MergeData> mergeData_;
    std::optional<MergeData> mergeDataYokoku_;
    // The slot the preview was computed for. It is set and cleared together with mergeDataYokoku_,
    // and is -1 without a preview.
    int32_t yokokuIndex_ = -1;
    bool isMerging_ = false;
    // The slot receiving the current merge; mouseDown refuses to pick it up.
    int32_t mergingIndex_ = -1;
    int32_t comboCnt_ = 0;
    int32_t newYokokuTargetIndex_ = -1;
    // Receiving slot of a step whose suction could not start, noted so that the chain can go on
    // without an arrival callback.
    int32_t pendingArrival_ = -1;

    bool mouseMovingFlg_ = false;
    // Pointer position in lane coordinates. It is not fixed at the press: swipe moves it to the
    // latest position each time.
    int32_t mouseDownX_ = 0;
    int32_t mouseDownY_ = 0;
    bool isDragging_ = false;
    bool onGomibakoFlg_ = false;
    bool onPlateStockFlg_ = false;
    int32_t swapTargetIndex_ = -1;
    // The empty slot a plate from outside the lane would drop into, or -1.
    int32_t newPutTargetIndex_ = -1;
    int32_t swipePower_ = 0;
};
