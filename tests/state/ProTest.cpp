/*
 * Checks how Pro turns table texts into lookups, and the TableText and TextLoader helpers below
 * it, with small tables made here instead of the shipped ones. makePro hands Pro two readers, one
 * for the typed-in clip tables and one for the text files. The constructor already parses the clip
 * tables, so tests of those skip _start; the sushi and level tables appear only after _start.
 * Trouble in a table does not stop the load: it is noted in loadErrors and the lookups answer with
 * fallback values.
 */
#include "shell/TextLoader.h"
#include "state/Pro.h"
#include "state/TableText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>


namespace {
// The five typed-in tables, sound and small, unless a test replaces one.
std::map<std::string, std::string> soundClips()
{
    // Each row is experience, rice cells and rice supply, with values that follow from the rank so
    // that clamping shows: rank 1 is 10, 5, 21 and rank 99 is 990, 14, 119.
    std::string rank;
    for (int r = 1; r <= 99; ++r)
        rank += std::to_string(r * 10) + "," + std::to_string(5 + r / 10) + "," + std::to_string(20 + r) + "\r";
    std::string neta;
    // Row k holds k falling weights, so row 3 is 3,2,1.
    for (int k = 1; k <= 10; ++k) {
        for (int j = 0; j < k; ++j)
            neta += (j ? "," : "") + std::to_string(k - j);
        neta += "\r";
    }
    return {{"RankTable", rank},
            {"NetaKakuritsuTable", neta},
            {"PlateTable", "0,1,NORMAL,95\r1,3,RARE,5"},
            {"AchievementTable", "1,First,a;b;c\r2,Second,plain"},
            {"TicketTable", "0,SHARI,Rice,r\r1,RARE_PLATE,Rare,p\r2,FILL,Fill,f"}};
}

// A name that is not in the map reads as empty text, which is how a test leaves a table out. The
// readers capture copies of the maps, so they do not depend on the arguments staying alive.
Pro makePro(std::map<std::string, std::string> clips, std::map<std::string, std::string> files = {})
{
    return Pro([clips](const std::string& n) { return clips.count(n) ? clips.at(n) : std::string(); },
               [files](const std::string& n) { return files.count(n) ? files.at(n) : std::string(); });
}

// Builds one tab-separated row: number, id, name, then 35 attribute flags, 38 fields in all. Flag
// z goes to field 3 + z, so z has to stay below fieldCount - 3. Other field counts are for rows
// that must be refused.
std::string sushiLine(int no, const std::string& id, const std::string& name, std::initializer_list<int> flags,
                      int fieldCount = 38)
{
    std::vector<std::string> f(static_cast<size_t>(fieldCount));
    f[0] = std::to_string(no);
    f[1] = id;
    f[2] = name;
    for (int z : flags)
        f[static_cast<size_t>(3 + z)] = "1";
    std::string line;
    for (size_t i = 0; i < f.size(); ++i)
        line += (i ? "\t" : "") + f[i];
    return line;
}
} // namespace

TEST(TableTextConversions, ReadNumbersAsTheTablesDo)
{
    EXPECT_EQ(TableText::toFloat("10 "), 10);
    EXPECT_EQ(TableText::toFloat(" 2.5e3"), 2500);
    EXPECT_EQ(TableText::toFloat(""), 0);
    // Text that is not wholly a number gives NaN, and "inf" is not accepted as one. toInt turns
    // such text into 0, and wraps large values to 32 bits as the next checks show.
    EXPECT_TRUE(std::isnan(TableText::toFloat("abc")));
    EXPECT_TRUE(std::isnan(TableText::toFloat("inf")));
    EXPECT_TRUE(std::isnan(TableText::toFloat("10x")));
    EXPECT_EQ(TableText::toInt("-3.7"), -3);
    EXPECT_EQ(TableText::toInt("2500000000"), -1794967296);
    EXPECT_EQ(TableText::toInt("nope"), 0);
    EXPECT_EQ(TableText::integerPrefix(" 12abc"), 12);
    EXPECT_EQ(TableText::integerPrefix("-7"), -7);
    EXPECT_EQ(TableText::integerPrefix(""), 0);
    EXPECT_EQ(TableText::integerPrefix("x1"), 0);
}

