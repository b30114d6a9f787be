/*
 * Keeps the game's compile-time numbers next to typed lookups over its parsed tables, and hands
 * part of those tables to the picture code through the PictureTables interface. The sushi and
 * level texts wait in two members until _start() turns them into lists, so lookups on those two
 * tables need that call first. After loading, readers need only a const Pro&, which is how States
 * takes it; _start() itself is not const. Parsing problems are collected as messages in
 * loadErrors_. Several constants also fix the lengths of saved vectors in States, so changing them
 * changes the shape of the save.
 */
#pragma once
#include "shell/PictureTables.h"
#include "state/SushinetaPrm.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The game's fixed numbers and its seven parameter tables, parsed once and then only looked up.
// Table texts come through two injected sources so that where they are kept can change without
// touching the parsers: one for the five typed-in tables (by table name), one for the shipped
// text files (by file name).
class Pro : public PictureTables {
public:
    using TextSource = std::function<std::string(const std::string& name)>;

    static constexpr int32_t MERGE_LV_MIN = 1;
    static constexpr int32_t MERGE_LV_MAX_NORMAL = 96;
    static constexpr int32_t MERGE_LV_MAX_KIWAMI = 252;
    // The overall limit is that of the longest mode. It sizes the membership bitsets below and
    // closes the range given to PictureTables, so a mode that went beyond 252 would have to raise
    // this value too.
    static constexpr int32_t MERGE_LV_MAX = MERGE_LV_MAX_KIWAMI;
    static constexpr uint32_t GAMEMODE_NORMAL = 0;
    static constexpr uint32_t GAMEMODE_KIWAMI = 1;
    static constexpr uint32_t GAMEMODE_UNIVERSE = 2;
    static constexpr uint32_t DARKMATTER_NUM_MAX = 10;

    static constexpr int32_t RANK_MIN = 1;
    static constexpr int32_t RANK_MAX = 99;
    static constexpr int32_t MERGE_EXP = 10;

    // States uses this and SUSHI_BASE_NUM_MAX as the lengths of its saved lane and base vectors,
    // so the valid slot indexes run from 0 to 17.
    static constexpr int32_t SUSHI_LANE_NUM_MAX = 18;
    static constexpr int32_t SUSHI_BASE_NUM_MAX = 18;
    static constexpr int32_t LANE_ROUND_SECONDS = 30;
    static constexpr int32_t PLATE_TYPE_NUM = 2;
    static constexpr int32_t PLATE_RARE_SECONDS = 60 * 30;

    // Constants with a leading factor of 1000 are in milliseconds, while those with SECONDS in
    // their name are in seconds: this one is 900000 for 15 minutes, but PLATE_RARE_SECONDS is 1800
    // for 30 minutes. Convert before comparing the two kinds.
    static constexpr int32_t SHARI_MACHINE_DEACTIVE_TIMES = 1000 * 60 * 15;
    static constexpr int32_t SHARI_BETWEEN_TIMES = 1000 * 2;
    static constexpr int32_t SHARI_MACHINE_TAP_TIME = 1000 * 3;
    static constexpr int32_t SHARIHOUDAI_FRAMES = 24 * 60;
    static constexpr int32_t OHITSU_MAX = 999;

    static constexpr int32_t NETA_CHUSEN_AREA = 10;
    // The ticket numbers 0 to 2 are vector indexes, which is why States makes ticketsNum at least
    // three long.
    static constexpr int32_t TICKET_SHARI = 0;
    static constexpr int32_t TICKET_RARE_PLATE = 1;
    static constexpr int32_t TICKET_FILL = 2;

    static constexpr int32_t GACHA_POINT_TANNI = 5;
    // The first three result codes have the same values as TICKET_SHARI, TICKET_RARE_PLATE and
    // TICKET_FILL. Keep both sets in step wherever a result is used as a ticket index.
    static constexpr int32_t GACHA_TICKET_SHARI = 0;
    static constexpr int32_t GACHA_TICKET_RARE_PLATE = 1;
    static constexpr int32_t GACHA_TICKET_TICKET_FILL = 2;
    static constexpr int32_t GACHA_SUSHI = 3;
    static constexpr int32_t GACHA_WASABI = 4;
    // Five entries, as many as the result codes 0 to 4 above. They add up to 103, not 100, so do
    // not read them as percentages.
    static constexpr std::array<int32_t, 5> GACHA_CHUSEN_TABLE{5, 3, 10, 75, 10};
    static constexpr std::array<int32_t, 3> GACHA_SUSHI_WEIGHT_TABLE{1, 1, 1};
    static constexpr int32_t GACHA_PREMIUM_INTERVAL_TIMES = 1000 * 60 * 15;
    static constexpr int32_t GACHA_RELEASE_RANK = 2;
    static constexpr int32_t GACHA_REN_NUM = 3;
    static constexpr int32_t GACHA_REN_BETWEEN_MINUTES = 5;
    // Derived from the minutes constant so that the two cannot drift apart: 5 minutes give
    // 300000.0 milliseconds.
    static constexpr double GACHA_REN_BETWEEN_TIMES = 1000.0 * 60 * GACHA_REN_BETWEEN_MINUTES;

