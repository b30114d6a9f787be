/*
 * Shows the stage in an SDL window and feeds the window's input back to it. open builds the window
 * step by step, pollEvents drains SDL's queue into input_, the text input and the close request,
 * and present copies the drawn stage into a texture and onto the screen. The runner polls before a
 * frame and reads closeRequested afterwards. If the X11 watch finds the window lost, drawing stops
 * and the game closes.
 */
#include "platform/sdl/SdlWindow.h"

#include "platform/Application.h"
#include "platform/Clipboard.h"
#include "platform/DeviceProfile.h"
#include "platform/Stage.h"
#include "platform/sdl/SessionBus.h"
#include "platform/sdl/TextInput.h"
#include "platform/sdl/WindowRenderer.h"
#include "platform/sdl/X11Watch.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace rt {

namespace {
class SdlClipboard final : public Clipboard::Backend {
public:
    void setText(const std::string& t) override { SDL_SetClipboardText(t.c_str()); }
    std::string getText() override
    {
        // SDL hands over a buffer that the caller must release with SDL_free, so the text is
        // copied out first. Null becomes an empty string.
        char* t = SDL_GetClipboardText();
        std::string s = t ? t : "";
        SDL_free(t);
        return s;
    }
};
} // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, const DeviceProfile& profile, std::string* error)
{
    // Adds SDL's latest error text, so it has to be called before another SDL call can replace
    // that text.
    auto fail = [&](const std::string& what) -> std::unique_ptr<SdlWindow> {
        if (error)
            *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    // A click that brings the window to the front is also a touch.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    NoOwnSessionBus noOwnBus;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail("cannot start the video system");
    // Without a display SDL falls back to drawing nowhere; a window nobody sees is no window,
    // unless that driver was asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (!asked || !*asked) && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
        // No SdlWindow exists yet whose destructor would shut the video system down, so it is done
        // by hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (error)
            *error = "no display to open a window on (is DISPLAY set?)";
        return nullptr;
    }

    // From here on each early return destroys `w`, and its destructor takes down whatever had been
    // made so far.
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    // These bounds stay in use when neither query can tell the size of the desktop.
    SDL_Rect usable{0, 0, 640, 1120};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        SDL_GetDisplayBounds(0, &usable);
    // The window plays the device's screen: its proportions, 90 % of the desktop's height.
    double aspect = profile.screenWidth > 0 && profile.screenHeight > 0 ? double(profile.screenWidth) / profile.screenHeight
                                                                         : Stage::WIDTH / Stage::HEIGHT;
    // A usable height of 1080 gives 972, and a 1080 x 2400 device then a width of 437. The
    // minimums keep the window usable on a tiny or misreported desktop.
    int h = std::max(200, int(usable.h * 0.9));
    int wd = std::max(100, int(std::lround(h * aspect)));
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, wd, h,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_)
        return fail("cannot open the window");
    w->sdlRenderer_ = WindowRenderer::create(w->window_);
    if (!w->sdlRenderer_)
        return fail("cannot draw into the window");
    w->x11_ = X11Watch::attach(w->window_);
    // SDL sends the SDL_TEXTINPUT events that handle passes on while text input is started.
    SDL_StartTextInput();
    // Comes after the last step that can fail, so the clipboard is never handed to a window that
    // did not open.
    Clipboard::setBackend(std::make_unique<SdlClipboard>());
    return w;
}

