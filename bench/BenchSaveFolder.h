#pragma once
#include "platform/Paths.h"
#include "save/MySqlLite.h"
#include "save/SaveConfig.h"

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace bench {

// A fresh data folder and installation folder (with the empty master database the save store
// requires) under the temporary folder, for as long as it lives.
class BenchSaveFolder {
public:
    explicit BenchSaveFolder(const std::string& name, const std::string& prefix = "nabelune")
        : root(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(root / "storage");
        std::filesystem::create_directories(root / "install");
        rt::Paths::setAppStorageDir((root / "storage").string());
        rt::Paths::setInstallDir((root / "install").string());
        SaveConfig::instance().freeBytes = [](const std::string&) { return uint64_t(1) << 40; };
        sqlite3* db = nullptr;
        sqlite3_open((root / "install" / (prefix + "DB_Master.db")).c_str(), &db);
        sqlite3_exec(db, MySqlLite::createStatement(prefix).c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    ~BenchSaveFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    BenchSaveFolder(const BenchSaveFolder&) = delete;
    BenchSaveFolder& operator=(const BenchSaveFolder&) = delete;

    std::filesystem::path root;
};

} // namespace bench