    static constexpr int32_t FEVER_RELEASE_RANK = 3;
    static constexpr int32_t FEVER_INTERVAL_TIME = 1000 * 60 * 60;
    static constexpr int32_t FEVER_TIME_SECONDS = 15;
    static constexpr int32_t REWARD_FEVER_INTERVAL_TIME = 1000;
    // Each step doubles the one before. Valid indexes are 0 to 5, so a step counter has to stop at
    // 5.
    static constexpr std::array<int32_t, 6> FEVER_SPEED_BAIRITSU{1, 2, 4, 8, 16, 32};

    static constexpr int32_t REWARD_TAIRYOU_INTERVAL_TIME = 1000 * 60 * 60 * 5;
    static constexpr int32_t TAIRYOU_NETA_NUM = 32;
    static constexpr int32_t TAIRYOU_NETA_RANK_FROM_TOP = 1;
    static constexpr int32_t TAIRYOUSAI_START_NETA_NO = 10;

    // The three limits rise from 3600 to 172800 to 604800 seconds (1 hour, 48 hours, 7 days). Keep
    // them in ascending order if they are changed.
    static constexpr double HOUCHI_SECONDS_T1 = 60.0 * 60 * 1;
    static constexpr double HOUCHI_SECONDS_T2 = 60.0 * 60 * 48;
    static constexpr double HOUCHI_SECONDS_T3 = 60.0 * 60 * 24 * 7;
    // The 1.0 matters: 1 / 20 would be integer division and give 0 instead of 0.05.
    static constexpr double HOUCHI_PRODUCE_KEISU_T2 = 1.0 / 20;

    static constexpr int32_t INTERAD_RELEASE_SUSHI_LV = 3;
    static constexpr int32_t LOGIN_SORT_BETWEEN_HOURS = 12;
    // The product is worked out in 32-bit integers: 12 hours give 43200000. It fits up to 596
    // hours; 597 would pass 2147483647 and no longer compile as a constant.
    static constexpr int32_t LOGIN_SORT_BETWEEN_TIMES = 1000 * 60 * 60 * LOGIN_SORT_BETWEEN_HOURS;
    static constexpr int32_t LOGIN_SORT_START_SUSHINO = 25;

    static constexpr int32_t SUSHI_ZOKUSEI_TSUFU = 0;
    static constexpr int32_t SUSHI_ZOKUSEI_ROW = 1;
    static constexpr int32_t SUSHI_ZOKUSEI_OKOSAMA = 2;
    static constexpr int32_t SUSHI_ZOKUSEI_BATTLESHIP = 3;
    static constexpr int32_t SUSHI_ZOKUSEI_FRIED = 4;
    static constexpr int32_t SUSHI_ZOKUSEI_SHELL = 5;
    static constexpr int32_t SUSHI_ZOKUSEI_BAGETABLE = 6;
    static constexpr int32_t SUSHI_ZOKUSEI_EGG = 7;
    static constexpr int32_t SUSHI_ZOKUSEI_FISHROE = 8;
    static constexpr int32_t SUSHI_ZOKUSEI_SWEETS = 9;
    static constexpr int32_t SUSHI_ZOKUSEI_KOUKAKU = 10;
    static constexpr int32_t SUSHI_ZOKUSEI_GOTOUCHI = 11;
    static constexpr int32_t SUSHI_ZOKUSEI_AVOCADO = 12;
    static constexpr int32_t SUSHI_ZOKUSEI_KAISOU = 13;
    static constexpr int32_t SUSHI_ZOKUSEI_NIKU = 14;
    static constexpr int32_t SUSHI_ZOKUSEI_SALMON = 15;
    static constexpr int32_t SUSHI_ZOKUSEI_TUNA = 16;
    static constexpr int32_t SUSHI_ZOKUSEI_TAI = 17;
    static constexpr int32_t SUSHI_ZOKUSEI_HIKARIMONO = 18;
    static constexpr int32_t SUSHI_ZOKUSEI_IKA = 19;
    static constexpr int32_t SUSHI_ZOKUSEI_EBI = 20;
    static constexpr int32_t SUSHI_ZOKUSEI_CHIKUWA = 21;
    static constexpr int32_t SUSHI_ZOKUSEI_OTSUMAMI = 22;
    static constexpr int32_t SUSHI_ZOKUSEI_ABURI = 23;
    static constexpr int32_t SUSHI_ZOKUSEI_MAYO = 24;
    static constexpr int32_t SUSHI_ZOKUSEI_SOUP = 25;
    static constexpr int32_t SUSHI_ZOKUSEI_WASWEETS = 26;
    static constexpr int32_t SUSHI_ZOKUSEI_CHUKA = 27;
    static constexpr int32_t SUSHI_ZOKUSEI_MILK = 28;
    static constexpr int32_t SUSHI_ZOKUSEI_RIVER = 29;
    static constexpr int32_t SUSHI_ZOKUSEI_LIVER = 30;
    static constexpr int32_t SUSHI_ZOKUSEI_DRINK = 31;
    static constexpr int32_t SUSHI_ZOKUSEI_WORLD = 32;
    static constexpr int32_t SUSHI_ZOKUSEI_ROLL = 33;
    static constexpr int32_t SUSHI_ZOKUSEI_STINK = 34;
    // One more than the highest id, and the length of the three per-id arrays below. The ids must
    // stay gapless from 0; a new one takes the value 35 and moves this to 36.
    static constexpr int32_t SUSHI_ZOKUSEI_NUM = 35;

