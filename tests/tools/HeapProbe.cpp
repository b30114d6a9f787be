#include "platform/LargePageHeap.h"

#include <cstdio>
#include <cstdlib>

// Prints the C library's settings and the arguments as the program runs after asking for its
// heap on large pages, for tests/e2e/large_page_heap.sh.
int main(int argc, char** argv)
{
    rt::useLargePageHeap(argv);
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    std::printf("tunables=%s\n", tunables ? tunables : "(none)");
    for (int i = 1; i < argc; ++i)
        std::printf("arg=[%s]\n", argv[i]);
    return 0;
}
