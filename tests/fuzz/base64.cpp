#include "FuzzTarget.h"

#include "platform/Base64.h"

#include <vector>

// Any text either decodes or is refused with a reason; what decodes is the one canonical form of
// its bytes (line breaks aside), and any bytes survive encoding and decoding.
NL_FUZZ_TARGET(base64)
{
    std::string in = fuzz::text(data, size);
    std::vector<unsigned char> bytes;
    std::string error;
    if (rt::Base64::decode(in, bytes, &error)) {
        std::string bare;
        for (char c : in)
            if (c != '\r' && c != '\n')
                bare += c;
        fuzz::require(rt::Base64::encode(bytes) == bare, "decoded text encodes back to itself");
    } else {
        fuzz::require(!error.empty(), "a refusal says why");
    }
    std::vector<unsigned char> back;
    fuzz::require(rt::Base64::decode(rt::Base64::encode(data, size), back), "encoded bytes decode");
    fuzz::require(back == std::vector<unsigned char>(data, data + size), "bytes survive a round trip");
    return 0;
}
