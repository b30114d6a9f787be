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

// The address sanitizer serves every block from an allocator of its own, outside the C library's
// heap: there is no heap to mark or to trim.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool HEAP_IS_THE_C_LIBRARYS = false;
#else
constexpr bool HEAP_IS_THE_C_LIBRARYS = true;
#endif
constexpr const char* OTHER_ALLOCATOR = "the address sanitizer's allocator serves the memory";

bool pagesOnRequest()
{
    std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string line;
    return std::getline(in, line) && line.find("[madvise]") != std::string::npos;
}

TEST(LargePageHeap, TheWholeHeapAsksForLargePagesWhatItGrewByToo)
{
    if (!HEAP_IS_THE_C_LIBRARYS)
        GTEST_SKIP() << OTHER_ALLOCATOR;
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

namespace {
long residentKb()
{
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}
} // namespace

TEST(LargePageHeap, MemoryFreedInTheMiddleOfTheHeapGoesBackToTheSystem)
{
    if (!HEAP_IS_THE_C_LIBRARYS)
        GTEST_SKIP() << OTHER_ALLOCATOR;
    // 32 MB in blocks the heap serves, then all freed but the last, which keeps the heap's top.
    std::vector<std::unique_ptr<char[]>> blocks;
    for (int i = 0; i < 2000; ++i) {
        blocks.push_back(std::make_unique<char[]>(16000));
        std::fill_n(blocks.back().get(), 16000, char(i));
    }
    auto last = std::move(blocks.back());
    blocks.clear();
    long before = residentKb();
    rt::giveBackFreeHeapMemory();
    long after = residentKb();
    EXPECT_LT(after, before - 16 * 1024) << before << " kB before, " << after << " kB after";
    EXPECT_EQ(last[0], char(1999));
}
