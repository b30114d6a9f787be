#pragma once
#include <optional>
#include <string>

// Standard Base64 (RFC 4648 alphabet, with padding), the form the save file travels in.
namespace Base64 {
std::string encode(const std::string& bytes);
// Strict: the alphabet, padding only at the end, a length that is a multiple of four. Line breaks
// are skipped, and a blank counts as "+", which a form decoder makes of an unescaped plus sign.
std::optional<std::string> decode(const std::string& text);
} // namespace Base64
