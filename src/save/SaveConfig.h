#pragma once
#include "platform/Geom.h"

#include <cstdint>
#include <functional>
#include <string>

// Settings of the save store and the transfer, set by the application object before the first
// store opens. The identifiers default to the application's configuration; tests swap the probes.
struct SaveConfig {
    SaveConfig();

    // The configured app prefix; names the database files and the app-wide store's table.
    std::string appPrefix;
    // The makers' API server (host, optionally ":port") and this app's numeric id on it.
    std::string domain;
    int appID;
    // On a Windows desktop a missing master file is created instead of reported.
    bool windowsDesktop = false;

    // Free bytes of the volume holding `dir`; the file system's figure unless replaced.
    std::function<uint64_t(const std::string& dir)> freeBytes;
    // True while the application is suspended (the error screen is not raised meanwhile).
    std::function<bool()> suspended;
    // The visible area in stage units, as the application object holds it; the stage's when unset.
    std::function<rt::Rectangle()> displayArea;

    static SaveConfig& instance();
};
