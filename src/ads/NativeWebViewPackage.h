#pragma once
#include "platform/EventDispatcher.h"
#include "platform/Geom.h"

#include <memory>
#include <string>

class Main;
namespace rt {
class WebView;
}

// One native web view for the makers' own advert screens. The game gives rectangles in stage
// units; the view floats above the stage in the device's native pixels, so the wrapper converts
// them for tall and wide screens on iOS and on Android, and parks the view off the screen for a
// rectangle above the stage. Views of type "ad" also give way while a screen advert is up.
class NativeWebViewPackage : public rt::Object {
public:
    static constexpr const char* TYPE_AD = "ad";
    static constexpr const char* TYPE_ZENGAMEN = "zengamen";
    static constexpr const char* TYPE_WALL = "wall";
    static constexpr const char* TYPE_ADHOUCHI = "ad_houchi";

    // The game's event words.
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* LOCATION_CHANGE = "locationChange";
    static constexpr const char* LOCATION_CHANGING = "locationChanging";
    static constexpr const char* ERROR = "error";

    // What the conversion reads: the stage's design and visible size (stage units), the app
    // window and the screen (native pixels), the screen's density and the system.
    struct Screen {
        double stageWidth = 640, stageHeight = 1120;
        double displayWidth = 640, displayHeight = 1120;
        double windowWidth = 0, windowHeight = 0;
        double resolutionWidth = 0, resolutionHeight = 0;
        double dpi = 0;
        bool android = false;
        // The running device and application object.
        static Screen current();
    };
    // A stage rectangle in native pixels on that screen; no value is rounded but the iOS offsets.
    static rt::Rectangle toNative(const rt::Rectangle& stageRect, const Screen& screen);

    NativeWebViewPackage();
    ~NativeWebViewPackage() override;

    void setType(const std::string& type) { view_type = type; }
    const std::string& type() const { return view_type; }
    // Places the view over a stage rectangle (y below 0 parks it, in native pixels as given).
    void setViewPort(const rt::Rectangle& stageRect);
    void loadURL(const std::string& url);
    void stop();
    std::string title() const;
    std::string location() const;

    // A handler on the view for one of the game's event words; another word registers nothing
    // (0 comes back). A location-changing handler may call the navigation off (preventDefault).
    rt::ListenerId addEventListener(const std::string& type, rt::Listener handler, rt::Owner owner);
    void removeEventListener(rt::ListenerId id);

    // Hides and releases this wrapper's view. Other wrappers' views stay: the service as a whole
    // is never ended while one may be in use.
    void dispose();

    bool isAndroid = false;
    // The view itself while it lives (tests and the overlay read it).
    rt::WebView* view() const { return view_.get(); }

private:
    static std::string serviceEvent(const std::string& type);
    std::string view_type = TYPE_AD;
    std::unique_ptr<rt::WebView> view_;
};
