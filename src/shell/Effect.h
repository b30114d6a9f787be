#pragma once
#include "platform/Sprite.h"

#include <any>
#include <cstdint>

// The base of pooled effects: built inactive and hidden, taking no pointer input; `_set` shows
// and starts one run, `_del` ends it. Subclasses read their parameters from the data they
// expect and ignore data of any other type.
class Effect : public rt::Sprite {
public:
    Effect();

    virtual void _set(const std::any& data = {});
    virtual void _del();
    virtual void _remove() {}
    virtual void play_loop() {}
    bool isActive() const { return stat_ == STAT_ACTIVE; }

    // Whether data counts as given: not none, false, the number 0, NaN or the empty text.
    static bool isPresent(const std::any& data);

protected:
    static constexpr std::int32_t STAT_DEACTIVE = 0;
    static constexpr std::int32_t STAT_ACTIVE = 1;
    std::int32_t stat_ = STAT_DEACTIVE;
    std::int32_t _frameCnt = 0;
    std::int32_t _frameCntMax = 0;
};