// The blank line is left out of the result, but "c" still reports position 2. Tables that find a
// row by its line depend on this, or one blank line would shift the rows after it.
TEST(TableTextLines, EmptyLinesKeepTheirPositions)
{
    auto lines = TableText::lines("a,b\r\rc", ',');
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].position, 0);
    EXPECT_EQ(lines[1].position, 2);
    EXPECT_EQ(lines[0].fields, (std::vector<std::string>{"a", "b"}));
}

TEST(TableTextLines, LoadedTextHasCrLineEndsAndNoOuterBlanks)
{
    // The blanks and line ends around the text go, but the tab after c stays: in a tab-separated
    // row it marks an empty last field, and losing it would change the field count. Clip text only
    // has its line ends converted and keeps the final one.
    EXPECT_EQ(TextLoader::normalise("  \r\na\r\nb\nc\t\n\n "), "a\rb\rc\t");
    EXPECT_EQ(TableText::normaliseClipText("a\nb\r\nc\n"), "a\rb\rc\r");
}

TEST(ProLookups, OutOfRangeValuesOfEveryLookup)
{
    Pro pro = makePro(soundClips(), {{"LvTable.txt", "1\t10\t0\t0\r2\t20\t0\t3100"},
                                      {"SushinetaTable.txt", sushiLine(1, "TUNA", "Tuna", {})}});
    pro._start();
    EXPECT_EQ(pro.getLvProduce(-1), 0);
    EXPECT_EQ(pro.getLvProduce(0), 0);
    EXPECT_EQ(pro.getLvProduce(1), 10);
    EXPECT_EQ(pro.getLvProduce(3), 0) << "a missing row reads as out of range";
    EXPECT_EQ(pro.getLvProduce(253), 0);
    EXPECT_EQ(pro.getLvReleasePrice(2), 3100);
    EXPECT_EQ(pro.getLvReleasePrice(-5), 0);

    // Experience outside ranks 1 to 99 reads as 1, whereas cells and supply clamp to the nearest
    // rank: 150 gives rank 99's 5 + 99 / 10 = 14 cells, and -3 gives rank 1's supply of 21.
    EXPECT_EQ(pro.getRankExp(0), 1);
    EXPECT_EQ(pro.getRankExp(100), 1);
    EXPECT_EQ(pro.getRankExp(1), 10);
    EXPECT_EQ(pro.getRankShariNo(0), 5) << "rank 1's value, never the rank-0 entry";
    EXPECT_EQ(pro.getRankShariNo(150), 14);
    EXPECT_EQ(pro.getRankShariSupplyNum(-3), 21);
    EXPECT_EQ(pro.getRankShariSupplyNum(1000), 119);

    // Window widths clamp to 1 to 10, so a width of 11 uses the row for 10.
    EXPECT_EQ(pro.getNetaKakuritsuArray(0), pro.getNetaKakuritsuArray(1));
    EXPECT_EQ(pro.getNetaKakuritsuArray(11), pro.getNetaKakuritsuArray(10));
    EXPECT_EQ(pro.getNetaKakuritsuArray(3), (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(&pro.getNetaKakuritsuArray(3), &pro.getNetaKakuritsuArray(3)) << "the row itself, not a copy";

    EXPECT_EQ(pro.getPlateValue(-1), 1);
    EXPECT_EQ(pro.getPlateValue(2), 1);
    EXPECT_EQ(pro.getPlateValue(1), 3);
    EXPECT_EQ(pro.getPlateName(7), "NORMAL");
    EXPECT_EQ(pro.getPlateWeightTable(), (std::vector<std::string>{"95", "5"}));

    EXPECT_EQ(pro.getAchievementName(-1), "");
    EXPECT_EQ(pro.getAchievementDetail(87), "");
    EXPECT_EQ(pro.getTicketId(3), "");
    EXPECT_EQ(pro.getTicketName(-1), "");
    EXPECT_EQ(pro.getTicketDetail(2), "f");

    EXPECT_EQ(Pro::getMergeLvMaxAtMode(0), 96u);
    EXPECT_EQ(Pro::getMergeLvMaxAtMode(1), 252u);
    EXPECT_EQ(Pro::getMergeLvMaxAtMode(2), 252u);
    EXPECT_EQ(Pro::getMergeLvMaxAtMode(77), 252u);
    for (const auto& e : pro.loadErrors())
        EXPECT_NE(e.find(" expected"), std::string::npos) << "only the short sushi and level tables: " << e;
}

TEST(ProLookups, AchievementDetailTurnsOnlyItsFirstSemicolonIntoAComma)
{
    Pro pro = makePro(soundClips());
    EXPECT_EQ(pro.getAchievementDetail(0), "a,b;c");
    EXPECT_EQ(pro.getAchievementName(1), "Second");
    EXPECT_EQ(pro.ACHIEVEMENT_NUM(), 2);
}

// The rows with 37 and 39 fields are dropped, and the row after them still answers to its own
// number 4, with number 2 left as a null pointer.
TEST(ProSushiTable, RowsNeedExactly38Fields)
{
    std::string text = sushiLine(1, "TUNA", "Tuna", {1, 16}) + "\r" + sushiLine(2, "X37", "x", {}, 37) + "\r" +
                       sushiLine(3, "X39", "x", {}, 39) + "\r" + sushiLine(4, "SALMON_ROE", "Salmon Roe", {1, 3, 8});
    Pro pro = makePro(soundClips(), {{"SushinetaTable.txt", text}});
    pro._start();
    EXPECT_EQ(pro.SUSHINETA_NUM(), 2);
    ASSERT_NE(pro.getSushinetaPrm(1), nullptr);
    EXPECT_EQ(pro.getSushinetaPrm(1)->id(), "TUNA");
    EXPECT_EQ(pro.getSushinetaPrm(2), nullptr);
    EXPECT_EQ(pro.getSushinetaPrm(0), nullptr);
    EXPECT_EQ(pro.getSushinetaPrm(253), nullptr);
    EXPECT_EQ(*pro.getZokuseiSushiNoArray(Pro::SUSHI_ZOKUSEI_ROW), (std::vector<int32_t>{1, 4}));
    // Attribute ids run from 0 to 34. An id outside them gives no value, which differs from a
    // known attribute without members, whose list is empty.
    EXPECT_FALSE(pro.getZokuseiSushiNoArray(-1).has_value());
    EXPECT_FALSE(pro.getZokuseiSushiNoArray(35).has_value());
    EXPECT_TRUE(pro.isZokusei(Pro::SUSHI_ZOKUSEI_FISHROE, 4));
    EXPECT_FALSE(pro.isZokusei(Pro::SUSHI_ZOKUSEI_FISHROE, 1));
    // The two skipped lines between rows leave a gap, which is reported (besides the short sushi
    // table and the missing level table).
    EXPECT_EQ(pro.loadErrors().size(), 4u);
}

// A second _start must not append the rows again, or counts and attribute lists would double.
TEST(ProSushiTable, ParsesOnlyOnce)
{
    Pro pro = makePro(soundClips(), {{"SushinetaTable.txt", sushiLine(1, "TUNA", "Tuna", {})}});
    pro._start();
    pro._start();
    EXPECT_EQ(pro.SUSHINETA_NUM(), 1);
}

TEST(ProLevelTable, FieldWithTrailingBlankReadsAsItsNumber)
{
    Pro pro = makePro(soundClips(), {{"LvTable.txt", "1\t10 \t0\t0"}});
    pro._start();
    EXPECT_EQ(pro.getLvProduce(1), 10);
}

TEST(ProLevelTable, MissingTextsLeaveOnlyThePlaceholdersAndAreReported)
{
    Pro pro = makePro(soundClips());
    pro._start();
    EXPECT_EQ(pro.SUSHINETA_NUM(), 0);
    EXPECT_EQ(pro.getLvProduce(1), 0);
    EXPECT_TRUE(pro.getZokuseiSushiNoArray(0)->empty());
    EXPECT_EQ(pro.loadErrors().size(), 2u);
}

// The blank second line leaves rank 2 on the fallback of 4 cells, 20 + 2 supply and 1 experience,
// while rank 3 keeps its own row. The blank line counts as a row in the error text, hence 3 rows.
TEST(ProRankTable, AMissingRankRowFallsBackOnTheSmallestBoard)
{
    auto clips = soundClips();
    clips["RankTable"] = "10,5,30\r\r30,7,40";
    Pro pro = makePro(clips);
    EXPECT_EQ(pro.getRankShariNo(1), 5);
    EXPECT_EQ(pro.getRankShariNo(2), 4);
    EXPECT_EQ(pro.getRankShariSupplyNum(2), 22);
    EXPECT_EQ(pro.getRankExp(2), 1);
    EXPECT_EQ(pro.getRankShariNo(3), 7);
    EXPECT_EQ(pro.getRankShariNo(50), 4);
    ASSERT_EQ(pro.loadErrors().size(), 2u);
    EXPECT_NE(pro.loadErrors()[0].find("RankTable: line 2"), std::string::npos);
    EXPECT_EQ(pro.loadErrors()[1], "RankTable: 3 rows, 99 expected");
}

struct BadWeightRow {
    const char* row3;
    const char* why;
};

class ProWeightRows : public ::testing::TestWithParam<BadWeightRow> {};

// Only row 3 is replaced. It must come back empty, with row 4 still usable and the error naming
// the line; an unsound row that was kept would spoil the weighted draw.
TEST_P(ProWeightRows, UnsoundRowIsRejectedWithAnError)
{
    auto clips = soundClips();
    std::string neta;
    for (int k = 1; k <= 10; ++k) {
        if (k == 3) {
            neta += std::string(GetParam().row3) + "\r";
            continue;
        }
        for (int j = 0; j < k; ++j)
            neta += (j ? "," : "") + std::string("1");
        neta += "\r";
    }
    clips["NetaKakuritsuTable"] = neta;
    Pro pro = makePro(clips);
    EXPECT_TRUE(pro.getNetaKakuritsuArray(3).empty()) << GetParam().why;
    EXPECT_EQ(pro.getNetaKakuritsuArray(4).size(), 4u);
    ASSERT_FALSE(pro.loadErrors().empty());
    EXPECT_NE(pro.loadErrors()[0].find("NetaKakuritsuTable: line 3"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Rows, ProWeightRows,
                         ::testing::Values(BadWeightRow{"0,0,0", "sum 0"}, BadWeightRow{"1,1", "too short"},
                                           BadWeightRow{"1,1,1,1", "too long"},
                                           BadWeightRow{"1,-2,5", "negative"}, BadWeightRow{"1,x,1", "no number"}));

// Each of the five clip tables reports itself once. Lookups still give usable answers, such as
// plate value 1 and 4 rice cells, so callers need no check for a missing table.
TEST(ProClipTables, EmptyTextsLeaveEmptyTablesAndAreReported)
{
    Pro pro = makePro({});
    EXPECT_EQ(pro.ACHIEVEMENT_NUM(), 0);
    EXPECT_EQ(pro.TICKET_TYPE_NUM(), 0);
    EXPECT_EQ(pro.getPlateValue(0), 1) << "no plate row: ordinary";
    EXPECT_EQ(pro.getRankShariNo(5), 4);
    EXPECT_TRUE(pro.getNetaKakuritsuArray(1).empty());
    EXPECT_EQ(pro.loadErrors().size(), 5u);
}
