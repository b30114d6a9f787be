#pragma once
#include "platform/overlay/NativeOverlay.h"
#include "platform/services/WebPage.h"

#include <functional>
#include <string>
#include <vector>

namespace rt {

// What a web view shows on the overlay: a white panel over its rectangle with the page's title and
// one row per link. A tap (press and release on the same row) follows that link.
class WebViewPanel : public OverlayView {
public:
    explicit WebViewPanel(std::function<void(const std::string& href)> onLink);

    // Lays out the page for the panel's current size; an empty title and no links show a blank page.
    void showPage(const std::string& title, const std::vector<WebPage::Link>& links);
    // The frame changed size: lays the page out again.
    void resized();

    // The rows on screen, top to bottom, in the view's own pixels.
    struct Row {
        Rectangle area;
        std::string href;
    };
    const std::vector<Row>& rows() const { return rows_; }

private:
    void layOut();
    int rowAt(Point p) const;

    std::function<void(const std::string&)> onLink_;
    std::string title_;
    std::vector<WebPage::Link> links_;
    std::vector<Row> rows_;
    double laidOutW_ = -1, laidOutH_ = -1;
    int pressedRow_ = -1;
};

} // namespace rt
