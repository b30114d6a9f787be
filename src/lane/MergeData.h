#pragma once
#include <cstdint>

// One merge chain on the ring: where it starts, how many merges it makes, its direction, and a
// cursor on the step in progress. Slot arithmetic wraps on the ring of 18.
class MergeData {
public:
    static constexpr int32_t MUKI_LEFT = 0;
    static constexpr int32_t MUKI_RIGHT = 1;
    static constexpr int32_t RING = 18;

    MergeData(int32_t startIndex, int32_t length, int32_t muki)
        : startIndex_(wrap(startIndex)), length_(length), muki_(muki), countIndex_(startIndex_),
          nextIndex_(wrap(startIndex_ + dir())), endIndex_(wrap(startIndex_ + dir() * length))
    {
    }

    int32_t startIndex() const { return startIndex_; }
    int32_t length() const { return length_; }
    int32_t muki() const { return muki_; }
    int32_t countIndex() const { return countIndex_; }
    int32_t nextIndex() const { return nextIndex_; }
    int32_t endIndex() const { return endIndex_; }
    int32_t count() const { return count_; }

    void toNextCountIndex()
    {
        countIndex_ = wrap(countIndex_ + dir());
        nextIndex_ = wrap(countIndex_ + dir());
        ++count_;
    }

    static int32_t wrap(int32_t v) { return ((v % RING) + RING) % RING; }

private:
    int32_t dir() const { return muki_ == MUKI_LEFT ? 1 : -1; }

    int32_t startIndex_;
    int32_t length_;
    int32_t muki_;
    int32_t countIndex_;
    int32_t nextIndex_;
    int32_t endIndex_;
    int32_t count_ = 0;
};
