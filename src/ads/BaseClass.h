#pragma once
#include "platform/Object.h"
#include "save/SaveValue.h"

#include <string>

class Main;

// The base of the adverts' long-lived services: their link to the application object, an active
// flag that follows suspend and resume, app-wide store helpers and a log facade that prints nothing.
class BaseClass : public rt::Object {
public:
    explicit BaseClass(std::string name, bool enableDebugLog = false);

    virtual void onActivate() { isActive = true; }
    virtual void onDeactivate() { isActive = false; }
    virtual void exit() { main = nullptr; }

    static void logInfo(const std::string&, const std::string&) {}
    static void logWarning(const std::string&, const std::string&) {}
    static void logError(const std::string&, const std::string&) {}
    void logInfo(const std::string&) const {}
    void logWarning(const std::string&) const {}
    void logError(const std::string&) const {}
    void logDebug(const std::string&) const {}
    void setDebugLogEnabled() { isEnabledDebugLog = true; }
    void setDebugLogDisabled() { isEnabledDebugLog = false; }

protected:
    // The stored text of an app-wide key, or `defaultValue` when the key holds nothing.
    static SaveValue getFromDB(const std::string& key, const SaveValue& defaultValue);
    static void setForDB(const std::string& key, const SaveValue& value, bool flush = false);
    static void flushDB();

    Main* main = nullptr;
    std::string name;
    bool isActive = true;
    bool isEnabledDebugLog = false;
    bool isSupportedPlatform = true;
};
