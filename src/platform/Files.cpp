/*
 * Reads, writes, copies and measures files through POSIX calls and std::filesystem, returning
 * false and filling an optional message on failure. Whole-file writes and copies go through
 * replaceFile(), which fills a temporary file, syncs it, renames it over the target and then syncs
 * the folder. A failure before the rename therefore leaves the old file as it was. Appending works
 * on the file in place.
 */
#include "platform/Files.h"
#include "platform/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace rt {

namespace fs = std::filesystem;

namespace {

// Returns false in every case so that callers can write `return fail(...)`. The error number is an
// argument, so it is captured before building the message can change errno.
bool fail(std::string* error, const std::string& what, const std::string& path, int err)
{
    if (error)
        *error = what + " " + path + ": " + std::strerror(err);
    return false;
}

bool fail(std::string* error, const std::string& what, const std::string& path, const std::error_code& ec)
{
    if (error)
        *error = what + " " + path + ": " + ec.message();
    return false;
}

// Closes the descriptor when it goes out of scope.
struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // Hands the descriptor over and forgets it, so the destructor does not close it a second time.
    // replaceFile() needs this to check the result of close() itself.
    int release()
    {
        int f = fd;
        fd = -1;
        return f;
    }
};

// write() may take fewer bytes than asked, so the loop continues from where it stopped, and a
// signal only causes a retry. On false, errno still holds the reason.
bool writeAll(int fd, const unsigned char* data, std::size_t size)
{
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

// Staying in the target's folder keeps the later rename within one directory. The process id and
// counter keep concurrent writers apart, giving names such as save.dat.tmp-1234-0.
std::string temporaryBeside(const std::string& path)
{
    static std::atomic<unsigned> counter{0};
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// Syncing the folder makes the rename itself last through a crash. This is best effort: a failure
// is not reported, as the new content is already in place.
void syncFolderOf(const std::string& path)
{
    fs::path parent = fs::path(path).parent_path();
    int fd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool ensureParent(const std::string& path, std::string* error)
{
    fs::path parent = fs::path(path).parent_path();
    if (parent.empty() || Files::createFolders(parent.string(), error))
        return true;
    // createFolders() has already put its reason in `error`, which becomes the tail of this longer
    // message.
    if (error)
        *error = "cannot write " + path + ": " + *error;
    return false;
}

// Streams `fill` into a temporary file beside `path` and renames it over `path`.
template <class Fill>
bool replaceFile(const std::string& path, std::string* error, Fill fill)
{
    if (path.empty()) {
        if (error)
            *error = "cannot write a file without a name";
        return false;
    }
    if (!ensureParent(path, error))
        return false;
    std::string tmp = temporaryBeside(path);
    // O_EXCL refuses a name that already exists instead of overwriting it. The finished file has
    // mode 0644 less the umask, whatever mode the replaced file had.
    Fd out{::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644)};
    if (out.fd < 0)
        return fail(error, "cannot create", tmp, errno);
    // The data must reach the disk before the rename, or a crash could leave the target name on
    // incomplete content. A failed fill skips the sync.
    if (!fill(out.fd, error) || ::fsync(out.fd) != 0) {
        // Saved first, because close() and unlink() may overwrite errno.
        int err = errno;
        ::close(out.release());
        ::unlink(tmp.c_str());
        // The fill step of copy() writes its own message, which is kept; the one of writeFile()
        // writes none, so an empty string gets the system's reason here.
        if (error && error->empty())
            return fail(error, "cannot write", tmp, err);
        return false;
    }
    // Some file systems report a write error only at close, so this too is checked before the old
    // file is replaced.
    if (::close(out.release()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        return fail(error, "cannot write", tmp, err);
    }
    // rename() swaps the name in one step, so another process opening the path gets either the old
    // file or the new one.
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        return fail(error, "cannot replace", path, err);
    }
    syncFolderOf(path);
    return true;
}

} // namespace

std::string Files::appStorage(const std::string& relative) { return Paths::appStorageDir() + "/" + relative; }

std::string Files::installation(const std::string& relative) { return Paths::installDir() + "/" + relative; }

// The error_code overload does not throw; a path that cannot be examined counts as absent.
bool Files::exists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec);
}

