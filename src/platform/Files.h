#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace rt {

// The file system as the game uses it: whole files in the application storage folder and the
// installation folder. Nothing here throws; every failure returns false and, when asked, a text
// naming what failed and where.
class Files {
public:
    static std::string appStorage(const std::string& relative);
    static std::string installation(const std::string& relative);

    static bool exists(const std::string& path);
    static bool isFolder(const std::string& path);
    // Creates the folder and any missing parents; true when it exists afterwards.
    static bool createFolders(const std::string& path, std::string* error = nullptr);

    static bool readFile(const std::string& path, std::vector<unsigned char>& out, std::string* error = nullptr);
    static bool readText(const std::string& path, std::string& out, std::string* error = nullptr);
    // Replaces the file as a whole: the bytes go to a temporary file beside it, which is synced and
    // renamed over the target, so a crash leaves either the old file or the new one. Missing
    // parent folders are created.
    static bool writeFile(const std::string& path, const void* data, std::size_t size, std::string* error = nullptr);
    static bool writeFile(const std::string& path, const std::vector<unsigned char>& bytes, std::string* error = nullptr)
    {
        return writeFile(path, bytes.data(), bytes.size(), error);
    }
    static bool writeText(const std::string& path, const std::string& text, std::string* error = nullptr)
    {
        return writeFile(path, text.data(), text.size(), error);
    }
    // Adds the text at the end of the file, creating it (and missing parent folders) when absent.
    // A log, not a record: a crash may cut its last line short.
    static bool appendText(const std::string& path, const std::string& text, std::string* error = nullptr);
    // Copies a file over `to` (replacing it the same safe way as writeFile).
    static bool copy(const std::string& from, const std::string& to, std::string* error = nullptr);
    // Removes a file or an empty folder; false when there was nothing to remove.
    static bool remove(const std::string& path, std::string* error = nullptr);

    static bool size(const std::string& path, std::uint64_t& bytes, std::string* error = nullptr);
    // Last modification, in milliseconds since the epoch.
    static bool modificationDate(const std::string& path, double& epochMs, std::string* error = nullptr);
    // Bytes an unprivileged program may still write on the volume holding `folder`.
    static bool freeSpace(const std::string& folder, std::uint64_t& bytes, std::string* error = nullptr);
};

} // namespace rt
