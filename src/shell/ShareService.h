#pragma once
#include <memory>
#include <string>

namespace rt {
class BitmapData;
}

// What the shell asks of the share service: hand a text, an optional picture and an optional
// link to the system share sheet, or a picture to the photo-sharing app.
class ShareService {
public:
    virtual ~ShareService() = default;
    virtual void shareStrImage(const std::string& message, std::shared_ptr<rt::BitmapData> picture,
                               const std::string& link) = 0;
    // Hands the picture to the photo-sharing app where it is installed (iOS); elsewhere nothing.
    virtual void shareInstagram(std::shared_ptr<rt::BitmapData> /*picture*/) {}
};
