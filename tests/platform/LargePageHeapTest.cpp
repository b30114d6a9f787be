#include "platform/LargePageHeap.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The flags of each region of the main heap, as the kernel lists them.
std::vector<std::string> heapRegionFlags()
{
    std::ifstream in("/proc/self/smaps");
    std::vector<std::string> flags;
    bool inHeap = false;
    for (std::string line; std::getline(in, line);) {
        if (line.find(" [heap]") != std::string::npos)
            inHeap = true;
        else if (line.rfind("VmFlags:", 0) == 0 && inHeap) {
            flags.push_back(line + " ");
            inHeap = false;
        }
    }
    return flags;
}

bool pagesOnRequest()
{
    std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string line;
    return std::getline(in, line) && line.find("[madvise]") != std::string::npos;
}

TEST(LargePageHeap, TheWholeHeapAsksForLargePagesWhatItGrewByToo)
{
    if (!pagesOnRequest())
        GTEST_SKIP() << "this system gives large pages to every program or to none";
    auto allMarked = [] {
        auto regions = heapRegionFlags();
        EXPECT_FALSE(regions.empty());
        for (const std::string& flags : regions)
            EXPECT_NE(flags.find(" hg "), std::string::npos) << flags;
    };
    rt::keepHeapOnLargePages();
    allMarked();
    // Small blocks come from the heap, which grows by them into a region of its own.
    std::vector<std::unique_ptr<char[]>> blocks;
    for (int i = 0; i < 4000; ++i)
        blocks.push_back(std::make_unique<char[]>(4000));
    rt::keepHeapOnLargePages();
    allMarked();
}

} // namespace
