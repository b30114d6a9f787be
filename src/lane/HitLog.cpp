/*
 * Shifts drag samples through a fixed window and looks back for the newest one with a target.
 */
#include "lane/HitLog.h"

void HitLog::updateLog(int32_t x, int32_t y, int32_t index)
{
    for (int32_t i = 0; i + 1 < POINT_LOG_LENGTH; ++i) {
        pointLog_[i] = pointLog_[i + 1];
        hitTargetIndex_[i] = hitTargetIndex_[i + 1];
    }
    pointLog_[POINT_LOG_LENGTH - 1] = Pos{x, y};
    hitTargetIndex_[POINT_LOG_LENGTH - 1] = index;
}

int32_t HitLog::getLastHitTargetIndex(int32_t x, int32_t y) const
{
    // Only the newest sample with a target counts: if it lies 50 or more away, the answer is -1.
    for (int32_t i = POINT_LOG_LENGTH - 1; i >= 0; --i) {
        if (!pointLog_[i] || hitTargetIndex_[i] < 0)
            continue;
        int64_t dx = static_cast<int64_t>(x) - pointLog_[i]->x;
        int64_t dy = static_cast<int64_t>(y) - pointLog_[i]->y;
        int64_t r = HIT_LOG_AREA_RADIUS;
        return dx * dx + dy * dy < r * r ? hitTargetIndex_[i] : -1;
    }
    return -1;
}
