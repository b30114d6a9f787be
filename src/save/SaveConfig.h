#pragma once
#include "platform/Geom.h"

#include <cstdint>
#include <functional>
#include <string>

namespace rt {
class OptionParser;
}

// Settings of the save store and the transfer, set by the application object before the first
// store opens. The identifiers default to the application's configuration; tests swap the probes.
struct SaveConfig {
    SaveConfig();

    // The game store's prefix; its table is the one a save holds besides the app-wide store's.
    static constexpr const char* GAME_STORE = "gameMain";
    // The environment variable that names the transfer server (--transfer-server wins over it).
    static constexpr const char* SERVER_VARIABLE = "NABELUNE_TRANSFER_SERVER";

    // The configured app prefix; names the database files and the app-wide store's table.
    std::string appPrefix;
    // The makers' API server, scheme included ("https://host[:port][/path]"; plain "http://" only
    // to this machine), and this app's numeric id on it.
    std::string transferServer;
    int appID;
    // On a Windows desktop a missing master file is created instead of reported.
    bool windowsDesktop = false;

    // Free bytes of the volume holding `dir`; the file system's figure unless replaced.
    std::function<uint64_t(const std::string& dir)> freeBytes;
    // True while the application is suspended (the error screen is not raised meanwhile).
    std::function<bool()> suspended;
    // The visible area in stage units, as the application object holds it; the stage's when unset.
    std::function<rt::Rectangle()> displayArea;
    // Flushes a written file or folder to disk; fsync unless replaced (tests watch the order).
    std::function<bool(int fd, const std::string& path)> syncFile;
    // How long an open waits for another program (a second copy of the game, a backup tool) to
    // let go of the database before it counts as in use.
    int busyTimeoutMs = 3000;

    static SaveConfig& instance();

    // The --transfer-server option and its environment variable; both set the server of the
    // application's configuration. An address the transfer would refuse is a bad command line.
    static void addOptions(rt::OptionParser& parser);
};
