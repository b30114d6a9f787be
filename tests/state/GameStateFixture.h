#pragma once
#include "platform/Clock.h"
#include "platform/Random.h"
#include "save/SaveFixture.h"
#include "state/Pro.h"
#include "state/StatesManager.h"

#include <deque>
#include <memory>

namespace statetest {

constexpr double kActivateTime = 1798372000000.0;

// Random draws given one by one by the test.
class ScriptedRandom final : public rt::Random {
public:
    std::deque<double> values;
    double next() override
    {
        if (values.empty())
            return 0;
        double v = values.front();
        values.pop_front();
        return v;
    }
};

// A manager over the real game store in a fresh temporary save folder, on a virtual clock that
// starts one second after the application did.
class GameStateFixture : public savetest::SaveFixture {
protected:
    void SetUp() override
    {
        SaveFixture::SetUp();
        rt::setClock(&clock);
        clock.advance(1000);
        if (!pro)
            pro = std::make_unique<Pro>();
        pro->_start();
    }

    void TearDown() override
    {
        manager.reset();
        SaveFixture::TearDown();
        rt::setRandom(nullptr);
        rt::setClock(nullptr);
    }

    StatesManager& start()
    {
        MySqlLite::getLocal(savetest::PREFIX);
        manager = std::make_unique<StatesManager>(*pro, MySqlLite::getLocal(StatesManager::STORE_NAME),
                                                  [] { return kActivateTime; });
        manager->_init();
        return *manager;
    }

    // The end of one run and the start of the next.
    StatesManager& restartGame()
    {
        manager.reset();
        MySqlLite::shutdown();
        return start();
    }

    MySqlLite& gameStore() { return MySqlLite::getLocal(StatesManager::STORE_NAME); }
    std::vector<std::string> gameRows() const { return rows(dbFile(), StatesManager::STORE_NAME); }
    States& st() { return manager->states(); }

    rt::VirtualClock clock;
    std::unique_ptr<Pro> pro;
    std::unique_ptr<StatesManager> manager;
};

inline void fillLane(States& s, const std::vector<int32_t>& sushi)
{
    for (size_t i = 0; i < 18; ++i) {
        (*s.sushisAtLane)[i] = i < sushi.size() ? sushi[i] : -1;
        (*s.platesAtLane)[i] = (*s.sushisAtLane)[i] > 0 ? 0 : -1;
    }
}

} // namespace statetest
