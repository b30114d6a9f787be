/*
 * Checks Base64 both ways: known pairs, random bytes of many lengths, and texts that must be
 * refused. Decoding returns false with a reason in the optional error text, and writes its output
 * only on success.
 */
#include "platform/Base64.h"

#include <gtest/gtest.h>

#include <random>

using namespace rt;

TEST(Base64, MatchesTheStandardVectors)
{
    // The last case needs the two symbols that are neither letters nor digits: FB FF BF splits
    // into the 6-bit values 62, 63, 62, 63, which gives "+/+/".
    struct Case {
        std::string plain, encoded;
    } cases[] = {
        {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xfb\xff\xbf", "+/+/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64::encode(c.plain), c.encoded);
        std::vector<unsigned char> out;
        ASSERT_TRUE(Base64::decode(c.encoded, out)) << c.encoded;
        EXPECT_EQ(std::string(out.begin(), out.end()), c.plain);
    }
}

TEST(Base64, RandomBytesOfEveryLengthRoundTrip)
{
    // The fixed seed repeats the same bytes on each run. Lengths 0 to 299 take in each remainder
    // of three, and so each kind of padding.
    std::mt19937 gen(20261227);
    for (std::size_t len = 0; len < 300; ++len) {
        std::vector<unsigned char> bytes(len);
        for (auto& b : bytes)
            b = static_cast<unsigned char>(gen());
        std::vector<unsigned char> back;
        ASSERT_TRUE(Base64::decode(Base64::encode(bytes), back)) << len;
        EXPECT_EQ(back, bytes) << len;
    }
}

TEST(Base64, LineBreaksAreSkipped)
{
    std::vector<unsigned char> out;
    ASSERT_TRUE(Base64::decode("Zm9v\r\nYmFy\n", out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "foobar");
}

TEST(Base64, BadInputIsRejectedAndLeavesTheOutputAlone)
{
    // In "Zh==" the h stands for 33, binary 100001, yet a single byte uses only its top two bits,
    // so the last four must be zero; "Zg==" with 100000 passes.
    struct Case {
        std::string text, errorHas;
    } cases[] = {
        {"Zg=", "ends inside"},
        {"Zm9vY", "ends inside"},
        {"Z===", "padding at position 1"},
        {"=Zg=", "padding at position 0"},
        {"Zm9v!mFy", "character 33 at position 4"},
        {"Zm9v YmFy", "'+' decoded as a space"},
        {"Zg==Zg==", "data after padding"},
        {"Zm=v", "data after padding"},
        {"Zh==", "stray bits"},
        {"Zm9=", "stray bits"},
        {"Zm9v-_", "character 45"},
    };
    for (const auto& c : cases) {
        // Starts filled, so a decoder that clears or part-fills the output before it fails is
        // caught.
        std::vector<unsigned char> out{1, 2, 3};
        std::string error;
        EXPECT_FALSE(Base64::decode(c.text, out, &error)) << c.text;
        EXPECT_NE(error.find(c.errorHas), std::string::npos) << c.text << ": " << error;
        EXPECT_EQ(out, (std::vector<unsigned char>{1, 2, 3})) << c.text;
    }
}
