/*
 * Fills the States record from the saved key-value map and then makes it fit for use. Scalars are
 * copied out through the record's setters, while vectors are shared, so that the record and the
 * map hold the same object. The order matters: scalars and vectors are read first, repairVectors
 * then brings them into range, and only after that is the newest sushi looked for and, if need be,
 * put back on the lane.
 */
#include "state/StatesManager.h"

#include "platform/Clock.h"
#include "save/MySqlLite.h"

#include <algorithm>

namespace {
// The empty marker -1 is not accepted here, so callers that allow empty slots test for it
// separately.
bool isSushiNo(int32_t v) { return v >= Pro::MERGE_LV_MIN && v <= Pro::MERGE_LV_MAX; }

// Yes forces the exact length; No only lets a vector grow.
enum class Cut { Yes, No };

// The stored vector of a key when it is one of that kind, brought to the required length and
// shared from now on; otherwise (absent, or stored as something else) the record's vector is
// given to the store. Entries added by lengthening hold `fill`.
template <class Vec, class Elem>
void takeVector(SaveData& d, const std::string& key, std::shared_ptr<Vec>& field, size_t length, Elem fill,
                Cut cut = Cut::Yes)
{
    auto it = d.find(key);
    std::shared_ptr<Vec> stored = it != d.end() ? it->second.template get<Vec>() : nullptr;
    if (!stored) {
        // The field must already hold a vector at this point, because that same object becomes the
        // stored value and repairVectors later dereferences it.
        d[key] = field;
        return;
    }
    // For a length of 10, a stored vector of 7 gains three fill entries; one of 12 is cut to 10
    // with Cut::Yes and stays at 12 with Cut::No.
    if (stored->size() < length || (cut == Cut::Yes && stored->size() > length))
        stored->resize(length, fill);
    // From here a change made through the record is also a change to the map's vector, with no
    // copying back.
    field = stored;
}

template <class T>
void clampInto(T& v, T lo, T hi, T replacement)
{
    // A value out of range becomes the replacement, not the nearest bound as with std::clamp: with
    // bounds 0 to 5 and replacement 0, a 9 turns into 0.
    if (v < lo || v > hi)
        v = replacement;
}
} // namespace

