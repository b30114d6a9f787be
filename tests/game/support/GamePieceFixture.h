#pragma once
#include "lane/LaneSound.h"
#include "lane/pieces/PieceLibrary.h"
#include "platform/BitmapData.h"
#include "platform/Scheduler.h"
#include "platform/Stage.h"
#include "platform/Tween.h"
#include "shell/BitmapDataMaster.h"
#include "shell/MCFactory.h"
#include "state/GameStateFixture.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace gametest {

// The game state over a real store, the tables, the lane's pictures and pieces, and a stage on
// the virtual clock that moves one 24 fps frame per pass.
class GamePieceFixture : public statetest::GameStateFixture {
protected:
    void SetUp() override
    {
        GameStateFixture::SetUp();
        start();
        stage = stage_.get();
        PieceLibrary::registerWithShell();
        bdm = std::make_unique<BitmapDataMaster>(*pro);
        bdm->_start();
        factory = std::make_unique<MCFactory>(pro.get(), bdm.get());
        LaneSound::setListener([this](int32_t id, bool play) {
            if (play)
                sounds.push_back(id);
        });
    }
    void TearDown() override
    {
        LaneSound::setListener({});
        stage->removeChildren();
        factory.reset();
        bdm.reset();
        rt::Scheduler::instance().clearAll();
        GameStateFixture::TearDown();
    }
    // One frame of the stage: timelines, scripts and tweens step once.
    void frame(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            clock.advance(1000.0 / 24);
            stage->runFrame();
        }
    }
    template <class T>
    T& put(std::unique_ptr<T> piece, double x = 0, double y = 0)
    {
        T& p = stage->addChild(std::move(piece));
        p.x = x;
        p.y = y;
        return p;
    }
    // The stage drawn into a picture, kept under the temporary folder for looking at.
    std::shared_ptr<rt::BitmapData> shoot(const std::string& name, uint32_t background = 0xFFFCE9C8)
    {
        auto shot = std::make_shared<rt::BitmapData>(640, 1120, false, background);
        shot->draw(*stage);
        auto dir = std::filesystem::temp_directory_path() / "nl_game_pieces";
        std::filesystem::create_directories(dir);
        std::string error;
        shot->savePNG((dir / (name + ".png")).string(), &error);
        return shot;
    }
    int count(int32_t sound) const
    {
        int n = 0;
        for (int32_t s : sounds)
            n += s == sound;
        return n;
    }

    rt::Stage* stage = nullptr;
    std::unique_ptr<BitmapDataMaster> bdm;
    std::unique_ptr<MCFactory> factory;
    std::vector<int32_t> sounds;
};

} // namespace gametest
