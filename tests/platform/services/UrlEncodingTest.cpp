/*
 * Checks URL encoding and decoding of single strings, and the building and parsing of whole lists
 * of form fields. Tables pair an input with its expected output, and two round trips show that
 * nothing is lost on the way.
 */
#include "platform/Http.h"

#include <gtest/gtest.h>

using namespace rt;

TEST(UrlEncoding, EncodesFormFieldsTheUsualWay)
{
    // Rows are checked in both directions. Escapes are made per UTF-8 byte, so the two characters
    // of "寿司" give six. The last row passes its length because a plain literal would end at the
    // zero byte.
    struct Case {
        std::string plain, encoded;
    } cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a+b"},
        {"a+b/c=d", "a%2Bb%2Fc%3Dd"},
        {"k&v?#%", "k%26v%3F%23%25"},
        {"寿司", "%E5%AF%BF%E5%8F%B8"},
        {std::string("\0\n", 2), "%00%0A"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(urlEncode(c.plain), c.encoded) << c.plain;
        EXPECT_EQ(urlDecode(c.encoded), c.plain) << c.encoded;
    }
}

TEST(UrlEncoding, DecodeKeepsMalformedEscapesAsTheyStand)
{
    struct Case {
        std::string in, out;
    } cases[] = {
        {"%2b%2B", "++"},
        {"100%", "100%"},
        {"%4", "%4"},
        {"%zz1", "%zz1"},
        {"a+%20b", "a  b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(urlDecode(c.in), c.out) << c.in;
}

TEST(UrlEncoding, EveryByteSurvivesARoundTrip)
{
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    EXPECT_EQ(urlDecode(urlEncode(all)), all);
}

TEST(UrlEncoding, ParsesReplyVariables)
{
    // An empty piece between two "&" is dropped, a name without "=" gets an empty value, the first
    // "=" ends the name, and repeated names are kept in order.
    struct Case {
        std::string reply;
        FormFields vars;
    } cases[] = {
        {"", {}},
        {"res_stat=ok&savekey=AB12cd34&rand_id=x1y2", {{"res_stat", "ok"}, {"savekey", "AB12cd34"}, {"rand_id", "x1y2"}}},
        {"a=1&&b=", {{"a", "1"}, {"b", ""}}},
        {"flag", {{"flag", ""}}},
        {"v=a=b", {{"v", "a=b"}}},
        {"jsonStr=U1Fs%2B%2F%3D%3D&t=a+b", {{"jsonStr", "U1Fs+/=="}, {"t", "a b"}}},
        {"x=1&x=2", {{"x", "1"}, {"x", "2"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseUrlVariables(c.reply), c.vars) << c.reply;
}

TEST(UrlEncoding, EncodedFormParsesBackToItsFields)
{
    // The "&" inside the name travels as %26 and must not split the field when parsed.
    FormFields fields{{"jsonStr", "U1FMaXRl+/=="}, {"name", "寿司 & bar"}, {"empty", ""}};
    EXPECT_EQ(encodeForm(fields), "jsonStr=U1FMaXRl%2B%2F%3D%3D&name=%E5%AF%BF%E5%8F%B8+%26+bar&empty=");
    EXPECT_EQ(parseUrlVariables(encodeForm(fields)), fields);
}
