#include "platform/LargePageHeap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace rt {

namespace {
constexpr const char* TUNABLES = "GLIBC_TUNABLES";
constexpr const char* HEAP_ON_LARGE_PAGES = "glibc.malloc.hugetlb=1";
// Set in the program started again, so that a failed setting never starts it a third time.
constexpr const char* TRIED = "NL_LARGE_PAGE_HEAP_TRIED";

// Large pages are given to memory that asks for them ("madvise"); with "always" every program
// has them already, with "never" none.
bool pagesOnRequest()
{
    std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string line;
    return std::getline(in, line) && line.find("[madvise]") != std::string::npos;
}
bool settingChosen(const char* tunables) { return tunables && std::strstr(tunables, "glibc.malloc.hugetlb"); }

// Where the main heap begins, from the process's map; 0 when it has none.
uintptr_t heapStart()
{
    std::ifstream in("/proc/self/maps");
    std::string line;
    while (std::getline(in, line))
        if (line.size() > 6 && line.compare(line.size() - 6, 6, "[heap]") == 0)
            return std::strtoull(line.c_str(), nullptr, 16);
    return 0;
}
} // namespace

void keepHeapOnLargePages()
{
#if defined(__GLIBC__) && defined(__linux__)
    static const uintptr_t start = settingChosen(std::getenv(TUNABLES)) || !pagesOnRequest() ? 0 : heapStart();
    static uintptr_t marked = 0;
    if (start == 0)
        return;
    // NOTE: the whole heap at once: what it grew by is a region of its own (the kernel keeps a
    // marked region apart), and the pages used before the first marking can be gathered too.
    auto top = reinterpret_cast<uintptr_t>(sbrk(0));
    if (top == marked || top <= start)
        return;
    if (madvise(reinterpret_cast<void*>(start), top - start, MADV_HUGEPAGE) == 0)
        marked = top;
#endif
}

void giveBackFreeHeapMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void useLargePageHeap(char** argv)
{
#if defined(__GLIBC__) && defined(__linux__)
    const char* tunables = std::getenv(TUNABLES);
    // Under valgrind the program started again would run outside it.
    const char* preload = std::getenv("LD_PRELOAD");
    if (std::getenv(TRIED) || settingChosen(tunables) ||
        (preload && std::strstr(preload, "vgpreload")) || !argv || !argv[0] || !pagesOnRequest())
        return;
    std::string value = tunables && *tunables ? std::string(tunables) + ":" + HEAP_ON_LARGE_PAGES : HEAP_ON_LARGE_PAGES;
    if (setenv(TUNABLES, value.c_str(), 1) != 0 || setenv(TRIED, "1", 1) != 0)
        return;
    execv("/proc/self/exe", argv);
    // Not started again: on as before, without the setting.
    if (tunables)
        setenv(TUNABLES, tunables, 1);
    else
        unsetenv(TUNABLES);
#else
    (void)argv;
#endif
}

} // namespace rt
