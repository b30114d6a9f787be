#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace rt {

// Standard Base64 (RFC 4648 alphabet, '=' padding), as the save file travels in a form field.
class Base64 {
public:
    static std::string encode(const unsigned char* data, std::size_t size);
    static std::string encode(const std::vector<unsigned char>& bytes) { return encode(bytes.data(), bytes.size()); }
    static std::string encode(const std::string& bytes)
    {
        return encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    }
    // Line breaks (CR, LF) are skipped; anything else outside the alphabet, misplaced padding, a
    // length that is not a whole number of groups or stray bits after the last byte fail with
    // `error` saying where, and leave `out` untouched.
    static bool decode(const std::string& text, std::vector<unsigned char>& out, std::string* error = nullptr);
};

} // namespace rt
