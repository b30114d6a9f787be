#pragma once
#include "platform/Object.h"
#include "shell/ShareService.h"

#include <functional>

// The share service: suspends the game as a pause of its own, opens the platform's share sheet
// and resumes when the sheet closes. A sheet that fails to open resumes the game at once, so it
// never stays paused; without a sheet nothing happens at all.
class MyShare : public ShareService, public rt::Object {
public:
    // Opens the sheet and calls onClosed once it has closed; false when it could not open.
    using SheetOpener = std::function<bool(const std::string& message, std::shared_ptr<rt::BitmapData> picture,
                                           const std::string& link, std::function<void()> onClosed)>;

    MyShare(std::function<void()> deactivate, std::function<void()> activate, SheetOpener sheet = nullptr);

    void shareStrImage(const std::string& message, std::shared_ptr<rt::BitmapData> picture,
                       const std::string& link) override;
    bool hasSheet() const { return static_cast<bool>(sheet_); }

private:
    std::function<void()> deactivate_;
    std::function<void()> activate_;
    SheetOpener sheet_;
};
