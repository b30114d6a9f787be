// Writes the empty master database that ships in the installation folder beside the game binary.
// Usage: nl_make_master_db <folder> [app prefix]
#include "save/MySqlLite.h"
#include "shell/AppConfig.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>

// Builds the database under a temporary ".part" name and renames it once the create statement has
// succeeded and the connection is closed. A failure before the rename leaves the final name
// untouched.
int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder> [app prefix]\n", argv[0]);
        return 2;
    }
    std::string prefix = argc > 2 ? argv[2] : AppConfig::DEFAULT_APP_PREFIX;
    std::string file = std::string(argv[1]) + "/" + prefix + "DB_Master.db";
    std::string part = file + ".part";
    std::error_code ec;
    // A leftover ".part" would otherwise be opened with its old contents; having none is no error.
    std::filesystem::remove(part, ec);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(part.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, MySqlLite::createStatement(prefix).c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open can leave db null, so the text then comes from the result code.
        std::fprintf(stderr, "%s: %s\n", part.c_str(), db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        return 1;
    }
    sqlite3_close(db);
    std::filesystem::rename(part, file, ec);
    if (ec) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), ec.message().c_str());
        return 1;
    }
    return 0;
}
