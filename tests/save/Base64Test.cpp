/*
 * Checks Base64 coding both ways against fixed pairs, the refusal of malformed text, and decoding
 * that tolerates a blank or line breaks.
 */
#include "save/Base64.h"

#include <gtest/gtest.h>

TEST(Base64, EncodesAndDecodesTheStandardVectors)
{
    // The last pair passes its length, 3, because a plain literal would end at its zero byte.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"}, {std::string("\xfb\xff\x00", 3), "+/8A"},
    };
    for (auto& [bytes, text] : cases) {
        EXPECT_EQ(Base64::encode(bytes), text);
        EXPECT_EQ(Base64::decode(text), bytes);
    }
}

TEST(Base64, RejectsWhatIsNotBase64)
{
    for (const char* bad : {"Zg=", "Z===", "Zg=a", "Zm9v!A==", "=Zm9", "Zg==Zg=="})
        EXPECT_FALSE(Base64::decode(bad)) << bad;
}

TEST(Base64, ReadsABlankAsPlusAndSkipsLineBreaks)
{
    EXPECT_EQ(Base64::decode(" /8A"), std::string("\xfb\xff\x00", 3));
    EXPECT_EQ(Base64::decode("Zm9v\r\nYmFy"), "foobar");
}
