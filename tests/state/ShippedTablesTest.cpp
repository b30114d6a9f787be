/*
 * Checks the tables that ship with the game for properties the game relies on: complete row
 * counts, unique sushi ids, attributes with enough members to fill a lane, and income, prices and
 * ranks that grow as intended. One Pro is built for the whole suite with its default readers and
 * started once. The tests reach it through a const reference and only read, so they can run in any
 * order. Several checks ask for more than the lookups' fallback values, so a missing row cannot
 * pass unnoticed.
 */
#include "state/Pro.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>


namespace {
class ShippedTables : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pro_ = new Pro();
        pro_->_start();
    }
    static void TearDownTestSuite()
    {
        delete pro_;
        pro_ = nullptr;
    }
    static Pro* pro_;
    const Pro& pro() const { return *pro_; }
    // Dereferences the optional without a check, so the id must be a known attribute, from 0 to
    // SUSHI_ZOKUSEI_NUM - 1.
    std::vector<int32_t> members(int32_t id) const { return *pro().getZokuseiSushiNoArray(id); }
};
Pro* ShippedTables::pro_ = nullptr;

// %.14e prints one digit before the point and 14 after it, 15 significant digits in all. Two
// doubles that differ only beyond those compare equal as text.
std::string sig15(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", v);
    return buf;
}

// Every lane-of-one-attribute achievement, by attribute id.
std::vector<int32_t> laneAttributes()
{
    // ROW is not in this list; the lane test checks it the other way round, by counting sushi
    // without it.
    std::vector<int32_t> ids{Pro::SUSHI_ZOKUSEI_TSUFU};
    for (int32_t id = Pro::SUSHI_ZOKUSEI_BATTLESHIP; id < Pro::SUSHI_ZOKUSEI_NUM; ++id)
        ids.push_back(id);
    return ids;
}
} // namespace

TEST_F(ShippedTables, ParseWithoutAnyError)
{
    for (const auto& e : pro().loadErrors())
        ADD_FAILURE() << e;
    EXPECT_EQ(pro().SUSHINETA_NUM(), 252);
    EXPECT_EQ(pro().ACHIEVEMENT_NUM(), 87);
    EXPECT_EQ(pro().TICKET_TYPE_NUM(), 3);
}

// Numbers must run from 1 to 252 without a gap, and no id may occur twice: insert reports false in
// second for a repeated one. Ids are limited to capitals, digits and the underscore.
TEST_F(ShippedTables, SushiRowsAreNumberedInOrderWithDistinctPictureKeys)
{
    std::set<std::string> ids;
    for (int32_t no = 1; no <= 252; ++no) {
        const SushinetaPrm* prm = pro().getSushinetaPrm(no);
        ASSERT_NE(prm, nullptr) << no;
        EXPECT_FALSE(prm->name().empty()) << no;
        EXPECT_TRUE(ids.insert(prm->id()).second) << prm->id();
        for (char c : prm->id())
            EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') << prm->id();
    }
}

// A null id means that only the name is checked for that number.
struct NamedSushi {
    int32_t no;
    const char* id;
    const char* name;
};

TEST_F(ShippedTables, NamedSushiOfTheGameStandWhereTheGameExpectsThem)
{
    const std::vector<NamedSushi> named{
        {1, "TUNA", "Tuna"},           {2, "SALMON", "Salmon"},         {3, nullptr, "Yellowtail"},
        {4, "SALMON_ROE", "Salmon Roe"}, {5, nullptr, "Tuna Rolls"},  {7, nullptr, "Squid"},
        {8, nullptr, "Omelet"},        {9, nullptr, "Boiled Shrimp"},   {10, nullptr, "Octopus"},
        {11, nullptr, "Fatty Tuna"},   {12, nullptr, "Surf Clam"},      {14, nullptr, "Horse Mackerel"},
        {15, nullptr, "Eel"},          {16, nullptr, "Inari Sushi"},    {17, nullptr, "Shrimp Avocado"},
        {18, nullptr, "Salmon Mayo"},  {19, nullptr, "Natto Rolls"},    {20, nullptr, "Sea Urchin"},
        {21, nullptr, "California Rolls"}, {23, nullptr, "Sea Bream"},  {24, nullptr, "Alfonsino"},
        {27, nullptr, "Red King Crab"}, {28, nullptr, "Sweet Shrimp"},  {29, nullptr, "Luncheon Meat"},
        {31, nullptr, "Mackerel"},     {32, nullptr, "Prawn Tempura"},  {33, nullptr, "Eggplant"},
        {34, nullptr, "Corn Mayo"},    {39, nullptr, "Egg Custard"},    {40, nullptr, "Caramel Custard"},
        {41, nullptr, "Clam Miso Soup"}, {42, nullptr, "Octopus Karaage"}, {46, nullptr, "Tuna Mayo"},
        {47, nullptr, "Salisbury Steak"}, {48, nullptr, "Boiled Egg"},  {50, nullptr, "Oyster"},
        {56, nullptr, "Herring Roe"},  {59, nullptr, "Roast Beef"},     {62, nullptr, "Monkfish Liver"},
    };
    for (const auto& n : named) {
        const SushinetaPrm* prm = pro().getSushinetaPrm(n.no);
        ASSERT_NE(prm, nullptr);
        EXPECT_EQ(prm->name(), n.name) << n.no;
        if (n.id) {
            EXPECT_EQ(prm->id(), n.id);
        }
    }
}

