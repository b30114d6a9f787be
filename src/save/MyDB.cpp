/*
 * Writes the date labels: the install pair only while "install" is missing or 0, the active one on
 * every call, then flushes once.
 */
#include "save/MyDB.h"

#include "platform/Clock.h"
#include "save/MySqlLite.h"

#include <cstdio>
#include <ctime>

std::string MyDB::dateLabel()
{
    std::time_t t = static_cast<std::time_t>(rt::clock().epochMs() / 1000);
    std::tm lt{};
    localtime_r(&t, &lt);
    char buf[32];
    // tm_year counts from 1900 and tm_mon from 0, so month 0 prints as 01.
    std::snprintf(buf, sizeof buf, "%d-%02d-%02d", lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday);
    return buf;
}

void MyDB::_install(MySqlLite& store)
{
    std::string label = dateLabel();
    auto it = store.data.find("install");
    if (it == store.data.end() || it->second.toInt() == 0) {
        store.data["install"] = SaveValue(1);
        store.data["install_date_label"] = SaveValue(label);
    }
    store.data["active_label"] = SaveValue(label);
    store.flush();
}
