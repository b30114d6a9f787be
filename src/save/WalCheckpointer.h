#pragma once
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

// Moves the live database's write-ahead log into the file on a worker thread of its own, with a
// connection of its own, so that no save on the frame thread waits for the disk syncs a
// checkpoint makes. The frame thread only says how long the log has grown; nothing comes back.
class WalCheckpointer {
public:
    // Every this many pages the log grows, it is put into the file (a save adds about three).
    static constexpr int CHECKPOINT_PAGES = 256;
    // The log starts again from its beginning only when a save finds everything in it already
    // copied, which saves coming faster than the disk syncs (headless play) never do while the
    // worker copies. A log this long is put into the file by the saving thread itself, between
    // two saves: the one wait on the disk left to it, which play at 24 frames a second never meets.
    static constexpr int LONGEST_LOG_PAGES = 4 * CHECKPOINT_PAGES;

    explicit WalCheckpointer(std::string dbFile);
    // Waits for a checkpoint under way and closes the connection: the file may be replaced next.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Makes `db`'s commits report the log's length here (in place of SQLite's own checkpoint in
    // the committing thread).
    void watch(sqlite3* db);
    // The log holds `pages` pages after a commit on `db`.
    void logGrew(sqlite3* db, int pages);
    // Keeps the worker from checkpointing while held, once its checkpoint under way has ended:
    // SQLite lets one checkpoint run at a time and refuses the others at once.
    std::unique_lock<std::mutex> pause();
    // Checkpoints asked for and those of them done (one run of the worker serves every ask made
    // before it started); the wait gives up after `timeoutMs` (tests).
    int checkpointsAsked() const;
    int checkpointsDone() const;
    bool waitForCheckpoints(int done, int timeoutMs) const;

private:
    void run();
    void checkpoint();

    const std::string dbFile_;
    // The committing thread's own.
    int lastPages_ = 0;
    int nextCheckpointAt_ = CHECKPOINT_PAGES;
    sqlite3* db_ = nullptr;
    mutable std::mutex mutex_;
    std::mutex checkpointing_;
    mutable std::condition_variable wake_;
    bool due_ = false;
    bool stop_ = false;
    bool failureLogged_ = false;
    int asked_ = 0;
    int done_ = 0;
    std::thread thread_;
};
