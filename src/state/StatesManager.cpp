/*
 * Moves the progress record between memory and the store and checks achievements against it.
 * _init() loads an existing save or writes a fresh one, then derives the draw range and deals the
 * achievements into groups; until it has run, checkAchievement() finds only empty groups. save()
 * writes the main record, saveAndUpdatePerSecond() just three time fields, and the quiz has its
 * own pair of methods with its own flag. Game time is an activation base plus the running timer,
 * in milliseconds.
 */
#include "state/StatesManager.h"

#include "platform/Clock.h"
#include "save/MySqlLite.h"

#include <algorithm>

namespace {
// Returns a reference to the pointer itself, so the constructor and destructor can assign through
// the call.
StatesManager*& instanceSlot()
{
    static StatesManager* instance = nullptr;
    return instance;
}

// The tests run from left to right and stop at the first failure, so the vector is read only with
// a valid index. With 10 flags, -1 and 10 both give false, as does a null vector.
bool flagSet(const IntVector& v, int32_t no)
{
    return v && no >= 0 && static_cast<size_t>(no) < v->size() && (*v)[static_cast<size_t>(no)] > 0;
}
} // namespace

StatesManager::StatesManager(Pro& p, MySqlLite& store, std::function<double()> activateTime)
    : pro(p), store_(store), activateTime_(std::move(activateTime)), states_(std::make_unique<States>(p))
{
    if (!activateTime_) {
        // The base is the moment at which the timer stood at 0: with a clock of 1700000500000 and
        // a timer of 20000 it is 1700000480000. It is captured as a fixed value, so a device clock
        // changed later does not shift the game clock.
        const double base = rt::clock().epochMs() - rt::getTimer();
        activateTime_ = [base] { return base; };
    }
    // The first manager takes the slot and later ones leave it alone, so a second manager can
    // exist without redirecting getInstance().
    if (!instanceSlot())
        instanceSlot() = this;
}

StatesManager::StatesManager(Pro& p, std::function<double()> activateTime)
    : StatesManager(p, MySqlLite::getLocal(STORE_NAME), std::move(activateTime))
{
}

StatesManager::~StatesManager()
{
    // Only the registered manager may empty the slot; the end of another one must not unregister
    // it.
    if (instanceSlot() == this)
        instanceSlot() = nullptr;
}

// Null before the first manager is constructed and after the registered one is destroyed, so
// callers have to check.
StatesManager* StatesManager::getInstance() { return instanceSlot(); }

double StatesManager::gameClockNow() const { return activateTime_() + rt::getTimer(); }

void StatesManager::_init()
{
    auto flag = store_.data.find("initFlg");
    // A missing key and a value of 0 or less both mean that no game has been saved yet.
    if (flag != store_.data.end() && flag->second.toInt() > 0) {
        load();
    } else {
        store_.data["initFlg"] = 1;
        store_.flush();
        // Replaces the record made at construction, so that earlier changes to it do not enter the
        // first save and the start times are read afresh.
        states_ = std::make_unique<States>(pro);
        save();
    }
    // Has to follow both branches, because newestNetaNo is settled only once the record is loaded
    // or renewed.
    updateChusenRange(states_->newestNetaNo());

    // Without this, a second _init() would put every achievement into its group twice.
    for (auto& group : achievementCheckGroup_)
        group.clear();
    // Deals the numbers out in turn: 0 goes to group 0, 1 to group 1, and
    // ACHIEVEMENT_CHECK_CNT_MAX to group 0 again. Each group therefore ends up in ascending order,
    // which checkAchievement() relies on when it stops early.
    for (int32_t i = 0; i < pro.ACHIEVEMENT_NUM(); ++i)
        achievementCheckGroup_[static_cast<size_t>(i % ACHIEVEMENT_CHECK_CNT_MAX)].push_back(i);
}

