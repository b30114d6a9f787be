#pragma once
#include "lane/pieces/PieceFixture.h"
#include "platform/BitmapData.h"

#include <filesystem>
#include <memory>
#include <string>

namespace gametest {

// The pieces' fixture (game state, tables, pictures, factory, a stage on the virtual clock) with
// the screen's pieces put on the stage and the stage drawn into pictures.
class GamePieceFixture : public piecetest::PieceFixture {
protected:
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
};

} // namespace gametest
