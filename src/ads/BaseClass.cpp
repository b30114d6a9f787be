/*
 * Reads and writes the app-wide store through the application object, which is fetched afresh on
 * each call, so the helpers need no instance and do nothing while the application or its store is
 * absent.
 */
#include "ads/BaseClass.h"

#include "save/MySqlLite.h"
#include "shell/Main.h"

BaseClass::BaseClass(std::string n, bool enableDebugLog)
    : main(Main::getInstance()), name(std::move(n)), isEnabledDebugLog(enableDebugLog)
{
}

SaveValue BaseClass::getFromDB(const std::string& key, const SaveValue& defaultValue)
{
    Main* m = Main::getInstance();
    if (!m || !m->so)
        return defaultValue;
    auto it = m->so->data.find(key);
    // A key that holds undefined or null counts as absent, so the default wins.
    if (it == m->so->data.end() || it->second.isUndefined() || it->second.isNull())
        return defaultValue;
    return it->second;
}

void BaseClass::setForDB(const std::string& key, const SaveValue& value, bool flush)
{
    Main* m = Main::getInstance();
    if (!m || !m->so)
        return;
    m->so->data[key] = value;
    if (flush)
        m->so->flush();
}

void BaseClass::flushDB()
{
    Main* m = Main::getInstance();
    if (m && m->so)
        m->so->flush();
}
