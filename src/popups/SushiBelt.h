#pragma once
#include "platform/MovieClip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class HolderPicture;

// A conveyor belt of random sushi pictures (levels 1 .. 96) behind the ending. Its two markers
// give the start and the end; slots 90 units apart move 5 units a frame from the start towards
// the end, hide past it, and an idle slot comes back at the start at most once every 20 frames.
// A sushi without a table row shows the "？？？" mark of the slot.
class SushiBelt : public rt::MovieClip {
public:
    static constexpr std::int32_t MUKI_RIGHT = 1;
    static constexpr std::int32_t MUKI_LEFT = -1;
    static constexpr double CONTAINER_KANKAKU = 90;
    static constexpr double DEF_PER_FRAME = 5;
    static constexpr std::int32_t SET_INTERVAL_FRAMES = 18;
    // The two layouts of the ending: one belt runs rightwards, the other leftwards.
    static inline const std::string SYMBOL_RIGHT = "SushiBeltRight";
    static inline const std::string SYMBOL_LEFT = "SushiBeltLeft";
    static inline const std::string CONTAINER_SYMBOL = "BeltContainer";

    explicit SushiBelt(const std::string& symbol);
    ~SushiBelt() override;

    void play_loop();

    std::int32_t muki() const { return muki_; }
    double startX() const { return startX_; }
    double endX() const { return endX_; }
    std::size_t containerNum() const { return containers_.size(); }
    rt::MovieClip& container(std::size_t i) const { return *containers_[i].clip; }
    bool isActive(std::size_t i) const { return containers_[i].active; }
    // The sushi number a slot shows.
    std::int32_t sushiNo(std::size_t i) const { return containers_[i].sushiNo; }

private:
    struct Slot {
        rt::MovieClip* clip = nullptr;
        std::unique_ptr<HolderPicture> picture;
        bool active = false;
        std::int32_t sushiNo = 0;
    };
    void issue(Slot& slot, double x);
    bool passedEnd(double x) const;

    double startX_ = 0;
    double endX_ = 0;
    std::int32_t muki_ = MUKI_RIGHT;
    std::vector<Slot> containers_;
    std::int32_t frameCnt_ = 0;
};
