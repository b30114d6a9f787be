/*
 * Takes an exclusive flock without waiting and ties it to an object: the descriptor opened in take
 * passes to the returned FolderLock, whose destructor closes it and so drops the lock.
 */
#include "platform/FolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace rt {

std::unique_ptr<FolderLock> FolderLock::take(const std::string& file, Outcome& outcome, std::string& why)
{
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A lock file the program may only read still locks.
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        outcome = Outcome::Failed;
        why = file + ": " + std::strerror(errno);
        return nullptr;
    }
    int rc;
    // A signal can interrupt flock, so EINTR alone repeats the call; a lock held elsewhere ends
    // the loop at once with EWOULDBLOCK.
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        outcome = errno == EWOULDBLOCK ? Outcome::HeldElsewhere : Outcome::Failed;
        why = file + ": " + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    outcome = Outcome::Taken;
    return std::unique_ptr<FolderLock>(new FolderLock(fd));
}

FolderLock::~FolderLock() { ::close(fd_); }

} // namespace rt
