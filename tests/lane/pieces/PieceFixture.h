#pragma once
#include "lane/LaneSound.h"
#include "lane/SoundDoor.h"
#include "lane/pieces/PieceLibrary.h"
#include "lane/pieces/PlateStock.h"
#include "platform/Scheduler.h"
#include "platform/Stage.h"
#include "shell/BitmapDataMaster.h"
#include "shell/MCFactory.h"
#include "state/GameStateFixture.h"

#include <memory>
#include <vector>

namespace piecetest {

// The game state over a real store, the tables, the picture store and the factory, and a stage
// on the virtual clock that moves one 24 fps frame per pass.
class PieceFixture : public statetest::GameStateFixture {
protected:
    void SetUp() override
    {
        GameStateFixture::SetUp();
        start();
        stage = std::make_unique<rt::Stage>();
        PieceLibrary::registerWithShell();
        bdm = std::make_unique<BitmapDataMaster>(*pro);
        bdm->_start();
        factory = std::make_unique<MCFactory>(pro.get(), bdm.get());
        door = std::make_unique<lanetest::SoundDoor>();
    }
    void TearDown() override
    {
        door.reset();
        PlateStock::forgetGivenAway();
        factory.reset();
        bdm.reset();
        stage.reset();
        rt::Scheduler::instance().clearAll();
        GameStateFixture::TearDown();
    }
    void frame(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            clock.advance(1000.0 / 24);
            stage->runFrame();
        }
    }
    int count(int32_t sound) const { return door->count(sound); }

    std::unique_ptr<rt::Stage> stage;
    std::unique_ptr<BitmapDataMaster> bdm;
    std::unique_ptr<MCFactory> factory;
    std::unique_ptr<lanetest::SoundDoor> door;
};

} // namespace piecetest
