#include "save/OneSQL.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

SaveValue arr(SaveArray a) { return SaveValue::array(std::move(a)); }
template <class T>
SaveValue vec(T v)
{
    return SaveValue(std::make_shared<T>(std::move(v)));
}

struct CodecCase {
    const char* name;
    SaveValue value;
    std::string text;
    std::string code;
    SaveValue readBack;
};

} // namespace

TEST(ValueCodec, EveryTypeCodeWritesItsTextAndReadsBack)
{
    const std::string no = std::string();
    const CodecCase cases[] = {
        {"ints", vec(VecI{3, -1, 0}), "3\n-1\n0\n", "VI", vec(VecI{3, -1, 0})},
        {"nested ints", vec(VVI{{1, 2}, {3}, {}}), "1\t2\t\n3\t\n\n", "VVI", vec(VVI{{1, 2}, {3}, {}})},
        {"uints", vec(VecUI{0, 4294967295u}), "0\n4294967295\n", "VUI", vec(VecUI{0, 4294967295u})},
        {"nested uints", vec(VVUI{{7}, {8, 9}}), "7\t\n8\t9\t\n", "VVUI", vec(VVUI{{7}, {8, 9}})},
        {"floats", vec(VecN{1.5, 1e21, 1e-7, 0.1, -2}), "1.5\n1e+21\n1e-7\n0.1\n-2\n", "VN",
         vec(VecN{1.5, 1e21, 1e-7, 0.1, -2})},
        {"nested floats", vec(VVN{{0.25}, {123456789.125}}), "0.25\t\n123456789.125\t\n", "VVN",
         vec(VVN{{0.25}, {123456789.125}})},
        {"booleans", vec(VecB{true, false}), "true\nfalse\n", "VB", vec(VecB{true, false})},
        {"nested booleans", vec(VVB{{false}, {true, true}}), "false\t\ntrue\ttrue\t\n", "VVB", vec(VVB{{false}, {true, true}})},
        {"texts", vec(VecS{"a", std::nullopt, "b c"}), "a\nnull\nb c\n", "VS", vec(VecS{"a", std::nullopt, "b c"})},
        {"nested texts", vec(VVS{{"x", std::nullopt}, {}}), "x\tnull\t\n\n", "VVS", vec(VVS{{"x", std::nullopt}, {}})},
        {"plain array", arr({"a", "b", true}), "a\nb\ntrue\n", "A", arr({"a", "b", true})},
        {"numbers in a plain array come back as texts", arr({1, 2.5, false}), "1\n2.5\nfalse\n", "A", arr({"1", "2.5", false})},
        {"text true in a plain array comes back a boolean", arr({"true", "false"}), "true\nfalse\n", "A", arr({true, false})},
        {"null element", arr({SaveValue::null()}), "null\n", "A", arr({"null"})},
        {"empty array", arr({}), "", "A", arr({})},
        {"nested array, scalar element an empty row", arr({arr({1, "a"}), "x", arr({})}), "1\ta\t\nx\n\n", "AA",
         arr({arr({"1", "a"}), arr({}), arr({})})},
        {"array inside a row joined by commas", arr({arr({arr({1, 2}), 3})}), "1,2\t3\t\n", "AA", arr({arr({"1,2", "3"})})},
        {"vector inside a plain array", arr({vec(VecI{4, 5})}), "4\t5\t\n", "AA", arr({arr({"4", "5"})})},
        {"line feed inside a text splits it", arr({"a\nb"}), "a\nb\n", "A", arr({"a", "b"})},
        {"empty int vector", vec(VecI{}), "", "VI", vec(VecI{})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto [text, code] = OneSQL::arrayTOcsv(c.value);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(code, c.code);
        SaveValue back = code == "A" || code == "AA" ? OneSQL::csvToArray(text, code) : OneSQL::csvToVector(text, code);
        EXPECT_TRUE(sameContent(back, c.readBack)) << back.toString();
    }
}

TEST(ValueCodec, UndefinedNaNAndUndefinedTextAreWrittenEmptyAndReplacedInTheCallersArray)
{
    SaveValue a = arr({SaveValue(), SaveValue(NAN), "undefined", "keep"});
    EXPECT_EQ(OneSQL::arrayTOcsv(a).first, "\n\n\nkeep\n");
    EXPECT_TRUE(sameContent(a, arr({"", "", "", "keep"})));

    auto floats = std::make_shared<VecN>(VecN{1, NAN});
    EXPECT_EQ(OneSQL::arrayTOcsv(SaveValue(floats)).first, "1\n0\n");
    EXPECT_EQ((*floats)[1], 0);

    auto texts = std::make_shared<VecS>(VecS{"undefined"});
    EXPECT_EQ(OneSQL::arrayTOcsv(SaveValue(texts)).first, "\n");
    EXPECT_EQ((*texts)[0], std::optional<std::string>(""));
}

// A flush compares what it would write without writing its text: the replacements must be the very
// ones the writer makes, nested rows included.
TEST(ValueCodec, ReplacingUnwritableElementsChangesTheArrayAsWritingItDoes)
{
    auto cases = [] {
        return std::vector<SaveValue>{
            arr({SaveValue(), SaveValue(NAN), "undefined", "keep", SaveValue(true), SaveValue::null()}),
            arr({arr({SaveValue(), "undefined", arr({SaveValue(NAN)})}), SaveValue(NAN), vec(VecN{NAN, 2}),
                 vec(VecS{"undefined", std::nullopt}), vec(VVN{{NAN}})}),
            vec(VecN{1, NAN}),
            vec(VecS{"undefined", "x", std::nullopt}),
            vec(VVN{{NAN, 1}, {}}),
            vec(VVS{{"undefined"}, {std::nullopt}}),
            vec(VecI{1, 2}),
        };
    };
    auto written = cases(), replaced = cases();
    for (size_t i = 0; i < written.size(); ++i) {
        SCOPED_TRACE(i);
        OneSQL::arrayTOcsv(written[i]);
        OneSQL::replaceUnwritable(replaced[i]);
        EXPECT_TRUE(sameContent(written[i], replaced[i])) << written[i].toString() << " / " << replaced[i].toString();
    }
}

TEST(ValueCodec, VectorElementsAreReadWithTheNumberReadingOfTheirType)
{
    struct Case {
        std::string text, code;
        SaveValue expected;
    };
    const Case cases[] = {
        {" 7 \n\nabc\n3.9\n-3.9\n", "VI", vec(VecI{7, 0, 0, 3, -3})},
        {"4294967297\n-1\n", "VI", vec(VecI{1, -1})},
        {"-1\n1e3\n", "VUI", vec(VecUI{4294967295u, 1000})},
        {"\n2e-1\n", "VN", vec(VecN{0, 0.2})},
        {"true\nfalse\n\nnull\nundefined\nyes\n", "VB", vec(VecB{true, false, false, false, false, true})},
        {"null\nundefined\nx\n", "VS", vec(VecS{std::nullopt, std::nullopt, "x"})},
    };
    for (const auto& c : cases) {
        SaveValue v = OneSQL::csvToVector(c.text, c.code);
        EXPECT_TRUE(sameContent(v, c.expected)) << c.code << ": " << v.toString();
    }
    auto nan = OneSQL::csvToVector("x\n", "VN");
    EXPECT_TRUE(std::isnan((*nan.get<VecN>())[0]));
}

TEST(NumberText, ShortestFormWithExponentsAtTheEdges)
{
    const std::pair<double, const char*> cases[] = {
        {0, "0"},        {-0.0, "0"},          {5, "5"},         {-12, "-12"},         {0.1, "0.1"},
        {1.0 / 3, "0.3333333333333333"},       {1e21, "1e+21"},  {1e20, "100000000000000000000"},
        {1.5e-7, "1.5e-7"}, {0.000001, "0.000001"}, {123.456, "123.456"}, {NAN, "NaN"}, {-INFINITY, "-Infinity"},
    };
    for (auto [d, text] : cases)
        EXPECT_EQ(savenum::numberText(d), text);
}

TEST(NumberReading, DecimalTextsOnly)
{
    EXPECT_EQ(savenum::readNumber(""), 0);
    EXPECT_EQ(savenum::readNumber("  "), 0);
    EXPECT_EQ(savenum::readNumber(" -1.5e2 "), -150);
    EXPECT_EQ(savenum::readNumber(".5"), 0.5);
    EXPECT_TRUE(std::isnan(savenum::readNumber("5px")));
    EXPECT_TRUE(std::isnan(savenum::readNumber("1e")));
    EXPECT_TRUE(std::isnan(savenum::readNumber("true")));
}
