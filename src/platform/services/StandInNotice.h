#pragma once
#include "platform/Scheduler.h"
#include "platform/overlay/NativeOverlay.h"

#include <string>
#include <vector>

namespace rt {

class TextField;

// The short notice a platform shows after an action the desktop stands in for (what a share did,
// a link that could not open): a card low on the screen, over the game and its adverts, that goes
// away on its own after SHOW_MS or at a tap on it. One shows at a time; a newer one takes the
// older one's place. Made and changed on the frame thread only (`post` reaches it from any).
class StandInNotice : public OverlayView {
public:
    static constexpr double SHOW_MS = 5000;

    // Shows a notice, in place of the one up.
    static StandInNotice& show(const std::string& title, const std::vector<std::string>& lines);
    // The same, from any thread: shown on the frame thread's next drain of its queue.
    static void post(std::string title, std::vector<std::string> lines);
    // The notice up, or none.
    static StandInNotice* current();
    // Takes the notice down and frees it; not from the notice's own calls.
    static void dismiss();

    StandInNotice();
    ~StandInNotice() override;
    // Says something else, with its whole time to show again.
    void update(const std::string& title, const std::vector<std::string>& lines);
    // What it says: the title, then each line, one a line.
    const std::string& text() const { return text_; }

private:
    // Its own time is up or it was tapped.
    static void close();
    void layOut(const std::string& title, const std::vector<std::string>& lines);

    std::string text_;
    TimerId timer_ = 0;
    bool pressed_ = false;
};

} // namespace rt