// Also runs for a window that open gave up halfway, hence the tests for null. The clipboard is let
// go before the early return, as that needs no answer from the display.
SdlWindow::~SdlWindow()
{
    if (window_)
        Clipboard::setBackend(nullptr);
    // With the display's connection cut, taking the window down would wait for answers that
    // never come; the process is ending anyway. So would it for a window destroyed from outside:
    // SDL can read such a window as still shown and wait for its unmapping.
    if (x11_ && (x11_->cut() || x11_->lost()))
        return;
    if (input_.fingerDown())
        SDL_CaptureMouse(SDL_FALSE);
    SDL_StopTextInput();
    // The order is the reverse of creation: the texture belongs to the renderer, and the renderer
    // draws into the window.
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (sdlRenderer_)
        SDL_DestroyRenderer(sdlRenderer_);
    if (window_)
        SDL_DestroyWindow(window_);
    if (x11_)
        x11_->settle();
    // pollEvents may have left the screen saver disabled.
    SDL_EnableScreenSaver();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::pollEvents(Stage& stage)
{
    // screenAwake_ remembers what SDL was last told, so SDL is called when the wish changes and
    // not on each poll.
    bool awake = Application::instance().keepScreenAwake();
    if (awake != screenAwake_) {
        screenAwake_ = awake;
        if (awake)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
    SDL_Event e;
    while (SDL_PollEvent(&e))
        handle(e, stage);
    // A window destroyed from outside closes the game as closing it does.
    if (x11_ && x11_->lost())
        closeRequested_ = true;
}

// SDL reports the mouse in window units, while the stage is fitted in output pixels. The two
// factors convert between them: a window 800 wide with 1600 pixels of output gives 2. A size of 0
// gives 1 instead of a division by zero.
void SdlWindow::updateFit()
{
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(sdlRenderer_, &pw, &ph);
    input_.setFit(StageFit::forDevice(pw, ph), ww > 0 ? double(pw) / ww : 1, wh > 0 ? double(ph) / wh : 1);
}

void SdlWindow::setCapture(bool wasDown)
{
    // Keeps the release coming when it happens outside the window.
    if (wasDown != input_.fingerDown())
        SDL_CaptureMouse(input_.fingerDown() ? SDL_TRUE : SDL_FALSE);
}

void SdlWindow::handle(const SDL_Event& e, Stage& stage)
{
    // Taken before the event is handled, so setCapture at the end sees a change of the finger
    // whichever case caused it.
    bool wasDown = input_.fingerDown();
    if (x11_)
        x11_->handle(e);
    switch (e.type) {
    case SDL_QUIT:
        closeRequested_ = true;
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            closeRequested_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            input_.setFocused(stage, true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            input_.setFocused(stage, false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            input_.setMinimized(stage, true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            input_.setMinimized(stage, false);
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
            // The window can be resized between events, so the fit is worked out again before a
            // position is used.
            updateFit();
            input_.press(stage, e.button.x, e.button.y);
        }
        break;
    case SDL_MOUSEMOTION:
        // Motion without the button held is dropped, since a finger that is not down has no
        // position.
        if (input_.fingerDown()) {
            updateFit();
            input_.drag(stage, e.motion.x, e.motion.y);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) {
            updateFit();
            input_.release(stage, e.button.x, e.button.y);
        }
        break;
    case SDL_TEXTINPUT:
        TextInput::type(stage, e.text.text);
        break;
    case SDL_KEYDOWN:
        // Characters arrive as SDL_TEXTINPUT; backspace and Ctrl+V produce none, so they are
        // picked out of the key presses.
        if (e.key.keysym.sym == SDLK_BACKSPACE)
            TextInput::backspace(stage);
        else if (e.key.keysym.sym == SDLK_v && (e.key.keysym.mod & KMOD_CTRL))
            TextInput::paste(stage);
        break;
    default:
        break;
    }
    setCapture(wasDown);
}

void SdlWindow::present(const Stage& stage)
{
    // The lost test comes first so that window_ is not used once the window is gone. A minimized
    // window has nothing to show, so drawing is skipped.
    if ((x11_ && x11_->lost()) || (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED))
        return;
    int pw = 0, ph = 0;
    if (SDL_GetRendererOutputSize(sdlRenderer_, &pw, &ph) != 0 || pw <= 0 || ph <= 0)
        return;
    const BitmapData* picture = frame_.draw(stage, pw, ph);
    if (!picture)
        return;
    // The texture is kept between frames and made anew when the picture changes size, as after a
    // resize.
    if (!texture_ || picture->width() != textureW_ || picture->height() != textureH_) {
        if (texture_)
            SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(sdlRenderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     picture->width(), picture->height());
        // texture_ is null now, so the next present tries again.
        if (!texture_)
            return;
        textureW_ = picture->width();
        textureH_ = picture->height();
    }
    // The stride tells SDL how many bytes lie between rows, which may be more than the visible
    // pixels take.
    SDL_UpdateTexture(texture_, nullptr, picture->pixels(), picture->stride());
    // The bars are what the screen's picture leaves of the cleared window.
    const Rectangle& screen = frame_.fit().screen;
    // Uses the texture's own size, so the picture is copied pixel for pixel without scaling.
    SDL_Rect at{int(screen.x), int(screen.y), textureW_, textureH_};
    SDL_SetRenderDrawColor(sdlRenderer_, 0, 0, 0, 255);
    SDL_RenderClear(sdlRenderer_);
    SDL_RenderCopy(sdlRenderer_, texture_, nullptr, &at);
    SDL_RenderPresent(sdlRenderer_);
}

} // namespace rt

namespace rt {

// Needs no SdlWindow and names no parent, so it can report an error after the game's window is
// gone. The call returns when the player closes the box.
void SdlWindow::showError(const std::string& title, const std::string& text)
{
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

} // namespace rt
