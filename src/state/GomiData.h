#pragma once
#include <cstdint>

// The trash bin's undo record of the last throw; memory only.
class GomiData {
public:
    static constexpr int32_t TYPE_BASE = 0;
    static constexpr int32_t TYPE_LANE = 1;
    static constexpr int32_t TYPE_STOCK = 2;

    // The thrown piece is given by the two numbers copied from it.
    GomiData(int32_t type, int32_t sushiNo, int32_t plateNo, int32_t index, double nokoriTime = 0)
        : type_(type), index_(index), sushiNo_(sushiNo), plateNo_(plateNo), nokoriTime_(nokoriTime)
    {
    }
    int32_t type() const { return type_; }
    int32_t index() const { return index_; }
    int32_t sushiNo() const { return sushiNo_; }
    int32_t plateNo() const { return plateNo_; }
    double nokoriTime() const { return nokoriTime_; }

private:
    int32_t type_;
    int32_t index_;
    int32_t sushiNo_;
    int32_t plateNo_;
    double nokoriTime_;
};