// Compares each attribute id in both directions, so an extra flag fails just as a missing one
// does. The examples in the next test ask only for membership and allow other members.
TEST_F(ShippedTables, ExampleRowsCarryExactlyTheirFlags)
{
    const std::vector<std::pair<int32_t, std::set<int32_t>>> rows{
        {1, {Pro::SUSHI_ZOKUSEI_ROW, Pro::SUSHI_ZOKUSEI_TUNA}},
        {2, {Pro::SUSHI_ZOKUSEI_TSUFU, Pro::SUSHI_ZOKUSEI_ROW, Pro::SUSHI_ZOKUSEI_SALMON}},
        {4, {Pro::SUSHI_ZOKUSEI_ROW, Pro::SUSHI_ZOKUSEI_BATTLESHIP, Pro::SUSHI_ZOKUSEI_FISHROE}},
    };
    for (const auto& [no, flags] : rows) {
        for (int32_t id = 0; id < Pro::SUSHI_ZOKUSEI_NUM; ++id)
            EXPECT_EQ(pro().isZokusei(id, no), flags.count(id) == 1) << "sushi " << no << " attribute " << id;
    }
}

TEST_F(ShippedTables, AttributeExamplesAreMembers)
{
    const std::vector<std::pair<int32_t, std::vector<int32_t>>> examples{
        {0, {2, 62}},  {1, {1, 3}},   {2, {8, 47}},  {3, {4, 20}},  {4, {32}},     {5, {12, 50}},
        {6, {16, 33}}, {7, {8, 48}},  {8, {4, 56}},  {9, {40}},     {10, {9, 27}}, {11, {21}},
        {12, {17}},    {14, {29, 59}}, {15, {2, 18}}, {16, {1, 11}}, {17, {23, 24}}, {18, {14, 31}},
        {19, {7}},     {20, {9, 28}}, {22, {42}},    {23, {18}},    {24, {34, 46}}, {25, {39, 41}},
        {28, {40}},    {29, {15}},    {30, {62}},    {33, {5, 19}}, {34, {19}},
    };
    for (const auto& [id, nos] : examples) {
        for (int32_t no : nos)
            EXPECT_TRUE(pro().isZokusei(id, no)) << "sushi " << no << " attribute " << id;
    }
    // These attributes have no member among the first 62 rows; their members all come from the
    // later ones.
    for (int32_t id : {13, 21, 26, 27, 31, 32}) {
        for (int32_t no : members(id))
            EXPECT_GT(no, 62) << "attribute " << id << " has no member among rows 1 to 62";
    }
    auto tuna = members(Pro::SUSHI_ZOKUSEI_TUNA);
    // Has to be an ASSERT, because begin() + 5 on a shorter list would run past its end.
    ASSERT_GE(tuna.size(), 5u);
    EXPECT_EQ(std::vector<int32_t>(tuna.begin(), tuna.begin() + 5), (std::vector<int32_t>{1, 5, 11, 22, 46}));
}

TEST_F(ShippedTables, EveryLaneOfOneAttributeCanBeBuilt)
{
    for (int32_t id : laneAttributes()) {
        auto all = members(id);
        size_t inNormalMode = 0, beyondExamples = 0;
        for (int32_t no : all) {
            // The comparison adds 0 or 1, so both sums count members: those within normal mode's
            // highest level, and those from row 63 on.
            inNormalMode += no <= Pro::MERGE_LV_MAX_NORMAL;
            beyondExamples += no >= 63;
        }
        // Two different members alternate around the ring without neighbours merging.
        EXPECT_GE(inNormalMode, 2u) << "attribute " << id;
        EXPECT_GE(beyondExamples, 3u) << "attribute " << id;
    }
    // A lane free of ROW needs the same two different sushi, so sushi without that flag are
    // counted instead.
    size_t notRaw = 0;
    for (int32_t no = 1; no <= Pro::MERGE_LV_MAX_NORMAL; ++no)
        notRaw += !pro().isZokusei(Pro::SUSHI_ZOKUSEI_ROW, no);
    EXPECT_GE(notRaw, 2u);
    auto okosama = members(Pro::SUSHI_ZOKUSEI_OKOSAMA);
    EXPECT_LE(okosama.size(), 18u) << "all of them must fit on the lane at once";
    // With the list in ascending order, back() is its highest number, so this one check puts all
    // the members within reach of normal mode.
    EXPECT_LE(okosama.back(), Pro::MERGE_LV_MAX_NORMAL);
}

