#pragma once
#include "platform/EventDispatcher.h"

namespace rt {

// The platform's side of the application's life: it sends the notices "activate" (the app is in
// front again), "deactivate" (minimised, focus lost, about to close) and "exiting" (the last
// frame follows), and takes the app's request to end. The notices arrive between frames.
class Application : public EventDispatcher {
public:
    static Application& instance();

    // False between a deactivate notice and the next activate notice.
    bool active() const { return active_; }
    void notifyActivate();
    void notifyDeactivate();
    void notifyExiting();
    bool exiting() const { return exiting_; }

    // The app asks to end; the platform finishes the frame and runs its quit path.
    void exit(int code = 0);
    bool exitRequested() const { return exitRequested_; }
    int exitCode() const { return exitCode_; }

    // An output the run was asked for (a screenshot, the sound recording) could not be written:
    // the run goes on, and the runner ends it with its code for that.
    void reportOutputFailed() { outputFailed_ = true; }
    bool outputFailed() const { return outputFailed_; }

    // Whether the screen should stay awake while the app runs (the window honours it).
    bool keepScreenAwake() const { return keepAwake_; }
    void setKeepScreenAwake(bool on) { keepAwake_ = on; }

    // Back to the state of a fresh launch (a new run of the runner); listeners stay.
    void resetState();

private:
    void notify(const char* type);
    bool active_ = true;
    bool exiting_ = false;
    bool exitRequested_ = false;
    int exitCode_ = 0;
    bool outputFailed_ = false;
    bool keepAwake_ = true;
};

} // namespace rt
