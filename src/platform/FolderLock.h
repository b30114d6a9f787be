#pragma once
#include <memory>
#include <string>

namespace rt {

// An advisory lock on a lock file (flock): held while the object lives, and let go by the system
// when the process ends in any way, so that a killed program never leaves it taken. Taking it
// neither changes the lock file nor touches anything else.
class FolderLock {
public:
    enum class Outcome { Taken, HeldElsewhere, Failed };

    // Opens (creating it when missing) and locks `file` without waiting. `why` says what failed.
    static std::unique_ptr<FolderLock> take(const std::string& file, Outcome& outcome, std::string& why);

    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_;
};

} // namespace rt
