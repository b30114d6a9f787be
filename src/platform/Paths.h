#pragma once
#include <string>

namespace rt {

// Where the program finds its shipped files and keeps the player's. The runner sets them from
// its options; the defaults suit a build tree.
struct Paths {
    // Shipped, read-only files (symbols, tables): <binary folder>/assets when it is there,
    // else <source>/assets, unless set.
    static const std::string& assetsDir();
    static void setAssetsDir(const std::string& dir);
    // The installation folder (the master database lives here): the build folder unless set.
    static const std::string& installDir();
    static void setInstallDir(const std::string& dir);
    // The application's private storage folder (the save database): the XDG data folder unless set.
    static const std::string& appStorageDir();
    static void setAppStorageDir(const std::string& dir);

    static std::string asset(const std::string& relative) { return assetsDir() + "/" + relative; }
};

} // namespace rt