    static constexpr int32_t SUSHINETA_TABLE_MEMBER_NUM = 38;
    static constexpr int32_t LV_TABLE_MEMBER_NUM = 4;
    static constexpr int32_t RANK_TABLE_MEMBER_NUM = 3;
    static constexpr int32_t PLATE_TABLE_MEMBER_NUM = 4;
    static constexpr int32_t ACHIEVEMENT_TABLE_MEMBER_NUM = 3;
    static constexpr int32_t TICKET_TABLE_MEMBER_NUM = 4;

    static inline const std::string FILENAME_SUSHINETA_TABLE = "SushinetaTable.txt";
    static inline const std::string FILENAME_LV_TABLE = "LvTable.txt";

    // Empty sources read the shipped tables: the `_text` of the library's table clips and
    // assets/textfile/<file>.
    explicit Pro(TextSource clipTables = {}, TextSource textFiles = {});

    // Parses the sushi and level tables from the texts read at construction, then drops the texts.
    void _start();

    const SushinetaPrm* getSushinetaPrm(int32_t no) const;
    int32_t SUSHINETA_NUM() const { return static_cast<int32_t>(sushinetaPrms_.size()); }
    // Returns the list by value, so the caller owns its copy. zokuseiSushiNos gives a reference
    // instead and avoids that copy.
    std::optional<std::vector<int32_t>> getZokuseiSushiNoArray(int32_t id) const;
    // The same lists, built once after the parse, and a membership test for the per-frame checks.
    const std::vector<int32_t>& zokuseiSushiNos(int32_t id) const;
    bool isZokusei(int32_t id, int32_t sushiNo) const;

    double getLvProduce(int32_t no) const;
    double getLvReleasePrice(int32_t no) const;
    int32_t getRankExp(int32_t rank) const;
    int32_t getRankShariNo(int32_t rank) const;
    int32_t getRankShariSupplyNum(int32_t rank) const;
    const std::vector<std::string>& getNetaKakuritsuArray(int32_t width) const;
    double getPlateValue(int32_t no) const;
    std::string getPlateName(int32_t no) const;
    // Returns a copy, so changes made by a caller do not reach the table. The weights stay text,
    // as the member holds them.
    std::vector<std::string> getPlateWeightTable() const { return plateWeights_; }
    // Counts positions in the name list, gaps included. States sizes its three achievement flag
    // vectors from this number once, when it is constructed.
    int32_t ACHIEVEMENT_NUM() const { return static_cast<int32_t>(achievementName_.size()); }
    std::string getAchievementName(int32_t no) const;
    std::string getAchievementDetail(int32_t no) const;
    int32_t TICKET_TYPE_NUM() const { return static_cast<int32_t>(ticketId_.size()); }
    std::string getTicketId(int32_t no) const;
    std::string getTicketName(int32_t no) const;
    std::string getTicketDetail(int32_t no) const;
    // PictureTables: the tables as the picture store and the piece factory read them.
    int32_t plateCount() const override { return PLATE_TYPE_NUM; }
    std::string plateName(int32_t no) const override { return getPlateName(no); }
    // Follows the parsed table, unlike plateCount, which stays at PLATE_TYPE_NUM whatever the
    // plate table holds.
    int32_t achievementCount() const override { return ACHIEVEMENT_NUM(); }
    int32_t ticketCount() const override { return TICKET_TYPE_NUM(); }
    std::string ticketId(int32_t no) const override { return getTicketId(no); }
    int32_t sushiNoMin() const override { return MERGE_LV_MIN; }
    // Inclusive upper end over all modes, so a reader also covers the numbers 97 to 252 that lie
    // above the normal mode's limit.
    int32_t sushiNoMax() const override { return MERGE_LV_MAX; }
    const std::string* sushiId(int32_t no) const override;
    // Only GAMEMODE_NORMAL is tested, so every other value gets the larger limit: mode 0 gives 96,
    // while 1, 2 or an unknown 7 give 252. The result is unsigned; compared directly with an
    // int32_t of -1, the -1 turns into 4294967295 and counts as larger.
    static uint32_t getMergeLvMaxAtMode(uint32_t mode)
    {
        return mode == GAMEMODE_NORMAL ? MERGE_LV_MAX_NORMAL : MERGE_LV_MAX_KIWAMI;
    }

