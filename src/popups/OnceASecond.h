#pragma once
#include "platform/Clock.h"

#include <cstdint>
#include <optional>

// The popups' once-a-second work: due when the monotonic timer has moved more than 1000 ms
// since the last time it was due, and at once the first time (or after `restart`).
class OnceASecond {
public:
    bool due()
    {
        auto now = static_cast<std::int64_t>(rt::clock().monotonicMs());
        if (last_ && now - *last_ <= 1000)
            return false;
        last_ = now;
        return true;
    }
    void restart() { last_.reset(); }

private:
    std::optional<std::int64_t> last_;
};