bool Files::isFolder(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

bool Files::createFolders(const std::string& path, std::string* error)
{
    std::error_code ec;
    // The return value is ignored because it is also false when the folder already exists, which
    // counts as success here.
    fs::create_directories(path, ec);
    if (ec)
        return fail(error, "cannot create the folder", path, ec);
    if (!fs::is_directory(path, ec))
        return fail(error, "not a folder:", path, std::make_error_code(std::errc::not_a_directory));
    return true;
}

// Bytes are gathered in a local buffer and swapped in at the end, so `out` is unchanged on
// failure.
bool Files::readFile(const std::string& path, std::vector<unsigned char>& out, std::string* error)
{
    Fd in{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (in.fd < 0)
        return fail(error, "cannot open", path, errno);
    struct stat st {};
    if (::fstat(in.fd, &st) != 0)
        return fail(error, "cannot read", path, errno);
    // Opening a folder read-only succeeds on POSIX systems, so it has to be turned away here.
    if (S_ISDIR(st.st_mode))
        return fail(error, "cannot read", path, EISDIR);
    std::vector<unsigned char> bytes;
    // The size is only a reservation. Reading goes on to the end of the file, so one that grew
    // since fstat() is still read to its end.
    bytes.reserve(std::size_t(st.st_size));
    unsigned char buf[65536];
    for (;;) {
        ssize_t n = ::read(in.fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(error, "cannot read", path, errno);
        }
        if (n == 0)
            break;
        bytes.insert(bytes.end(), buf, buf + n);
    }
    out.swap(bytes);
    return true;
}

bool Files::readText(const std::string& path, std::string& out, std::string* error)
{
    std::vector<unsigned char> bytes;
    if (!readFile(path, bytes, error))
        return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

bool Files::writeFile(const std::string& path, const void* data, std::size_t size, std::string* error)
{
    return replaceFile(path, error, [&](int fd, std::string*) {
        return writeAll(fd, static_cast<const unsigned char*>(data), size);
    });
}

// O_APPEND places each write at the current end of the file. There is no temporary file, so a
// failure midway can leave part of the text behind.
bool Files::appendText(const std::string& path, const std::string& text, std::string* error)
{
    std::string folder = fs::path(path).parent_path().string();
    if (!folder.empty() && !createFolders(folder, error))
        return false;
    Fd out{::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644)};
    if (out.fd < 0)
        return fail(error, "cannot open", path, errno);
    if (!writeAll(out.fd, reinterpret_cast<const unsigned char*>(text.data()), text.size()))
        return fail(error, "cannot write", path, errno);
    return true;
}

bool Files::copy(const std::string& from, const std::string& to, std::string* error)
{
    Fd in{::open(from.c_str(), O_RDONLY | O_CLOEXEC)};
    if (in.fd < 0)
        return fail(error, "cannot open", from, errno);
    struct stat st {};
    if (::fstat(in.fd, &st) != 0 || S_ISDIR(st.st_mode))
        return fail(error, "cannot copy", from, S_ISDIR(st.st_mode) ? EISDIR : errno);
    // The source is already open and checked, so a missing source or a folder fails before
    // anything is created beside `to`.
    return replaceFile(to, error, [&](int fd, std::string* err) {
        unsigned char buf[65536];
        for (;;) {
            ssize_t n = ::read(in.fd, buf, sizeof buf);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return fail(err, "cannot read", from, errno);
            }
            if (n == 0)
                return true;
            if (!writeAll(fd, buf, std::size_t(n)))
                return fail(err, "cannot write a copy of", from, errno);
        }
    });
}

bool Files::remove(const std::string& path, std::string* error)
{
    std::error_code ec;
    // fs::remove() returns false with no error code when nothing was there; that case and an empty
    // path are reported as ENOENT. An empty folder is removed too, a filled one is not.
    if (path.empty() || !fs::remove(path, ec)) {
        if (ec)
            return fail(error, "cannot remove", path, ec);
        return fail(error, "cannot remove", path, ENOENT);
    }
    return true;
}

bool Files::size(const std::string& path, std::uint64_t& bytes, std::string* error)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return fail(error, "cannot read the size of", path, errno);
    if (S_ISDIR(st.st_mode))
        return fail(error, "cannot read the size of", path, EISDIR);
    bytes = std::uint64_t(st.st_size);
    return true;
}

bool Files::modificationDate(const std::string& path, double& epochMs, std::string* error)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return fail(error, "cannot read the date of", path, errno);
    // Whole milliseconds since the epoch, the rest cut off: 12 s and 345678901 ns give 12345.
    epochMs = double(st.st_mtim.tv_sec) * 1000.0 + double(st.st_mtim.tv_nsec / 1000000);
    return true;
}

bool Files::freeSpace(const std::string& folder, std::uint64_t& bytes, std::string* error)
{
    struct statvfs sv {};
    if (::statvfs(folder.c_str(), &sv) != 0)
        return fail(error, "cannot read the free space of", folder, errno);
    // Counts the blocks open to unprivileged users, in units of f_frsize: 1000 blocks of 4096 give
    // 4096000 bytes. Both factors are widened first so the product is computed in 64 bits.
    bytes = std::uint64_t(sv.f_bavail) * std::uint64_t(sv.f_frsize);
    return true;
}

} // namespace rt