void StatesManager::load()
{
    // Read once, so that the stored times are all judged against the same moment.
    const double now = rt::clock().epochMs();
    SaveData& d = store_.data;
    States& s = *states_;

    // Uses find and not operator[], so asking for a missing key does not create an entry in the
    // store.
    const auto value = [&](const char* key) -> const SaveValue* {
        auto it = d.find(key);
        return it == d.end() ? nullptr : &it->second;
    };
    // A missing key reads as 0 here and in the two helpers below.
    const auto number = [&](const char* key) { auto* v = value(key); return v ? v->toNumber() : 0.0; };
    const auto integer = [&](const char* key) { auto* v = value(key); return v ? v->toInt() : 0; };
    const auto uinteger = [&](const char* key) { auto* v = value(key); return v ? v->toUint() : 0u; };
    // A stored time is taken only when it lies before now; otherwise the construction value stays.
    const auto guarded = [&](const char* key, double current) {
        auto* v = value(key);
        if (v) {
            double t = v->toNumber();
            // A time equal to now is refused, and so is a NaN, because the comparison is false for
            // it.
            if (t < now)
                return std::pair{t, true};
        }
        return std::pair{current, false};
    };

    // These assignments are unconditional: a missing key puts 0 in the record and does not leave
    // the construction value. Numbers that need a valid range, such as newestSushiNo, are
    // corrected later by repairVectors.
    s.money(number("money"));
    s.rank(integer("rank"));
    s.exp(integer("exp"));
    s.newestNetaNo(integer("newestNetaNo"));
    s.newestSushiNo(integer("newestSushiNo"));
    s.stockOnSushiNo(integer("stockOnSushiNo"));
    s.wasabiBoostStock(integer("wasabiBoostStock"));
    s.gachaPoint(integer("gachaPoint"));
    s.gachaRenNokori(integer("gachaRenNokori"));
    s.gachaPremiumNokori(integer("gachaPremiumNokori"));
    s.gachaNormalCnt(integer("gachaNormalCnt"));
    s.gachaPremiumCnt(integer("gachaPremiumCnt"));

    auto [shariPut, shariPutTaken] = guarded("lastShariPutTime", s.lastShariPutTime());
    s.lastShariPutTime(shariPut);
    // The flag is set when the stored time is not before now, and equally when the key is missing.
    if (!shariPutTaken)
        s.imTimetraveler(1);
    // The remaining times fall back to their construction values without touching the time-travel
    // flag; only the first half of the pair is used.
    s.lastLaneDeactiveTime(guarded("lastLaneDeactiveTime", s.lastLaneDeactiveTime()).first);
    s.lastShariMcDeactiveTime(guarded("lastShariMcDeactiveTime", s.lastShariMcDeactiveTime()).first);
    s.lastShariMcStockCntTime(guarded("lastShariMcStockCntTime", s.lastShariMcStockCntTime()).first);
    s.lastFeverTime(guarded("lastFeverTime", s.lastFeverTime()).first);
    s.lastFeverRewardCancelTime(guarded("lastFeverRewardCancelTime", s.lastFeverRewardCancelTime()).first);
    s.lastTairyousaiEndTime(guarded("lastTairyousaiEndTime", s.lastTairyousaiEndTime()).first);
    s.lastGachaRenTime(guarded("lastGachaRenTime", s.lastGachaRenTime()).first);
    s.lastGachaPremiumRewardTime(guarded("lastGachaPremiumRewardTime", s.lastGachaPremiumRewardTime()).first);
    s.lastLoginSortTime(guarded("lastLoginSortTime", s.lastLoginSortTime()).first);

    s.shariMachineStockCnt(integer("shariMachineStockCnt"));
    s.lastNetaPageNo(integer("lastNetaPageNo"));
    s.shariHoudaiFrameCnt(integer("shariHoudaiFrameCnt"));
    s.shariHoudaiMergeCnt(integer("shariHoudaiMergeCnt"));
    s.shariHoudaiNigiriCnt(integer("shariHoudaiNigiriCnt"));
    s.shariHoudaiScoreRecord(integer("shariHoudaiScoreRecord"));
    s.titleDesign(uinteger("titleDesign"));
    s.gameMode(uinteger("gameMode"));
    s.kiwamiClearCnt(uinteger("kiwamiClearCnt"));
    s.tutoCount(uinteger("tutoCount"));
    s.reviewYudoCnt(uinteger("reviewYudoCnt"));
    s.reviewedFlg(uinteger("reviewedFlg"));
    s.endDispFlg(uinteger("endDispFlg"));
    s.endAchieveKakuninFlg(uinteger("endAchieveKakuninFlg"));
    s.newDesignInitFlg(integer("newDesignInitFlg"));
    s.suiteiEndNetaNo(integer("suiteiEndNetaNo"));
    // Zero also stands for a missing key, so both cases start from newestNetaNo, which must have
    // been read by now.
    if (s.suiteiEndNetaNo() == 0)
        s.suiteiEndNetaNo(s.newestNetaNo());
    s.settingBgmNo(integer("settingBgmNo"));
    s.settingGomibakoNo(integer("settingGomibakoNo"));
    s.settingHaikeiNo(integer("settingHaikeiNo"));
    s.settingHaikeiReleaseLv(integer("settingHaikeiReleaseLv"));
    s.log_dragFramesMax(uinteger("log_dragFramesMax"));
    s.log_putNetaCnt(uinteger("log_putNetaCnt"));
    s.log_shariMazeCnt(uinteger("log_shariMazeCnt"));
    s.log_gomiLaneCnt(uinteger("log_gomiLaneCnt"));
    s.log_gomiBackCnt(uinteger("log_gomiBackCnt"));
    s.log_shariRewardCnt(uinteger("log_shariRewardCnt"));
    s.log_feverTopSpeedOver(uinteger("log_feverTopSpeedOver"));
    s.log_feverAtLaneFillCnt(uinteger("log_feverAtLaneFillCnt"));
    s.log_rarePlateMergeCnt(uinteger("log_rarePlateMergeCnt"));
    s.log_mergeExtendCnt(uinteger("log_mergeExtendCnt"));
    s.log_mergeLengthMax(uinteger("log_mergeLengthMax"));
    s.log_helpOpenCnt(uinteger("log_helpOpenCnt"));
    s.log_loginCnt(uinteger("log_loginCnt"));
    // Read as a double, unlike the counters around it, so the total is not bound to the 32-bit
    // range.
    s.log_playTimeTotal(number("log_playTimeTotal"));
    s.log_activeTimeRenzokuMax(number("log_activeTimeRenzokuMax"));
    s.log_oiWasabiCnt(uinteger("log_oiWasabiCnt"));
    s.log_wasabiCnt(uinteger("log_wasabiCnt"));
    s.log_kiwamiSceneInCnt(uinteger("log_kiwamiSceneInCnt"));
    s.log_settingGomibakoCnt(uinteger("log_settingGomibakoCnt"));
    s.log_settingHaikeiCnt(uinteger("log_settingHaikeiCnt"));
    s.log_tairyousaiCnt(uinteger("log_tairyousaiCnt"));
    s.tanniInitPopDispFlg(integer("tanniInitPopDispFlg"));
    s.gachaInitPopDispFlg(integer("gachaInitPopDispFlg"));
    s.feverInitPopDispFlg(integer("feverInitPopDispFlg"));
    s.titlePutWasabiX(integer("titlePutWasabiX"));
    s.titlePutWasabiY(integer("titlePutWasabiY"));
    s.titlePutGariX(integer("titlePutGariX"));
    s.titlePutGariY(integer("titlePutGariY"));
    s.tairyouNokoriCnt(integer("tairyouNokoriCnt"));
    s.tairyouNetaNo(integer("tairyouNetaNo"));

    const auto lane = static_cast<size_t>(Pro::SUSHI_LANE_NUM_MAX);
    const auto achievements = static_cast<size_t>(pro.ACHIEVEMENT_NUM());
    // The sushi, plate and put-time vectors of the lane are brought to one common length.
    // repairVectors depends on this when it uses a single index for all three.
    takeVector(d, "sushisAtLane", s.sushisAtLane, lane, -1);
    takeVector(d, "platesAtLane", s.platesAtLane, lane, -1);
    takeVector(d, "platesRarePutTimeAtLane", s.platesRarePutTimeAtLane, lane, 0.0);
    takeVector(d, "sushisAtBase", s.sushisAtBase, static_cast<size_t>(Pro::SUSHI_BASE_NUM_MAX), -1);
    takeVector(d, "tanniDispFlgs", s.tanniDispFlgs, States::TANNI_NUM, 0);
    takeVector(d, "plateStocks", s.plateStocks, States::PLATE_NUM_MAX, 0);
    takeVector(d, "plateStocksNokoriTime", s.plateStocksNokoriTime, States::PLATE_NUM_MAX, 0.0);
    // NOTE: the flag vectors follow the achievement table and are never cut: a damaged table
    // must not cost the player flags. Entries beyond the table are never read.
    takeVector(d, "achievementReleaseFlgs", s.achievementReleaseFlgs, achievements, 0, Cut::No);
    takeVector(d, "achievementCheckDetailFlgs", s.achievementCheckDetailFlgs, achievements, 0, Cut::No);
    takeVector(d, "achievementNoticeFlgs", s.achievementNoticeFlgs, achievements, 0, Cut::No);
    // The record's own size serves as the length; it is evaluated before the call replaces the
    // field.
    takeVector(d, "ticketsNum", s.ticketsNum, s.ticketsNum->size(), 0);
    auto titleNo = d.find("titlePutSushiNo");
    // Without usable numbers the three title vectors are replaced together, so stored positions
    // are never paired with numbers from another set. The calls below then find the vectors just
    // stored.
    if (titleNo == d.end() || !titleNo->second.get<VecI>()) {
        d["titlePutSushiNo"] = s.titlePutSushiNo;
        d["titlePutSushiPosX"] = s.titlePutSushiPosX;
        d["titlePutSushiPosY"] = s.titlePutSushiPosY;
    }
    takeVector(d, "titlePutSushiNo", s.titlePutSushiNo, States::PUT_MC_NUM, -1);
    takeVector(d, "titlePutSushiPosX", s.titlePutSushiPosX, States::PUT_MC_NUM, -1);
    takeVector(d, "titlePutSushiPosY", s.titlePutSushiPosY, States::PUT_MC_NUM, -1);
    // One entry more than the highest number, so that MERGE_LV_MAX_KIWAMI itself is a valid index.
    takeVector(d, "log_sushiDelCnt", s.log_sushiDelCnt, static_cast<size_t>(Pro::MERGE_LV_MAX_KIWAMI) + 1,
               States::LOG_SUSHI_DEL_DEFAULT);
    takeVector(d, "darkmatterSushiNo", s.darkmatterSushiNo, static_cast<size_t>(Pro::DARKMATTER_NUM_MAX), 0);

    // Unlike the scalars above, a missing key is also written into the store, with the value 0,
    // before it is read.
    if (!value("rarePlateMoneyKioku"))
        d["rarePlateMoneyKioku"] = 0.0;
    s.rarePlateMoneyKioku(number("rarePlateMoneyKioku"));
    if (!value("ohitsuNum"))
        d["ohitsuNum"] = 0;
    s.ohitsuNum(integer("ohitsuNum"));

    // Has to run before the search below, which takes -1 as the only mark of an empty slot and
    // puts newest on the lane without checking it again.
    repairVectors();

    // A newest sushi found nowhere is put back on the lane.
    const int32_t newest = s.newestSushiNo();
    const auto mode = static_cast<uint32_t>(s.gameMode());
    // Nothing is restored at the lowest number, at or above the top number of the current mode, or
    // in a mode other than these two.
    if (newest > Pro::MERGE_LV_MIN && ((mode == Pro::GAMEMODE_NORMAL && newest < Pro::MERGE_LV_MAX_NORMAL) ||
                                       (mode == Pro::GAMEMODE_KIWAMI && newest < Pro::MERGE_LV_MAX_KIWAMI))) {
        auto& sushis = *s.sushisAtLane;
        const auto& base = *s.sushisAtBase;
        // The lane, the base and the stock are the places searched; a match in one of them is
        // enough.
        bool found = std::find(sushis.begin(), sushis.end(), newest) != sushis.end() ||
                     std::find(base.begin(), base.end(), newest) != base.end() || s.stockOnSushiNo() == newest;
        if (!found) {
            // NOTE: an empty slot is used first, and gets an ordinary plate: a sushi never stands
            // without a plate, and no sushi already on the lane is lost.
            auto empty = std::find(sushis.begin(), sushis.end(), -1);
            if (empty != sushis.end()) {
                const auto slot = static_cast<size_t>(empty - sushis.begin());
                sushis[slot] = newest;
                (*s.platesAtLane)[slot] = 0;
                (*s.platesRarePutTimeAtLane)[slot] = 0;
            } else {
                // With a full lane the first slot takes the newest sushi and keeps its plate and
                // put time; repairVectors has already made sure that an occupied slot has a plate.
                sushis[0] = newest;
            }
        }
    }
}