    // Problems found while parsing (missing text, a line missing between rows, a rejected weight
    // row), one message each naming the table and the line; empty when every table is sound.
    const std::vector<std::string>& loadErrors() const { return loadErrors_; }

    // The default sources, usable on their own.
    static std::string readClipTable(const std::string& name);
    static std::string readTextFile(const std::string& fileName);

private:
    void parseRankTable(const std::string& text);
    void parseNetaKakuritsuTable(const std::string& text);
    void parsePlateTable(const std::string& text);
    void parseAchievementTable(const std::string& text);
    void parseTicketTable(const std::string& text);
    void parseSushinetaTable(const std::string& text);
    void parseLvTable(const std::string& text);
    void buildZokuseiLists();
    void error(std::string message);
    void reportGaps(const std::string& table, const std::vector<bool>& present, int offset);

    std::string sushinetaText_;
    std::string lvText_;
    bool sushiParsed_ = false;

    std::vector<SushinetaPrm> sushinetaPrms_;
    std::array<std::vector<int32_t>, SUSHI_ZOKUSEI_NUM> sushiZokusei_;
    std::array<std::vector<int32_t>, SUSHI_ZOKUSEI_NUM> zokuseiLists_;
    // One bit for each number from 0 to MERGE_LV_MAX, hence the + 1 that makes 252 a valid index.
    // The bitset's operator[] does not check its index, so a number must be tested against the
    // range before it is used there.
    std::array<std::bitset<MERGE_LV_MAX + 1>, SUSHI_ZOKUSEI_NUM> zokuseiMembers_;

    // Dense lists by line position; a position without a row is marked absent and every lookup
    // of it gives the lookup's out-of-range value.
    std::vector<double> lvProduces_{0};
    // The braces give a first element, not a length: each level list starts with a single 0 at
    // index 0, which leaves index 1 for level 1.
    std::vector<double> lvUsePrices_{0};
    std::vector<double> lvReleasePrices_{0};
    std::vector<bool> lvPresent_{true};

    std::vector<int32_t> rankExps_{0};
    // One element of value 4, not four elements, and likewise a single 22 below. They are the
    // entries for rank 0, a value that the rank setter in States can produce from a negative
    // number.
    std::vector<int32_t> rankShariNo_{4};
    std::vector<int32_t> rankShariSupply_{22};
    std::vector<bool> rankPresent_{true};

    std::vector<std::vector<std::string>> netaKakuritsu_;

    // The plate, achievement and ticket lists start empty, without a placeholder, because their
    // numbers count from 0.
    std::vector<double> plateValues_;
    std::vector<std::string> plateName_;
    std::vector<std::string> plateWeights_;
    std::vector<bool> platePresent_;

    // These three lists are parallel and must grow together, as ACHIEVEMENT_NUM() looks only at
    // the length of this one.
    std::vector<std::string> achievementName_;
    std::vector<std::string> achievementDetail_;
    std::vector<bool> achievementPresent_;

    // TICKET_TYPE_NUM() measures this list alone, so the name, detail and presence lists must keep
    // the same length.
    std::vector<std::string> ticketId_;
    std::vector<std::string> ticketName_;
    std::vector<std::string> ticketDetail_;
    std::vector<bool> ticketPresent_;

    std::vector<std::string> loadErrors_;
};
