/*
 * Keeps the player's progress in memory as one record that StatesManager fills and stores. Macros
 * generate a getter, a setter and a private field for most scalars, while money, rank and exp have
 * handwritten setters that keep them from going negative. The vectors are public shared pointers,
 * so copying one shares its contents. Changed scalars wait here until StatesManager copies them
 * into the store.
 */
#pragma once
#include "shell/IntConv.h"

#include <cstdint>
#include <memory>
#include <vector>

// A forward declaration is enough because only a reference to Pro appears here, which keeps the
// table header out of every file that includes this one.
class Pro;

// A vector of the record. From the first load or save on it is the very vector the game store
// holds: a change in place is written by the store's next flush; assigning a new vector reaches
// the store only through StatesManager::save().
using IntVector = std::shared_ptr<std::vector<int32_t>>;
using NumberVector = std::shared_ptr<std::vector<double>>;

// Each call allocates its own vector, so two fields made alike still do not share contents. The
// parentheses select the length and fill constructor: (3, -1) gives three elements of -1, not the
// two elements 3 and -1.
inline IntVector makeIntVector(size_t n, int32_t fill) { return std::make_shared<std::vector<int32_t>>(n, fill); }
inline NumberVector makeNumberVector(size_t n, double fill) { return std::make_shared<std::vector<double>>(n, fill); }

// The whole saved progress of the player. Scalars are properties (getter and setter of the same
// name); int and uint setters take any number and keep it as the field's 32-bit type.
class States {
public:
    static constexpr int32_t LOG_SUSHI_DEL_DEFAULT = 0;
    // Larger than Pro::PLATE_TYPE_NUM, which is 2, so the stock vectors have room for more plate
    // types than exist.
    static constexpr size_t PLATE_NUM_MAX = 4;
    static constexpr size_t TANNI_NUM = 130;
    static constexpr size_t PUT_MC_NUM = 30;
    // Length of the four quiz vectors and the bound for qLv, whose valid values are therefore 0 to
    // 5.
    static constexpr size_t Q_LV_NUM = 6;

