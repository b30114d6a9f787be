#pragma once
#include <cstdint>
#include <string>

// The texts of the storage error screens, as the player reads them.
namespace StorageMessages {

constexpr const char* RESTORE_BUTTON = "バックアップデータを使う";

std::string freeSpace(const std::string& freeBytesText);
std::string masterMissing();
std::string masterFailure(int code);
// `backupDate` is empty when there is no backup file to name; `note`, when given, says why the
// save did not open (rich text, ending in a line break).
std::string saveDataFailure(int code, const std::string& backupDate, const std::string& note = {});
// The note of a save refused for being larger than `maxBytes`.
std::string tooLargeNote(uint64_t maxBytes);
std::string restoreSuccess();
std::string restoreFailure();
std::string storageFull(const std::string& freeBytesText);
// The data folder, or a file of the save in it, cannot be written (whatever the free space).
std::string folderNotWritable(const std::string& folder);
// `message` and `fullText` are plain text; they are escaped for the screen's rich text.
std::string sqlError(int id, const std::string& message, const std::string& fullText);
// `text` as rich text that shows it as it stands.
std::string escapeHtml(const std::string& text);

} // namespace StorageMessages
