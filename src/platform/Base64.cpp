/*
 * Converts bytes to Base64 text and back, 24 bits at a time: three bytes on one side, four
 * characters of six bits on the other. Encoding handles a short tail after its main loop. Decoding
 * is strict and gathers its result apart from the caller's vector, with failures leaving through
 * one helper that words the message.
 */
#include "platform/Base64.h"

namespace rt {

namespace {
const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverse of the alphabet table: gives the index 0 to 63, or -1 for a character outside it. '='
// also gives -1, so decode has to deal with padding before calling this.
int sextet(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Returns false in each case, so a caller can fail and report in one statement; a null error just
// drops the message.
bool reject(std::string* error, const std::string& why)
{
    if (error)
        *error = "not Base64: " + why;
    return false;
}
} // namespace

std::string Base64::encode(const unsigned char* data, std::size_t size)
{
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((size + 2) / 3 * 4);
    std::size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for an unsigned size of 0 or 1.
    for (; i + 2 < size; i += 3) {
        unsigned v = (unsigned(data[i]) << 16) | (unsigned(data[i + 1]) << 8) | data[i + 2];
        out += alphabet[v >> 18];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    // One byte is left over. For 'M' (0x4D) v is 0x4D0000, giving indexes 19 and 16, so the output
    // is "TQ==".
    if (i + 1 == size) {
        unsigned v = unsigned(data[i]) << 16;
        out += alphabet[v >> 18];
        out += alphabet[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == size) {
        unsigned v = (unsigned(data[i]) << 16) | (unsigned(data[i + 1]) << 8);
        out += alphabet[v >> 18];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

bool Base64::decode(const std::string& text, std::vector<unsigned char>& out, std::string* error)
{
    // Swapped into out only on the two success paths, so a failure cannot leave half a result
    // there. Success replaces the old content of out rather than appending to it.
    std::vector<unsigned char> bytes;
    bytes.reserve(text.size() / 4 * 3);
    unsigned group = 0;
    int filled = 0;  // sextets in the current group
    int padding = 0; // '=' seen so far
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n')
            continue;
        if (c == '=') {
            // A byte needs at least two sextets, so '=' cannot be the first or second character of
            // a group. This also limits padding to two.
            if (filled < 2)
                return reject(error, "padding at position " + std::to_string(i));
            // Padding counts towards the four characters but adds no bits to group, which is why
            // the cases below shift by different amounts.
            ++padding;
            ++filled;
        } else {
            int v = sextet(c);
            if (v < 0) {
                std::string why = "character " + std::to_string(static_cast<unsigned char>(c)) + " at position "
                    + std::to_string(i);
                // NOTE: a '+' read back from a form body without its escape arrives as a space.
                if (c == ' ')
                    why += " (a '+' decoded as a space?)";
                return reject(error, why);
            }
            if (padding > 0)
                return reject(error, "data after padding at position " + std::to_string(i));
            group = (group << 6) | unsigned(v);
            ++filled;
        }
        if (filled == 4) {
            if (padding == 0) {
                bytes.push_back(static_cast<unsigned char>(group >> 16));
                bytes.push_back(static_cast<unsigned char>(group >> 8));
                bytes.push_back(static_cast<unsigned char>(group));
            } else if (padding == 1) {
                // Three sextets hold 18 bits, of which two bytes use 16; the low two must be zero.
                if (group & 0x3)
                    return reject(error, "stray bits before the padding at position " + std::to_string(i));
                group >>= 2;
                bytes.push_back(static_cast<unsigned char>(group >> 8));
                bytes.push_back(static_cast<unsigned char>(group));
            } else {
                // Two sextets hold 12 bits for one byte. "TQ==" gives 0x4D0, whose low four bits
                // are zero, and shifts down to 0x4D; "TR==" gives 0x4D1 and is refused.
                if (group & 0xF)
                    return reject(error, "stray bits before the padding at position " + std::to_string(i));
                group >>= 4;
                bytes.push_back(static_cast<unsigned char>(group));
            }
            if (padding > 0) {
                // Only line breaks may follow the closing padding.
                for (std::size_t j = i + 1; j < text.size(); ++j)
                    if (text[j] != '\r' && text[j] != '\n')
                        return reject(error, "data after padding at position " + std::to_string(j));
                out.swap(bytes);
                return true;
            }
            group = 0;
            filled = 0;
        }
    }
    // Empty text, or text of line breaks alone, gets here with filled at 0 and succeeds with an
    // empty result.
    if (filled != 0)
        return reject(error, "the text ends inside a group of four");
    out.swap(bytes);
    return true;
}

} // namespace rt
