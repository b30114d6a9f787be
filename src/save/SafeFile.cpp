/*
 * Replaces a file by a copy of another so that the target name holds either the old content or the
 * complete new one. The copy goes to a ".part" file beside the target, is synced, and is then
 * renamed over it; removeLeftover clears what an interrupted run left.
 */
#include "save/SafeFile.h"

#include "save/SaveConfig.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace SafeFile {

namespace {

bool sync(int fd, const std::string& path)
{
    auto& hook = SaveConfig::instance().syncFile;
    return hook ? hook(fd, path) : ::fsync(fd) == 0;
}

// Reads as much as `size` holds, short only at the end of the file.
ssize_t readFull(int fd, char* buf, size_t size)
{
    size_t got = 0;
    while (got < size) {
        ssize_t n = ::read(fd, buf + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

bool copyAll(int in, int out, const HeadEdit& edit)
{
    char buf[64 * 1024];
    for (bool first = true;; first = false) {
        // Filling the block lets `edit` see the first 65536 bytes at once, or the whole of a
        // shorter file. An empty file is copied without calling it.
        ssize_t n = readFull(in, buf, sizeof buf);
        if (n <= 0)
            return n == 0;
        if (first && edit)
            edit(buf, static_cast<size_t>(n));
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(out, buf + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            // Zero counts as failure too, otherwise the loop could spin without progress.
            if (w <= 0)
                return false;
            done += w;
        }
    }
}

// The rename only lasts a power loss once the folder that holds it is on disk too.
bool syncFolderOf(const std::string& file)
{
    std::string dir = fs::path(file).parent_path().string();
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = sync(fd, dir);
    ::close(fd);
    return ok;
}

} // namespace

std::string tempOf(const std::string& target) { return target + ".part"; }

bool replace(const std::string& from, const std::string& to, const HeadEdit& edit)
{
    const std::string part = tempOf(to);
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    int out = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // Synced before the rename, or a power loss could leave the new name on unwritten data.
    bool ok = out >= 0 && copyAll(in, out, edit) && sync(out, part);
    ::close(in);
    if (out >= 0 && ::close(out) != 0)
        ok = false;
    if (ok && ::rename(part.c_str(), to.c_str()) != 0)
        ok = false;
    if (!ok) {
        std::fprintf(stderr, "save: %s could not be replaced by a copy of %s\n", to.c_str(), from.c_str());
        ::unlink(part.c_str());
        return false;
    }
    // A false from here comes after the rename: `to` already has the new content.
    return syncFolderOf(to);
}

bool removeLeftover(const std::string& target)
{
    std::error_code ec;
    // False also covers a failed removal, since the error code is not looked at.
    if (!fs::remove(tempOf(target), ec))
        return false;
    std::fprintf(stderr, "save: removed %s, left by an interrupted copy\n", tempOf(target).c_str());
    return true;
}

} // namespace SafeFile
