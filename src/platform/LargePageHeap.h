#pragma once

namespace rt {

// Puts the C library's heap on the system's large pages, where the system gives them only to
// memory that asks. A frame draws hundreds of small things from hundreds of pictures all over a
// target far larger than the caches; on ordinary pages it spends much of its time finding those
// pages again (about a tenth of a busy frame). The C library reads that setting only as a program
// starts, so a program that lacks it starts itself again, once, with it, the same arguments and
// the rest of its environment. It goes on as it is where that cannot be done or should not be:
// not the GNU C library, no large pages on request, the setting already chosen by whoever started
// the program, a run under valgrind (which would not follow the new start), or a failed start.
// Call it first in main, before any thread starts. The benchmarks use it: they run long after
// they start.
void useLargePageHeap(char** argv);

// The same heap without starting again, for the game, whose start-up counts: marks the C
// library's main heap for large pages as it is now. The heap grows later, so the loop calls it
// between frames; a call that finds the heap as it left it costs nothing. It does nothing where
// `useLargePageHeap` would not start again, and where the program was started with the setting.
void keepHeapOnLargePages();

// Gives the free memory of the C library's heaps back to the system. Memory freed in the middle
// of a heap (a worker's finished buffers, a scene left) stays with the process otherwise. Takes
// about a millisecond: the loop calls it now and then, between frames.
void giveBackFreeHeapMemory();

} // namespace rt