// Values that are later used as an index, or as a sushi, plate or slot number, are brought into
// their range; a damaged or imported save must not make the game read outside a table.
void StatesManager::repairVectors()
{
    // Works in place on the vectors shared with the store, so the corrections reach the saved data
    // too. The vectors must exist and the three lane vectors must be equally long, which load
    // arranges through takeVector.
    States& s = *states_;
    auto& sushis = *s.sushisAtLane;
    auto& plates = *s.platesAtLane;
    auto& rare = *s.platesRarePutTimeAtLane;
    for (size_t i = 0; i < sushis.size(); ++i) {
        // An impossible sushi number clears the whole slot, plate and put time included, so that
        // nothing of it stays behind.
        if (sushis[i] != -1 && !isSushiNo(sushis[i])) {
            sushis[i] = -1;
            plates[i] = -1;
            rare[i] = 0;
        }
        // A plate number out of range becomes an ordinary plate under a sushi and no plate in an
        // empty slot. A valid plate in an empty slot is left alone.
        if (plates[i] < -1 || plates[i] >= Pro::PLATE_TYPE_NUM)
            plates[i] = sushis[i] > 0 ? 0 : -1;
        // Catches the case the line above lets through: a sushi whose plate is -1, which is in
        // range but means no plate.
        if (sushis[i] > 0 && plates[i] < 0)
            plates[i] = 0;
    }
    // The base accepts everything from -1 up, including 0, whereas the lane takes only -1 or a
    // full sushi number.
    for (auto& v : *s.sushisAtBase)
        clampInto(v, -1, Pro::MERGE_LV_MAX, -1);
    for (auto& v : *s.plateStocks)
        clampInto(v, 0, Pro::PLATE_TYPE_NUM - 1, 0);
    for (auto& v : *s.darkmatterSushiNo)
        clampInto(v, -1, Pro::MERGE_LV_MAX, -1);
    // clampInto does not fit here, since it would let values between -1 and MERGE_LV_MIN pass.
    for (auto& v : *s.titlePutSushiNo) {
        if (v != -1 && !isSushiNo(v))
            v = -1;
    }

    // The same rule as clampInto, but by value, because these fields are reached through getters
    // and setters.
    const auto clampScalar = [](int32_t v, int32_t lo, int32_t hi, int32_t replacement) {
        return v < lo || v > hi ? replacement : v;
    };
    // Progress goes to the nearest bound, so a number that is too high becomes the maximum and is
    // not reset.
    s.newestSushiNo(std::clamp(s.newestSushiNo(), Pro::MERGE_LV_MIN, Pro::MERGE_LV_MAX));
    s.newestNetaNo(std::clamp(s.newestNetaNo(), Pro::MERGE_LV_MIN, Pro::MERGE_LV_MAX));
    s.stockOnSushiNo(clampScalar(s.stockOnSushiNo(), -1, Pro::MERGE_LV_MAX, -1));
    s.suiteiEndNetaNo(std::clamp(s.suiteiEndNetaNo(), -1, Pro::MERGE_LV_MAX));
    // The topping number is corrected only while a remaining count exists; otherwise it stays as
    // loaded, for example 0 from a missing key.
    if (s.tairyouNokoriCnt() > 0)
        s.tairyouNetaNo(std::clamp(s.tairyouNetaNo(), Pro::MERGE_LV_MIN, Pro::MERGE_LV_MAX));
    s.lastNetaPageNo(std::max(s.lastNetaPageNo(), 1));
    // Choices fall back to 0, not to the nearest option: a stored 9 becomes 0, not 2.
    s.titleDesign(clampScalar(s.titleDesign(), 0, 2, 0));
    s.settingBgmNo(clampScalar(s.settingBgmNo(), 0, 6, 0));
    s.settingGomibakoNo(clampScalar(s.settingGomibakoNo(), 0, 2, 0));
    s.settingHaikeiReleaseLv(clampScalar(s.settingHaikeiReleaseLv(), 0, 4, 0));
    // NOTE: the background setting stays as stored: each reader has its own rule for a value out
    // of range (the picture takes the nearest one, the final-mode button its first look).
}
