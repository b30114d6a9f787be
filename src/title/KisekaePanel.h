#pragma once
#include "platform/Geom.h"
#include "platform/MovieClip.h"
#include "state/States.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace rt {
class Event;
class Sprite;
}
class DragContainer;
class KisekaeSushiBelt;
class MCFactory;
class MyClickManager;
class StatesManager;
class SushiPlate;

// The plating toy, design 1 of the title: sushi taken off the belt are put on a board of 30
// places, moved about on it or dropped beside it (they fall away), and a wasabi and a ginger are
// moved within their area. A piece put down pushes its neighbours apart over the next frames, and
// one pushed off the board falls. The layout is written into the game state at every release and
// rebuilt at the next title start.
class KisekaePanel : public rt::MovieClip {
public:
    static constexpr int32_t PUT_MC_NUM = 30;
    static constexpr int32_t FALL_MC_NUM = 10;
    static constexpr int32_t FALL_SPEED = 5;
    static constexpr int32_t FALL_ROTATE = 2;
    static constexpr double FALL_ALPHADEF = 0.04;
    static constexpr int32_t SUSHI_PICK_RADIUS = 40;
    static constexpr int32_t MONO_COLLIDER_RADIUS = 50;
    // A piece taken up, and a condiment being moved, stand this far above the finger.
    static constexpr int32_t PICK_OFFSET_Y = 25;
    // How far beyond the board the push-apart may move a piece.
    static constexpr int32_t KATAZUKE_MARGIN = 10;
    // Where a free place is saved.
    static constexpr int32_t FREE_POS_X = 320;
    static constexpr int32_t FREE_POS_Y = 600;

    KisekaePanel();
    ~KisekaePanel() override;

    void _init();
    void _remove();
    void play_loop();

    // The places: each carries at most one piece.
    rt::Sprite& putMC(int32_t i) const { return *putMC_[static_cast<size_t>(i)]; }
    bool putMCStat(int32_t i) const { return putMCStat_[static_cast<size_t>(i)]; }
    // The game state's own vector of the placed sushi numbers (-1 free).
    const IntVector& putMCSushiNo() const { return putMCSushiNo_; }
    rt::Sprite& fallMC(int32_t i) const { return *fallMC_[static_cast<size_t>(i)]; }
    bool fallMCStat(int32_t i) const { return fallMCStat_[static_cast<size_t>(i)]; }
    rt::Rectangle itaRect() const { return itaRect_; }
    rt::Rectangle wasabiAreaRect() const { return wasabiAreaRect_; }
    bool katazukeFlg() const { return katazukeFlg_; }
    bool wasabiDragFlg() const { return wasabiDragFlg_; }
    bool gariDragFlg() const { return gariDragFlg_; }
    DragContainer& dragContainer() const { return *dragContainer_; }
    KisekaeSushiBelt& belt() const { return *belt_; }
    rt::DisplayObject& wasabi() const { return *wasabi_; }
    rt::DisplayObject& gari() const { return *gari_; }
    rt::DisplayObject& ita_mc() const { return *itaMc_; }
    rt::Sprite& layer_back() const { return *layerBack_; }
    rt::Sprite& layer_onIta() const { return *layerOnIta_; }
    rt::Sprite& layer_front() const { return *layerFront_; }

private:
    void onBeltDown(rt::Event& e);
    void onPutDown(rt::Event& e);
    void onCondimentDown(bool& flag);
    void onRelease();

    rt::Point pointer() const;
    rt::Point pointer(const rt::Event& e) const;
    std::unique_ptr<SushiPlate> newPiece(int32_t sushiNo) const;
    void occupy(int32_t i, std::unique_ptr<SushiPlate> piece, int32_t x, int32_t y);
    void freePlace(int32_t i);
    void putOnBoard(std::unique_ptr<SushiPlate> piece, int32_t x, int32_t y);
    void startFall(std::unique_ptr<SushiPlate> piece, int32_t x, int32_t y);
    void moveCondiment(rt::DisplayObject& condiment);
    void fallStep();
    void katazuke();
    void save();
    static bool inside(const rt::Rectangle& r, int32_t x, int32_t y);

    StatesManager* stm_ = nullptr;
    MyClickManager* myClickManager_ = nullptr;
    MCFactory* mcFactory_ = nullptr;

    KisekaeSushiBelt* belt_ = nullptr;
    rt::DisplayObject* itaMc_ = nullptr;
    rt::DisplayObject* wasabi_ = nullptr;
    rt::DisplayObject* gari_ = nullptr;
    rt::Sprite* layerBack_ = nullptr;
    rt::Sprite* layerOnIta_ = nullptr;
    rt::Sprite* layerFront_ = nullptr;
    DragContainer* dragContainer_ = nullptr;

    std::array<rt::Sprite*, PUT_MC_NUM> putMC_{};
    std::array<bool, PUT_MC_NUM> putMCStat_{};
    IntVector putMCSushiNo_;
    std::array<rt::Sprite*, FALL_MC_NUM> fallMC_{};
    std::array<bool, FALL_MC_NUM> fallMCStat_{};
    std::vector<rt::DisplayObject*> depthList_;

    rt::Rectangle itaRect_;
    rt::Rectangle wasabiAreaRect_;
    bool katazukeFlg_ = false;
    bool wasabiDragFlg_ = false;
    bool gariDragFlg_ = false;
    bool initialised_ = false;
};
