#include "platform/LargePageHeap.h"

#include <benchmark/benchmark.h>

// Every benchmark binary's main: the heap as the game has it, then Google Benchmark's own.
int main(int argc, char** argv)
{
    rt::useLargePageHeap(argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
