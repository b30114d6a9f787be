/*
 * Tests how text files are read on a reader thread and handed to the main thread. Files stands in
 * for the disk and can hold a read back until release(), which makes the states before, during and
 * after loading testable. settle() drains the main-thread queue until the expected state is
 * reached, because a finished read is delivered only there.
 */
#include "platform/MainThreadQueue.h"
#include "shell/TextLoader.h"
#include "shell/TextManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace {

// Files given by the test; a file can be held back until the test releases it.
struct Files {
    std::map<std::string, std::string> texts;
    std::mutex m;
    std::condition_variable cv;
    // Guarded by m once a reader runs; the tests clear it before they create the loader.
    bool released = true;
    // Counted as the last touch of this object by a reader thread.
    std::atomic<int> reads{0};

    TextLoader::Reader reader()
    {
        // Captures this, so the Files object has to outlive the reads; tests wait on the reads
        // counter before it goes out of scope. An unknown path returns false and leaves out
        // untouched.
        return [this](const std::string& path, std::string& out) {
            bool found = false;
            {
                std::unique_lock lock(m);
                cv.wait(lock, [this] { return released; });
                auto it = texts.find(path);
                if (it != texts.end()) {
                    out = it->second;
                    found = true;
                }
            }
            ++reads;
            return found;
        };
    }
    void release()
    {
        {
            std::lock_guard lock(m);
            released = true;
        }
        cv.notify_all();
    }
};

// Hands finished reads over as the stage does between frames.
void settle(const std::function<bool()>& done)
{
    // Gives up after 400 rounds of at least 1 ms, so a read that never arrives fails the test's
    // own checks instead of hanging. The drain after the loop takes what was queued since the last
    // round.
    for (int i = 0; i < 400 && !done(); ++i) {
        rt::MainThreadQueue::instance().drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    rt::MainThreadQueue::instance().drain();
}

TEST(TextFiles, LineEndsOfEveryKindGiveTheSameTrimmedText)
{
    Files files;
    // Leading breaks and spaces go, CRLF becomes a single \r and the trailing break is cut, which
    // leaves "a\tb\rc".
    files.texts["textfile/crlf.txt"] = "\r\n\r\n  a\tb\r\nc\r\n";
    files.texts["textfile/lf.txt"] = "\n\na\tb\nc\n";
    files.texts["textfile/cr.txt"] = "a\tb\rc\r  ";
    // A leading tab survives the trimming, unlike leading spaces and line ends.
    files.texts["textfile/tab.txt"] = "\n\tx\n";
    TextManager tm(files.reader());
    for (const char* n : {"crlf.txt", "lf.txt", "cr.txt", "tab.txt", "missing.txt"})
        tm.addFile(n);
    settle([&] {
        // The missing file never yields a text to wait for, so its read is covered by the count of
        // five.
        return files.reads == 5 && !tm.getLoadText("tab.txt").empty() && !tm.getLoadText("cr.txt").empty() &&
               !tm.getLoadText("lf.txt").empty() && !tm.getLoadText("crlf.txt").empty();
    });
    EXPECT_EQ(tm.getLoadText("crlf.txt"), "a\tb\rc");
    EXPECT_EQ(tm.getLoadText("lf.txt"), "a\tb\rc");
    EXPECT_EQ(tm.getLoadText("cr.txt"), "a\tb\rc");
    EXPECT_EQ(tm.getLoadText("tab.txt"), "\tx");
    EXPECT_EQ(tm.getLoadText("missing.txt"), "");
    tm.clearAllText();
    EXPECT_EQ(tm.getLoadText("lf.txt"), "");
}

TEST(TextFiles, FileStillLoadingReadsEmpty)
{
    Files files;
    files.texts["textfile/slow.txt"] = "done";
    files.released = false;
    TextLoader loader("slow.txt", files.reader());
    // Gives the reader time to reach its wait; the result does not hang on it, since released is
    // still false.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    rt::MainThreadQueue::instance().drain();
    EXPECT_EQ(loader.loadFlg(), 0);
    EXPECT_EQ(loader.getText(), "");
    files.release();
    settle([&] { return loader.loadFlg() == 1 && files.reads == 1; });
    EXPECT_EQ(loader.getText(), "done");
}

TEST(TextFiles, LoaderGoneBeforeItsReadEndsIsLeftAlone)
{
    Files files;
    files.texts["textfile/late.txt"] = "late";
    files.released = false;
    {
        // The loader is destroyed while its read is held back. A destructor that waited for the
        // read would block here, because release() comes later.
        TextLoader loader("late.txt", files.reader());
    }
    files.release();
    // Draining after the release gives a late result the chance to be delivered to the loader that
    // is gone.
    settle([&] { return files.reads == 1; });
    EXPECT_EQ(files.reads, 1);
}

TEST(TextFiles, ShippedTableIsReadFromTheInstallation)
{
    // Without a reader argument the loader reads the real file, which must be installed for this
    // test to pass.
    TextLoader loader("LvTable.txt");
    settle([&] { return loader.loadFlg() == 1; });
    ASSERT_EQ(loader.loadFlg(), 1);
    // Line ends arrive as \r alone, as in the tests with made-up files.
    EXPECT_NE(loader.getText().find('\r'), std::string::npos);
    EXPECT_EQ(loader.getText().find('\n'), std::string::npos);
}

} // namespace
