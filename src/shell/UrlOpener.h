#pragma once
#include <functional>
#include <string>

// Where outside addresses go to be opened in the system browser. The application connects the
// runtime's opener here; until then (and in tests) nothing is started. Only http and https
// addresses are ever passed on.
class UrlOpener {
public:
    using Fn = std::function<bool(const std::string&)>;
    static void set(Fn fn);
    // False when the address was refused or the opener failed; callers ignore the result.
    static bool open(const std::string& url);
    static bool isWebAddress(const std::string& url);
};
