#include "platform/services/ShareWriter.h"

#include "platform/MainThreadQueue.h"

#include <optional>

namespace rt {

ShareWriter::ShareWriter()
{
    // The queue the results go to outlives the writer, also at the end of the process.
    MainThreadQueue::instance();
}

ShareWriter::~ShareWriter()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void ShareWriter::run(Job job, Done done, Owner owner)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back({std::move(job), std::move(done), std::move(owner)});
        // Started on the first job: most runs never share.
        if (!thread_.joinable())
            thread_ = std::thread([this] { loop(); });
    }
    wake_.notify_one();
}

void ShareWriter::loop()
{
    for (;;) {
        std::optional<Entry> e;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            // NOTE: a stop still lets the jobs asked for run, so their files are written.
            if (jobs_.empty())
                return;
            e.emplace(std::move(jobs_.front()));
            jobs_.pop_front();
        }
        std::string error;
        try {
            error = e->job();
        } catch (const std::exception& x) {
            error = x.what();
        } catch (...) {
            error = "the share could not be written";
        }
        MainThreadQueue::instance().post([done = std::move(e->done), error] { done(error); }, e->owner);
    }
}

} // namespace rt
