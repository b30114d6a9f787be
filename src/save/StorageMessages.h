#pragma once
#include <string>

// The texts of the storage error screens, as the player reads them.
namespace StorageMessages {

constexpr const char* RESTORE_BUTTON = "バックアップデータを使う";

std::string freeSpace(const std::string& freeBytesText);
std::string masterMissing();
std::string masterFailure(int code);
// `backupDate` is empty when there is no backup file to name.
std::string saveDataFailure(int code, const std::string& backupDate);
std::string restoreSuccess();
std::string restoreFailure();
std::string storageFull(const std::string& freeBytesText);
std::string sqlError(int id, const std::string& message, const std::string& fullText);

} // namespace StorageMessages