    // Reads the device clock once; the flag and ticket vectors take their lengths from the tables.
    explicit States(const Pro& pro);

// Used for times as well as amounts: milliseconds since the epoch are far beyond the 2147483647
// that an int32_t can hold. Each of these macros ends in a private section and brings its own
// semicolon, so the uses below take none and plain members after them need a new access label.
#define NL_NUMBER(name, def)                                                                       \
public:                                                                                            \
    double name() const { return name##_; }                                                       \
    void name(double v) { name##_ = v; }                                                          \
                                                                                                   \
private:                                                                                           \
    double name##_ = def;
// Taking a double lets one setter accept int32_t and uint32_t arguments without loss, because a
// double holds every 32-bit integer exactly. The narrowing happens in one place, toInt32.
#define NL_INT(name, def)                                                                          \
public:                                                                                            \
    int32_t name() const { return name##_; }                                                      \
    void name(double v) { name##_ = toInt32(v); }                                                 \
                                                                                                   \
private:                                                                                           \
    int32_t name##_ = def;
#define NL_UINT(name, def)                                                                         \
public:                                                                                            \
    uint32_t name() const { return name##_; }                                                     \
    void name(double v) { name##_ = toUint32(v); }                                                \
                                                                                                   \
private:                                                                                           \
    uint32_t name##_ = def;
// Held as uint, read and written as int.
#define NL_UINT_AS_INT(name, def)                                                                  \
public:                                                                                            \
    int32_t name() const { return static_cast<int32_t>(name##_); }                                \
    void name(double v) { name##_ = toUint32(v); }                                                \
                                                                                                   \
private:                                                                                           \
    uint32_t name##_ = def;

public:
    // The setter below needs just one test, because any comparison with NaN is false: v > 0 fails
    // for -5, 0 and NaN alike, and all three store 0.
    double money() const { return money_; }
    // Neither below 0 nor NaN (the number of a damaged save's text), which no income could mend.
    void money(double v) { money_ = v > 0 ? v : 0; }
    int32_t rank() const { return rank_; }
    // Negative input is caught before the conversion, so -3 becomes 0. Rank 0 is thus possible
    // although play starts at 1, and the rank lists in Pro hold an entry at index 0 for it.
    void rank(double v) { rank_ = v < 0 ? 0 : toInt32(v); }
    int32_t exp() const { return exp_; }
    void exp(double v) { exp_ = v < 0 ? 0 : toInt32(v); }

private:
    // A double counts whole amounts exactly up to 9007199254740992 (2 to the power of 53). Above
    // that, adding 1 can leave the value unchanged.
    double money_ = 0;
    int32_t rank_ = 1;
    int32_t exp_ = 0;

    // Adding a property here does not make it persistent: StatesManager::save() names each key by
    // hand, and qLv goes through saveQuiz().
    NL_INT(newestNetaNo, 1)
    NL_INT(newestSushiNo, 1)
    NL_NUMBER(rarePlateMoneyKioku, 0)
    NL_INT(ohitsuNum, 0)

    NL_NUMBER(lastLaneDeactiveTime, 0)
    NL_NUMBER(lastLoginSortTime, 0)

    NL_INT(shariMachineStockCnt, 22)
    NL_NUMBER(lastShariPutTime, 0)
    NL_NUMBER(lastShariMcDeactiveTime, 0)
    NL_NUMBER(lastShariMcStockCntTime, 0)

    NL_INT(stockOnSushiNo, -1)

    NL_INT(gachaPoint, 0)
    NL_INT(gachaRenNokori, 0)
    NL_INT(gachaPremiumNokori, 0)
    NL_INT(gachaNormalCnt, 0)
    NL_INT(gachaPremiumCnt, 0)
    NL_NUMBER(lastGachaRenTime, 0)
    NL_NUMBER(lastGachaPremiumRewardTime, 0)
    NL_INT(wasabiBoostStock, 0)

    NL_NUMBER(lastFeverTime, 0)
    NL_NUMBER(lastFeverRewardCancelTime, 0)

    NL_INT(shariHoudaiFrameCnt, 0)
    NL_INT(shariHoudaiMergeCnt, 0)
    NL_INT(shariHoudaiNigiriCnt, 0)
    NL_INT(shariHoudaiScoreRecord, 0)

    NL_INT(tairyouNokoriCnt, 0)
    NL_INT(tairyouNetaNo, 0)
    NL_NUMBER(lastTairyousaiEndTime, 0)

    NL_INT(lastNetaPageNo, 1)

    NL_UINT(tutoCount, 0)
    NL_INT(tanniInitPopDispFlg, 0)
    NL_INT(gachaInitPopDispFlg, 0)
    NL_INT(feverInitPopDispFlg, 0)
    NL_UINT(reviewYudoCnt, 0)
    NL_UINT(reviewedFlg, 0)
    NL_UINT(endDispFlg, 0)
    NL_UINT(endAchieveKakuninFlg, 0)
    NL_INT(newDesignInitFlg, 0)

    NL_INT(settingBgmNo, 0)
    NL_INT(settingGomibakoNo, 0)
    NL_INT(settingHaikeiNo, 0)
    NL_INT(settingHaikeiReleaseLv, 0)

    NL_UINT_AS_INT(titleDesign, 0)
    NL_INT(titlePutWasabiX, 0)
    NL_INT(titlePutWasabiY, 0)
    NL_INT(titlePutGariX, 0)
    NL_INT(titlePutGariY, 0)

    NL_UINT_AS_INT(gameMode, 0)
    NL_UINT_AS_INT(kiwamiClearCnt, 0)
    NL_INT(suiteiEndNetaNo, -1)

    NL_UINT(log_dragFramesMax, 0)
    NL_UINT(log_putNetaCnt, 0)
    NL_UINT(log_shariMazeCnt, 0)
    NL_UINT(log_gomiLaneCnt, 0)
    NL_UINT(log_gomiBackCnt, 0)
    NL_UINT(log_shariRewardCnt, 0)
    NL_UINT(log_feverTopSpeedOver, 0)
    NL_UINT(log_feverAtLaneFillCnt, 0)
    NL_UINT(log_rarePlateMergeCnt, 0)
    NL_UINT(log_mergeExtendCnt, 0)
    NL_UINT(log_mergeLengthMax, 0)
    NL_UINT(log_helpOpenCnt, 0)
    NL_UINT(log_loginCnt, 0)
    NL_NUMBER(log_playTimeTotal, 0)
    NL_NUMBER(log_activeTimeRenzokuMax, 0)
    NL_UINT(log_oiWasabiCnt, 0)
    NL_UINT(log_wasabiCnt, 0)
    NL_UINT(log_kiwamiSceneInCnt, 0)
    NL_UINT(log_settingGomibakoCnt, 0)
    NL_UINT(log_settingHaikeiCnt, 0)
    NL_UINT(log_tairyousaiCnt, 0)

    NL_UINT(imTimetraveler, 0)

    NL_UINT(qLv, 0)

#undef NL_NUMBER
#undef NL_INT
#undef NL_UINT
#undef NL_UINT_AS_INT

public:
    // The three lane vectors are parallel, with one index standing for the same slot in each, so
    // clear or move a slot in all of them together.
    IntVector sushisAtLane;
    IntVector platesAtLane;
    NumberVector platesRarePutTimeAtLane;
    IntVector sushisAtBase;
    // Parallel to plateStocksNokoriTime, both with PLATE_NUM_MAX entries.
    IntVector plateStocks;
    NumberVector plateStocksNokoriTime;
    IntVector ticketsNum;
    IntVector tanniDispFlgs;
    // The three achievement vectors are indexed by achievement number, and an entry above 0 counts
    // as set.
    IntVector achievementReleaseFlgs;
    IntVector achievementCheckDetailFlgs;
    IntVector achievementNoticeFlgs;
    // Entry i of the number, X and Y vectors describes one placed piece; -1 is the initial value
    // in all three.
    IntVector titlePutSushiNo;
    IntVector titlePutSushiPosX;
    IntVector titlePutSushiPosY;
    IntVector darkmatterSushiNo;
    IntVector log_sushiDelCnt;
    // The last four vectors belong to the quiz. StatesManager::save() does not list them; they are
    // written by saveQuiz() and read by loadQuiz().
    IntVector qLvClearFlgs;
    IntVector qCounter;
    IntVector qCorrectCounter;
    IntVector qLvReleaseDisplayedFlgs;
};
