#pragma once
#include <memory>
#include <string>

namespace rt {
class BitmapData;
}

// The share and image-share buttons of the popups that offer them.
namespace PopShare {

// Hands the text, the picture and the store page address to the share sheet.
void share(const std::string& text, std::shared_ptr<rt::BitmapData> picture);
// Hands the picture to the photo-sharing app.
void shareImage(std::shared_ptr<rt::BitmapData> picture);
// The image-share button is never offered on Android.
bool imageShareAllowed();
// "🍣" after a shared name for a player whose saved time once lay in the future, else "".
std::string timeTravelerMark();

} // namespace PopShare
