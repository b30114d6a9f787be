#pragma once
#include "platform/Object.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace rt {

// The share stand-in's disk work: picture encoding and file writes run on a thread of their own,
// one job after another in the order asked, and each result is handed to the frame loop (through
// the frame-thread queue). The frame thread never waits on a job; only the writer's end does,
// so that what was asked before the process ends is still written.
class ShareWriter {
public:
    // Runs on the writer's thread: "" when it did its work, else the reason it failed.
    using Job = std::function<std::string()>;
    // Runs on the frame thread with the job's result, unless `owner` is gone by then.
    using Done = std::function<void(const std::string& error)>;

    ShareWriter();
    ~ShareWriter();
    ShareWriter(const ShareWriter&) = delete;
    ShareWriter& operator=(const ShareWriter&) = delete;

    void run(Job job, Done done, Owner owner);

private:
    struct Entry {
        Job job;
        Done done;
        Owner owner;
    };
    void loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Entry> jobs_;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace rt
