#pragma once

// What the main game's popups call on the scene they are open over, beside what the lane calls
// on it (IGameScene). The scene implements it; over any other parent a popup finds none and
// leaves the screen behind it as it is.
class IPopupScene {
public:
    virtual ~IPopupScene() = default;

    // A topping bought in the shop: the shop button's picture and text, the price flying off the
    // money board, and the money left on it.
    virtual void updateNetaShopBtn() = 0;
    virtual void displayPay(double price) = 0;
    virtual void updateMoneyBoard(double money) = 0;
    // The login sort: the lane's plates in order of their sushi.
    virtual void sortLane() = 0;
};
