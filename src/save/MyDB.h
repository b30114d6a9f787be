#pragma once
#include <string>

class MySqlLite;

// Stamps the install date and the date of the latest start into the app-wide store. Nothing in the
// game reads them; they travel with a transferred save.
class MyDB {
public:
    void _install(MySqlLite& store);
    // The device's local date of today as "YYYY-MM-DD".
    static std::string dateLabel();
};
