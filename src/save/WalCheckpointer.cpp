/*
 * Runs write-ahead log checkpoints on a worker thread, prompted by the commit hook. A commit
 * reports the log's length to logGrew, which raises due_ under mutex_ and wakes run. The worker
 * then checkpoints with mutex_ released, so a commit does not wait for the disk to hand in its
 * request. checkpointing_ is a separate lock, held for the length of a worker checkpoint.
 */
#include "save/WalCheckpointer.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>

namespace {
// A result other than SQLITE_OK would surface as an error of the statement that committed.
int onCommit(void* self, sqlite3* db, const char*, int pages)
{
    static_cast<WalCheckpointer*>(self)->logGrew(db, pages);
    return SQLITE_OK;
}
} // namespace

// The thread starts during construction, so thread_ must stay the last member: run uses the others
// at once.
WalCheckpointer::WalCheckpointer(std::string dbFile) : dbFile_(std::move(dbFile)), thread_([this] { run(); }) {}

WalCheckpointer::~WalCheckpointer()
{
    {
        // Setting the flag under the lock keeps the worker from missing it between its test and
        // its sleep.
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

// The hook keeps a bare pointer to this object, which must outlive the commits on db.
void WalCheckpointer::watch(sqlite3* db) { sqlite3_wal_hook(db, onCommit, this); }

void WalCheckpointer::logGrew(sqlite3* db, int pages)
{
    // A shorter log means it has started again from its beginning, so the old threshold no longer
    // fits.
    if (pages < lastPages_)
        nextCheckpointAt_ = CHECKPOINT_PAGES;
    lastPages_ = pages;
    // NOTE: this copies only what the worker's checkpoints left, and gives way at once while one
    // runs.
    if (pages >= LONGEST_LOG_PAGES)
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (pages < nextCheckpointAt_)
        return;
    // Counted from the length reached: a report at 260 pages sets the next request at 516.
    nextCheckpointAt_ = pages + CHECKPOINT_PAGES;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        due_ = true;
        ++asked_;
    }
    // The worker and waitForCheckpoints share wake_, so waking just one could reach the wrong one.
    wake_.notify_all();
}

// Holds back the worker only; the checkpoint made inside logGrew does not take this lock.
std::unique_lock<std::mutex> WalCheckpointer::pause() { return std::unique_lock<std::mutex>(checkpointing_); }

int WalCheckpointer::checkpointsAsked() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return asked_;
}

int WalCheckpointer::checkpointsDone() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return done_;
}

bool WalCheckpointer::waitForCheckpoints(int done, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    return wake_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return done_ >= done; });
}

void WalCheckpointer::run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return due_ || stop_; });
        // Stopping wins over a request still pending, which is then not served.
        if (stop_)
            break;
        due_ = false;
        // Noted before unlocking: requests 1 and 2 are served by one run, while a third arriving
        // during it sets due_ again for the next.
        const int serving = asked_;
        lock.unlock();
        checkpoint();
        lock.lock();
        // Counts runs that ended, including those that failed or copied only part.
        done_ = serving;
        wake_.notify_all();
    }
    lock.unlock();
    if (db_)
        sqlite3_close_v2(db_);
    db_ = nullptr;
}

// NOTE: a passive checkpoint never blocks the frame thread's writer; what it cannot copy while a
// save is being written waits for the next one.
void WalCheckpointer::checkpoint()
{
    std::lock_guard<std::mutex> one(checkpointing_);
    // A connection finds the log only once it has read the database.
    if (!db_ && (sqlite3_open_v2(dbFile_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
                 sqlite3_exec(db_, "PRAGMA schema_version", nullptr, nullptr, nullptr) != SQLITE_OK)) {
        // A failed open can still leave a handle to close. Clearing db_ makes the next request try
        // again.
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    int rc = db_ ? sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) : SQLITE_CANTOPEN;
    // Busy is an ordinary outcome and stays silent; other failures are printed once per object.
    if (rc != SQLITE_OK && rc != SQLITE_BUSY && !failureLogged_) {
        failureLogged_ = true;
        std::fprintf(stderr, "save: the log of %s could not be put into it: %s\n", dbFile_.c_str(),
                     db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    }
}