// Level n earns 10 x 2^(n-1), but the table keeps only 15 digits. Level 51 is exactly
// 11258999068426240 and stands as 11258999068426200, so beyond the first levels the comparison
// goes through sig15 instead of exact equality.
TEST_F(ShippedTables, LevelIncomeDoublesWrittenWith15SignificantDigits)
{
    EXPECT_EQ(pro().getLvProduce(1), 10);
    EXPECT_EQ(pro().getLvProduce(2), 20);
    EXPECT_EQ(pro().getLvProduce(3), 40);
    EXPECT_EQ(pro().getLvProduce(10), 5120);
    EXPECT_EQ(pro().getLvProduce(51), 11258999068426200.0);
    for (int32_t n = 1; n <= 252; ++n)
        EXPECT_EQ(sig15(pro().getLvProduce(n)), sig15(10 * std::ldexp(1.0, n - 1))) << n;
}

TEST_F(ShippedTables, ReleasePricesGrowByAFactorFallingTowardTwo)
{
    EXPECT_EQ(pro().getLvReleasePrice(1), 0);
    EXPECT_EQ(pro().getLvReleasePrice(2), 3100);
    EXPECT_EQ(pro().getLvReleasePrice(3), 68600);
    // Divides the next price by this one, so n runs from 2, as price 1 is 0, to 251, as the last
    // price is 252. The first factor is 68600 / 3100 = 22.1.
    auto factor = [&](int32_t n) { return pro().getLvReleasePrice(n + 1) / pro().getLvReleasePrice(n); };
    EXPECT_NEAR(factor(2), 22, 0.5);
    EXPECT_NEAR(factor(30), 2.05, 0.01);
    for (int32_t n = 58; n < 252; ++n)
        EXPECT_NEAR(factor(n), 2, 0.01) << n;
    // factor(n + 1) reads price n + 2, so the loop stops at 250. The 0.02 leaves room for rounded
    // prices, which can make a factor rise slightly.
    for (int32_t n = 3; n < 251; ++n)
        EXPECT_LE(factor(n + 1), factor(n) + 0.02) << n;
    EXPECT_TRUE(std::isfinite(pro().getLvReleasePrice(252)));
}

TEST_F(ShippedTables, RanksFitTheBoardAndReachFeverQuickly)
{
    int32_t lastCells = 0;
    for (int32_t r = 1; r <= 99; ++r) {
        EXPECT_GE(pro().getRankShariNo(r), 1) << r;
        EXPECT_LE(pro().getRankShariNo(r), Pro::SUSHI_BASE_NUM_MAX) << r;
        EXPECT_GE(pro().getRankShariNo(r), lastCells) << r;
        lastCells = pro().getRankShariNo(r);
        EXPECT_GE(pro().getRankShariSupplyNum(r), 1) << r;
        // A rank without a row reads as 1 experience, so more than 1 also proves that the row is
        // there.
        EXPECT_GT(pro().getRankExp(r), 1) << r;
    }
    EXPECT_GE(pro().getRankShariNo(1), 2) << "the two rice cells of a new game are in use";
    // Fever opens at rank 3; about 30 merges (a few minutes of play) get there.
    EXPECT_LE(pro().getRankExp(1) + pro().getRankExp(2), 30 * Pro::MERGE_EXP);
}

TEST_F(ShippedTables, ClipTablesHoldTheirRows)
{
    for (int32_t w = 1; w <= Pro::NETA_CHUSEN_AREA; ++w) {
        const auto& row = pro().getNetaKakuritsuArray(w);
        ASSERT_EQ(row.size(), static_cast<size_t>(w));
        for (const auto& weight : row)
            EXPECT_GT(std::stoi(weight), 0);
    }
    EXPECT_EQ(pro().getPlateValue(0), 1);
    // An unknown plate type reads as value 1, so a value above 1 shows that the rare row was
    // found. In the same way, unknown achievements and tickets read as empty text, which the loops
    // below rule out.
    EXPECT_GT(pro().getPlateValue(1), 1);
    EXPECT_FALSE(pro().getPlateName(0).empty());
    EXPECT_NE(pro().getPlateName(0), pro().getPlateName(1));
    ASSERT_EQ(pro().getPlateWeightTable().size(), 2u);
    for (int32_t i = 0; i < 87; ++i) {
        EXPECT_FALSE(pro().getAchievementName(i).empty()) << i;
        EXPECT_FALSE(pro().getAchievementDetail(i).empty()) << i;
    }
    for (int32_t t = 0; t < 3; ++t) {
        EXPECT_FALSE(pro().getTicketId(t).empty());
        EXPECT_FALSE(pro().getTicketName(t).empty());
        EXPECT_FALSE(pro().getTicketDetail(t).empty());
    }
}
