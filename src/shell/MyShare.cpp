/*
 * Brackets the platform's share sheet between deactivate and activate, with one callback serving
 * both the sheet's closing and its failure to open.
 */
#include "shell/MyShare.h"

MyShare::MyShare(std::function<void()> deactivate, std::function<void()> activate, SheetOpener sheet)
    : deactivate_(std::move(deactivate)), activate_(std::move(activate)), sheet_(std::move(sheet))
{
}

void MyShare::shareStrImage(const std::string& message, std::shared_ptr<rt::BitmapData> picture,
                            const std::string& link)
{
    if (!sheet_)
        return;
    if (deactivate_)
        deactivate_();
    // One resume per share, whether the sheet closes, fails, or both.
    auto resumed = std::make_shared<bool>(false);
    // The sheet may report after this object is gone, so the callback tests the weak token before
    // it touches members through `this`.
    std::weak_ptr<void> life = lifeToken();
    auto resume = [this, life, resumed] {
        if (life.expired() || *resumed)
            return;
        *resumed = true;
        if (activate_)
            activate_();
    };
    bool opened = false;
    try {
        opened = sheet_(message, std::move(picture), link, resume);
    } catch (...) {
        opened = false;
    }
    if (!opened)
        resume();
}
