#pragma once
#include "platform/MovieClip.h"

#include <cstdint>
#include <string>

// The tutorial's layer over the screen: fades in from "FRAME_SET" and rests shown on frame 25,
// fades out from "FRAME_DELETE" and hides itself on frame 32. Never takes the pointer.
class TutoLayerMC : public rt::MovieClip {
public:
    static constexpr int32_t STAT_DEACTIVE = 0;
    static constexpr int32_t STAT_ACTIVE = 1;
    static inline const std::string FRAME_SET = "FRAME_SET";
    static inline const std::string FRAME_DELETE = "FRAME_DELETE";
    static inline const std::string FRAME_DELETED = "FRAME_DELETED";

    TutoLayerMC();

    void _set();
    void _del();
    bool isActive() const { return stat_ == STAT_ACTIVE; }
    void call_deleted();

private:
    int32_t stat_ = STAT_DEACTIVE;
};