void StatesManager::save()
{
    const States& s = *states_;
    SaveData& d = store_.data;
    // The key texts are the format of the save. Renaming one leaves the value of existing players
    // behind under the old key.
    d["money"] = s.money();
    d["rank"] = s.rank();
    d["exp"] = s.exp();
    d["newestNetaNo"] = s.newestNetaNo();
    d["newestSushiNo"] = s.newestSushiNo();
    d["stockOnSushiNo"] = s.stockOnSushiNo();
    d["wasabiBoostStock"] = s.wasabiBoostStock();
    d["gachaPoint"] = s.gachaPoint();
    d["gachaRenNokori"] = s.gachaRenNokori();
    d["gachaPremiumNokori"] = s.gachaPremiumNokori();
    d["gachaNormalCnt"] = s.gachaNormalCnt();
    d["gachaPremiumCnt"] = s.gachaPremiumCnt();
    d["lastShariPutTime"] = s.lastShariPutTime();
    d["lastLaneDeactiveTime"] = s.lastLaneDeactiveTime();
    d["lastShariMcDeactiveTime"] = s.lastShariMcDeactiveTime();
    d["lastShariMcStockCntTime"] = s.lastShariMcStockCntTime();
    d["lastFeverTime"] = s.lastFeverTime();
    d["lastFeverRewardCancelTime"] = s.lastFeverRewardCancelTime();
    d["lastTairyousaiEndTime"] = s.lastTairyousaiEndTime();
    d["lastGachaRenTime"] = s.lastGachaRenTime();
    d["lastGachaPremiumRewardTime"] = s.lastGachaPremiumRewardTime();
    d["lastLoginSortTime"] = s.lastLoginSortTime();
    d["shariMachineStockCnt"] = s.shariMachineStockCnt();
    d["lastNetaPageNo"] = s.lastNetaPageNo();
    d["shariHoudaiFrameCnt"] = s.shariHoudaiFrameCnt();
    d["shariHoudaiMergeCnt"] = s.shariHoudaiMergeCnt();
    d["shariHoudaiNigiriCnt"] = s.shariHoudaiNigiriCnt();
    d["shariHoudaiScoreRecord"] = s.shariHoudaiScoreRecord();
    // The getter returns a signed view of an unsigned field, so the cast restores the stored type:
    // a field of 4294967295 reads as -1 and is written as 4294967295 again.
    d["titleDesign"] = static_cast<uint32_t>(s.titleDesign());
    d["gameMode"] = static_cast<uint32_t>(s.gameMode());
    d["kiwamiClearCnt"] = static_cast<uint32_t>(s.kiwamiClearCnt());
    d["tutoCount"] = s.tutoCount();
    d["reviewYudoCnt"] = s.reviewYudoCnt();
    d["reviewedFlg"] = s.reviewedFlg();
    d["endDispFlg"] = s.endDispFlg();
    d["endAchieveKakuninFlg"] = s.endAchieveKakuninFlg();
    d["newDesignInitFlg"] = s.newDesignInitFlg();
    d["suiteiEndNetaNo"] = s.suiteiEndNetaNo();
    d["settingBgmNo"] = s.settingBgmNo();
    d["settingGomibakoNo"] = s.settingGomibakoNo();
    d["settingHaikeiNo"] = s.settingHaikeiNo();
    d["settingHaikeiReleaseLv"] = s.settingHaikeiReleaseLv();
    d["log_dragFramesMax"] = s.log_dragFramesMax();
    d["log_putNetaCnt"] = s.log_putNetaCnt();
    d["log_shariMazeCnt"] = s.log_shariMazeCnt();
    d["log_gomiLaneCnt"] = s.log_gomiLaneCnt();
    d["log_gomiBackCnt"] = s.log_gomiBackCnt();
    d["log_shariRewardCnt"] = s.log_shariRewardCnt();
    d["log_feverTopSpeedOver"] = s.log_feverTopSpeedOver();
    d["log_feverAtLaneFillCnt"] = s.log_feverAtLaneFillCnt();
    d["log_rarePlateMergeCnt"] = s.log_rarePlateMergeCnt();
    d["log_mergeExtendCnt"] = s.log_mergeExtendCnt();
    d["log_mergeLengthMax"] = s.log_mergeLengthMax();
    d["log_helpOpenCnt"] = s.log_helpOpenCnt();
    d["log_loginCnt"] = s.log_loginCnt();
    d["log_playTimeTotal"] = s.log_playTimeTotal();
    d["log_activeTimeRenzokuMax"] = s.log_activeTimeRenzokuMax();
    d["log_oiWasabiCnt"] = s.log_oiWasabiCnt();
    d["log_wasabiCnt"] = s.log_wasabiCnt();
    d["log_kiwamiSceneInCnt"] = s.log_kiwamiSceneInCnt();
    d["log_settingGomibakoCnt"] = s.log_settingGomibakoCnt();
    d["log_settingHaikeiCnt"] = s.log_settingHaikeiCnt();
    d["log_tairyousaiCnt"] = s.log_tairyousaiCnt();
    d["log_sushiDelCnt"] = s.log_sushiDelCnt;
    d["tanniInitPopDispFlg"] = s.tanniInitPopDispFlg();
    d["gachaInitPopDispFlg"] = s.gachaInitPopDispFlg();
    d["feverInitPopDispFlg"] = s.feverInitPopDispFlg();
    d["sushisAtLane"] = s.sushisAtLane;
    d["platesAtLane"] = s.platesAtLane;
    d["platesRarePutTimeAtLane"] = s.platesRarePutTimeAtLane;
    d["sushisAtBase"] = s.sushisAtBase;
    d["tanniDispFlgs"] = s.tanniDispFlgs;
    d["plateStocks"] = s.plateStocks;
    d["plateStocksNokoriTime"] = s.plateStocksNokoriTime;
    d["achievementReleaseFlgs"] = s.achievementReleaseFlgs;
    d["achievementCheckDetailFlgs"] = s.achievementCheckDetailFlgs;
    d["achievementNoticeFlgs"] = s.achievementNoticeFlgs;
    d["ticketsNum"] = s.ticketsNum;
    d["titlePutSushiNo"] = s.titlePutSushiNo;
    d["titlePutSushiPosX"] = s.titlePutSushiPosX;
    d["titlePutSushiPosY"] = s.titlePutSushiPosY;
    d["titlePutWasabiX"] = s.titlePutWasabiX();
    d["titlePutWasabiY"] = s.titlePutWasabiY();
    d["titlePutGariX"] = s.titlePutGariX();
    d["titlePutGariY"] = s.titlePutGariY();
    d["darkmatterSushiNo"] = s.darkmatterSushiNo;
    d["imTimetraveler"] = s.imTimetraveler();
    d["rarePlateMoneyKioku"] = s.rarePlateMoneyKioku();
    d["ohitsuNum"] = s.ohitsuNum();
    d["tairyouNokoriCnt"] = s.tairyouNokoriCnt();
    d["tairyouNetaNo"] = s.tairyouNetaNo();
    // A single flush after all the assignments, so the store is written once per save and not once
    // per key.
    store_.flush();
}

