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
// Call it first in main, before any thread starts.
void useLargePageHeap(char** argv);

} // namespace rt
