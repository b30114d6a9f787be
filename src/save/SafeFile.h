#pragma once
#include <cstddef>
#include <functional>
#include <string>

// Whole-file copies that replace a file of the save: written to a temporary file beside the
// target, flushed to disk and renamed over it, so a crash or a power loss leaves the old file or
// the new one, never half of each.
namespace SafeFile {

// The temporary file a replacement of `target` writes first.
std::string tempOf(const std::string& target);

// Changes the copy's first bytes (at most 64 KiB, all of a smaller file) before they are written.
using HeadEdit = std::function<void(char* bytes, size_t size)>;

// Copies `from` over `to`; false, with `to` untouched and no temporary file left, on any failure.
bool replace(const std::string& from, const std::string& to, const HeadEdit& edit = {});

// Removes the temporary file an interrupted replacement of `target` left behind; true when there
// was one.
bool removeLeftover(const std::string& target);

} // namespace SafeFile
