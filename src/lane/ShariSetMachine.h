#pragma once
#include <cstdint>
#include <vector>

class StatesManager;

// The rice dispenser of the board: a stock as large as the rank's rice supply, refilled over
// time, one rice every 2,000 ms into the next empty cell in use, and a 900,000 ms cool-down once
// the stock is used up. All its lasting state lives in the saved game state.
class ShariSetMachine {
public:
    static constexpr int32_t DEACTIVE_TIMES = 900000;
    static constexpr int32_t BETWEEN_TIMES = 2000;
    static constexpr int32_t HOUDAI_BETWEEN_FRAMES = 1;
    static constexpr int32_t STAT_DEACTIVE = 0;
    static constexpr int32_t STAT_ACTIVE = 1;

    // What the dispenser uses of its board.
    class Host {
    public:
        virtual ~Host() = default;
        virtual bool setShari(int32_t index) = 0;
        virtual const std::vector<int32_t>& gridStats() const = 0;
        virtual void updateShariGauge(int32_t stock, int32_t capacity) = 0;
    };

    ShariSetMachine(Host& board, StatesManager& stm);

    void _update(int32_t sushiNumMax);
    void play_loop(bool houdaiFlg = false);
    bool isActive() const { return stat_ == STAT_ACTIVE; }

    int32_t SHARI_STOCK_NUM() const { return shariStockNum_; }
    int32_t KAIFUKU_TIMES() const { return kaifukuTimes_; }
    int32_t lastIndex() const { return lastIndex_; }
    // Ends the cool-down when its time is up (also run by the panel's last tap, at once).
    void toActiveCheck(double now);

private:
    void kaifukuStock(double now);
    void extract(double now);
    int32_t setShari(int32_t count);

    Host& board_;
    StatesManager& stm_;
    int32_t shariStockNum_ = 0;
    int32_t kaifukuTimes_ = 0;
    int32_t stat_ = STAT_DEACTIVE;
    int32_t sushiNumMax_ = 3;
    int32_t lastIndex_ = -1;
    int32_t houdaiFrameCnt_ = 0;
    double prevTimer_ = 0;
};
