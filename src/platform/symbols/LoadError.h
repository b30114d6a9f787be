#pragma once
#include <stdexcept>
#include <string>

namespace rt {

// A shipped file (a symbol file, a table) that cannot be used: the message names the file, the
// symbol or entry, and what is wrong with it.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace rt
