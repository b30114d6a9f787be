#pragma once
#include "platform/MovieClip.h"

#include <cstdint>
#include <functional>

class MCFactory;

// The merge of two equal sushi into the next level, stepped one frame per owner call. The merge
// moment (13th call) and the end (36th call, or an early `_end`) each happen once per merge.
class MergeMC : public rt::MovieClip {
public:
    static constexpr int32_t MERGE_FRAME = 15;

    MergeMC(std::function<void(int32_t index)> completeFn, std::function<void(MergeMC&)> mergeFn,
            MCFactory* mcFactory = nullptr);
    ~MergeMC() override;

    void _start(int32_t index, int32_t nextSushiNo, rt::DisplayObject* targetMC = nullptr);
    void play_loop();
    void _end();
    void _delete();

    bool isActive() const { return stat_ == 1; }
    bool isMerged() const { return merged_; }
    int32_t frameCnt() const { return frameCnt_; }
    int32_t index() const { return index_; }

    rt::MovieClip* _in = nullptr;
    rt::DisplayObject* tap_mc = nullptr;

private:
    void mergeMoment();

    std::function<void(int32_t)> completeFn_;
    std::function<void(MergeMC&)> mergeFn_;
    MCFactory* mcFactory_;
    rt::WeakRef<rt::DisplayObject> target_;
    int32_t stat_ = 0;
    bool merged_ = false;
    int32_t frameCnt_ = 0;
    int32_t index_ = -1;
};
