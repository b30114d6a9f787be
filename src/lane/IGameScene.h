#pragma once
#include "platform/Geom.h"

#include <cstdint>

namespace rt {
class DisplayObject;
}
class StatesManager;
class MCFactory;
class MyClickManager;
class DragContainer;
class MC_SUSHI_Container;

// What the lane, the board and the trash bin call on the main game scene: its services, its
// effects and boards, and the drags it runs for them. The scene implements it; tests fake it.
class IGameScene {
public:
    virtual ~IGameScene() = default;

    virtual StatesManager& stm() = 0;
    virtual MCFactory& mcFactory() = 0;
    // Pointer callbacks on the lane's and the board's pieces; none in tests that tap directly.
    virtual MyClickManager* myClickManager() = 0;

    virtual void addMoney(double amount) = 0;
    virtual void addExp(int32_t exp) = 0;
    virtual bool addFeverPoint(double points) = 0;
    virtual void checkSushiReleaseToDisp(int32_t sushiNo) = 0;
    virtual void dispMergeCombo(double x, double y, int32_t comboCnt) = 0;
    virtual void startCoinEffect() = 0;
    // The three pop-ups of moneyEffLayer.
    virtual void displayIncome(double amount) = 0;
    virtual void displayBairitsu(int32_t bairitsu) = 0;
    virtual void displayFeverBairitsu(int32_t speedLv) = 0;
    virtual void startFeverCapture() = 0;
    virtual void startExpGetEffect(rt::DisplayObject& clip) = 0;
    // produce_board.update: the lane's income per lap.
    virtual void updateProduceBoard(double amount) = 0;
    virtual void updateTuto() = 0;

    virtual bool dragLane_start(int32_t sushiNo, int32_t plateNo, int32_t index, double x, double y) = 0;
    virtual DragContainer& dragContainer() = 0;
    virtual bool isDragOnGomibako() = 0;
    virtual bool isDragOnPlateStock() = 0;
    // The pointer in stage coordinates.
    virtual rt::Point pointerPosition() = 0;

    virtual bool dragBase_start(int32_t sushiNo, int32_t index) = 0;
    virtual bool canMouseEvent() = 0;
    // neta_btn.bounce().
    virtual void bounceNetaBtn() = 0;
    // netaEffLayer.displayNeta: false when all its flights are busy and none started.
    virtual bool displayNeta(MC_SUSHI_Container& holder, int32_t sushiNo) = 0;
    virtual void openShariRewardPop() = 0;
    virtual void openOhitsuUsePop() = 0;
};
