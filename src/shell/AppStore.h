#pragma once
#include <string>

// What the shell asks of the app-wide store: numbers by key, a flush of what changed, and the
// backup the scene controller makes at every change of scene. The save store implements it; the
// start-up hands it to the application object.
class AppStore {
public:
    virtual ~AppStore() = default;
    // The numeric reading of the value under `key`, or `otherwise` when the key holds nothing
    // (absent, undefined or null).
    virtual double number(const std::string& key, double otherwise) const = 0;
    virtual void setNumber(const std::string& key, double value) = 0;
    virtual void flush() = 0;
    // False when the backup could not be made.
    virtual bool backupEXE() = 0;
};
