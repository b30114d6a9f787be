#include "platform/ContentVersion.h"

#include <atomic>

namespace rt {

uint64_t nextContentVersion()
{
    // Pictures may be filled on worker threads (decoded images).
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace rt
