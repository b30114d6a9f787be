#pragma once
#include "state/GomiData.h"
#include "state/Pro.h"
#include "state/States.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class MySqlLite;

// The single owner of the game state: loads and saves the record in the game store "gameMain",
// computes income, idle earnings and the topping lottery, and checks the achievements.
class StatesManager {
public:
    static constexpr int32_t ACHIEVEMENT_CHECK_CNT_MAX = 24;
    static inline const std::string STORE_NAME = "gameMain";

    // activateTime gives the base of the game clock (the application's activation time); without
    // it the game clock is the device clock at construction plus the monotonic time since.
    StatesManager(Pro& pro, MySqlLite& store, std::function<double()> activateTime = {});
    // Over the game store of the process's database.
    explicit StatesManager(Pro& pro, std::function<double()> activateTime = {});
    ~StatesManager();
    StatesManager(const StatesManager&) = delete;
    StatesManager& operator=(const StatesManager&) = delete;

    // The first manager built; nullptr once it is gone.
    static StatesManager* getInstance();

    void _init();
    void save();
    void saveAndUpdatePerSecond();
    void loadQuiz();
    void saveQuiz();

    States& states() { return *states_; }
    const States& states() const { return *states_; }

    bool isReleasedAchievement(int32_t no) const;
    bool isCheckedDetailAchievement(int32_t no) const;
    bool isNoticedAchievement(int32_t no) const;
    bool isLaneFill() const;
    bool isBaseFill() const;

    bool purchase(double price);
    double getProduces(bool includeBairitsu = true) const;
    std::vector<int32_t> getRarePlateNos() const;
    double getHouchiMoney() const;
    double getHouchiRarePlatesMoney() const;
    void updateChusenRange(int32_t max);
    int32_t netaChusenMin() const { return netaChusenMin_; }
    int32_t netaChusenMax() const { return netaChusenMax_; }
    int32_t chusenNeta() const;

    void checkAchievement();

    Pro& pro;
    std::optional<GomiData> gomiData;
    int32_t soundOffCnt = 0;
    double shariFillHouchiStartTime = 0;

private:
    void load();
    void repairVectors();
    double gameClockNow() const;
    double rareShare(double now, bool wholeSeconds) const;
    bool achievementCondition(int32_t index);
    bool laneOfZokusei(int32_t id) const;

    MySqlLite& store_;
    std::function<double()> activateTime_;
    std::unique_ptr<States> states_;
    int32_t netaChusenMin_ = 1;
    int32_t netaChusenMax_ = 1;
    std::array<std::vector<int32_t>, ACHIEVEMENT_CHECK_CNT_MAX> achievementCheckGroup_;
    int32_t achievementCheckCnt_ = 0;
};