// Has to be called once per second, since it adds a fixed 1000 milliseconds without measuring:
// three calls add 3000 however far apart they are. Other changed scalars stay in memory until
// save() runs.
void StatesManager::saveAndUpdatePerSecond()
{
    States& s = *states_;
    const double t = rt::getTimer();
    s.lastLaneDeactiveTime(activateTime_() + t);
    s.log_playTimeTotal(s.log_playTimeTotal() + 1000);
    // t is the timer of the current run, so this keeps the longest single run: a record of 5000
    // stays at t = 4000 and becomes 6000 at t = 6000.
    if (s.log_activeTimeRenzokuMax() < t)
        s.log_activeTimeRenzokuMax(t);
    store_.data["lastLaneDeactiveTime"] = s.lastLaneDeactiveTime();
    store_.data["log_playTimeTotal"] = s.log_playTimeTotal();
    store_.data["log_activeTimeRenzokuMax"] = s.log_activeTimeRenzokuMax();
    store_.flush();
}

void StatesManager::loadQuiz()
{
    auto flag = store_.data.find("qInitFlg");
    // Without the flag that saveQuiz() sets, the quiz fields keep the values they already have.
    if (flag == store_.data.end() || flag->second.toInt() == 0)
        return;
    States& s = *states_;
    auto qLv = store_.data.find("qLv");
    s.qLv(qLv == store_.data.end() ? 0 : qLv->second.toUint());
    // NOTE: a course index out of range would select no course at all.
    if (s.qLv() >= States::Q_LV_NUM)
        s.qLv(0);
    // A key that is missing or holds another type leaves the field as it was. Otherwise the vector
    // is brought to six entries before it is taken over: a length of 4 gains two zeros and a
    // length of 8 loses its last two, so every course index up to 5 can be read.
    const auto take = [&](const char* key, IntVector& field) {
        auto it = store_.data.find(key);
        if (it == store_.data.end())
            return;
        if (auto v = it->second.get<VecI>()) {
            v->resize(States::Q_LV_NUM, 0);
            field = v;
        }
    };
    take("qLvClearFlgs", s.qLvClearFlgs);
    take("qCounter", s.qCounter);
    take("qCorrectCounter", s.qCorrectCounter);
    take("qLvReleaseDisplayedFlgs", s.qLvReleaseDisplayedFlgs);
}

