#pragma once
#include "platform/sdl/WindowFrame.h"
#include "platform/sdl/WindowInput.h"

#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace rt {

class Stage;
class X11Watch;
struct DeviceProfile;

// The desktop window: shows the stage fitted to it, turns the left mouse button into the finger,
// hands typed and pasted text to the focused input field, and tells the application when it is
// minimised, loses or regains focus. Closing it, or its destruction from outside, only raises
// `closeRequested`: the runner then runs its quit path.
class SdlWindow {
public:
    // nullptr (and `error`) when no display can be opened.
    static std::unique_ptr<SdlWindow> open(const std::string& title, const DeviceProfile& profile, std::string* error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // A modal notice for a run that has to stop, so a player who started the game from a desktop
    // sees why; does nothing where no display can show it.
    static void showError(const std::string& title, const std::string& text);

    void pollEvents(Stage& stage);
    bool closeRequested() const { return closeRequested_; }
    void present(const Stage& stage);

private:
    SdlWindow() = default;
    void handle(const SDL_Event& e, Stage& stage);
    void updateFit();
    void setCapture(bool wasDown);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureW_ = 0;
    int textureH_ = 0;
    WindowFrame frame_;
    // A member, so that it outlives the destructor's body and still catches the X errors of
    // SDL's teardown of a window that is already gone.
    std::unique_ptr<X11Watch> x11_;
    WindowInput input_;
    bool closeRequested_ = false;
    bool screenAwake_ = false;
};

} // namespace rt
