#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace rt {
class BitmapData;
class Bitmap;
class DisplayObject;
class Sprite;
}
class LaneRotateContainer;
class LaneSwapMC;

// The reorder of one lane-plate drag: moves the held plate's slot data to the slot under the
// pointer while the plates in between shift one slot toward the vacated one, with the hop of
// the displaced plate and the sliding ghost of the held one.
class SortManager {
public:
    static constexpr int32_t STAT_DEACTIVE = 0;
    static constexpr int32_t STAT_ACTIVE = 1;

    // The lane's working slot arrays, shared and changed in place.
    struct Slots {
        std::vector<int32_t>& sushiNos;
        std::vector<int32_t>& plateNos;
        std::vector<double>& platesRarePutTimes;
        std::vector<bool>& visibleFlgs;
    };

    SortManager(Slots slots, std::vector<LaneRotateContainer*> rotations, std::vector<LaneSwapMC*> laneSwapMCs,
                rt::Sprite* moveMC, std::function<void()> laneUpdate);
    ~SortManager();

    void _remove();
    void _delete();
    void start(int32_t startIndex);
    void end() { stat_ = STAT_DEACTIVE; }
    void play_loop();
    int32_t getLastSwapIndex(int32_t index) const;
    bool check(int32_t index);
    bool insertAndSort(int32_t prevIndex, int32_t targetIndex);
    bool startSwapMC(int32_t index, int32_t swapTargetIndex);
    void startMoveMC(int32_t index, int32_t moveTargetIndex, const rt::DisplayObject* inner);
    void endMoveMC();
    bool isMoving() const { return moveMCFlg_; }
    void call_backFunction(int32_t endIndex, int32_t startIndex);
    const std::vector<int32_t>& getSwappingIndexs() const { return swapMCActiveArr_; }
    int32_t prevIndex() const { return prevIndex_; }
    bool isActive() const { return stat_ == STAT_ACTIVE; }

    // The signed shorter count of steps from a to b on the ring, -8 to 9.
    static int32_t stepsBetween(int32_t a, int32_t b);

private:
    void setVisible(int32_t index, bool v);

    std::vector<int32_t>* sushiNos_;
    std::vector<int32_t>* plateNos_;
    std::vector<double>* platesRarePutTimes_;
    std::vector<bool>* visibleFlgs_;
    std::vector<LaneRotateContainer*> rotations_;
    std::vector<LaneSwapMC*> laneSwapMCs_;
    rt::Sprite* moveMC_;
    std::function<void()> laneUpdate_;
    int32_t sortLength_ = 18;
    int32_t stat_ = STAT_DEACTIVE;
    int32_t prevIndex_ = -1;
    std::vector<int32_t> swapMCActiveArr_;
    std::vector<int32_t> swapMCStartArr_;
    rt::Bitmap* moveBitmap_ = nullptr;
    int32_t moveTargetX_ = 0;
    int32_t moveTargetY_ = 0;
    bool moveMCFlg_ = false;
};