void StatesManager::saveQuiz()
{
    const States& s = *states_;
    SaveData& d = store_.data;
    // Marks the quiz data as present; loadQuiz() ignores the other keys as long as this one is
    // missing or 0.
    d["qInitFlg"] = 1;
    d["qLv"] = s.qLv();
    d["qLvClearFlgs"] = s.qLvClearFlgs;
    d["qCounter"] = s.qCounter;
    d["qCorrectCounter"] = s.qCorrectCounter;
    d["qLvReleaseDisplayedFlgs"] = s.qLvReleaseDisplayedFlgs;
    store_.flush();
}

bool StatesManager::isReleasedAchievement(int32_t no) const { return flagSet(states_->achievementReleaseFlgs, no); }
bool StatesManager::isCheckedDetailAchievement(int32_t no) const
{
    return flagSet(states_->achievementCheckDetailFlgs, no);
}
bool StatesManager::isNoticedAchievement(int32_t no) const { return flagSet(states_->achievementNoticeFlgs, no); }

// Checks one group per call, which spreads the work: each achievement comes up once in
// ACHIEVEMENT_CHECK_CNT_MAX calls, so a release can show up that many calls late.
void StatesManager::checkAchievement()
{
    const auto& group = achievementCheckGroup_[static_cast<size_t>(achievementCheckCnt_)];
    auto& flags = states_->achievementReleaseFlgs;
    bool released = false;
    for (int32_t index : group) {
        // Leaving the loop is enough because the group ascends: once one index is beyond the
        // flags, all later ones are too.
        if (!flags || static_cast<size_t>(index) >= flags->size())
            break;
        // A released achievement is not tested again, so it stays released even if its condition
        // later stops holding.
        if ((*flags)[static_cast<size_t>(index)] > 0)
            continue;
        if (achievementCondition(index)) {
            (*flags)[static_cast<size_t>(index)] = 1;
            released = true;
        }
    }
    // Writes only when something new was released, so most rounds cost no flush. The vector is
    // assigned again so that the store surely holds the one just changed.
    if (released) {
        store_.data["achievementReleaseFlgs"] = flags;
        store_.flush();
    }
    // Moves on even when the loop stopped early or released nothing, and wraps from the last group
    // back to 0, which keeps the index above in range.
    achievementCheckCnt_ = (achievementCheckCnt_ + 1) % ACHIEVEMENT_CHECK_CNT_MAX;
}
