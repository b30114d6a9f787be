/*
 * Draws a page as a title and a column of link rows, and turns pointer input into followed links.
 * showPage and resized both lead to layOut, which rebuilds the children, the background and the
 * row areas together; rowAt then matches pointer positions against those areas.
 */
#include "platform/services/WebViewPanel.h"

#include "platform/TextField.h"

#include <algorithm>

namespace rt {

namespace {
TextField& addText(Sprite& parent, const std::string& text, double size, uint32_t colour, bool bold, double width)
{
    auto tf = std::make_unique<TextField>();
    TextFormat f;
    f.size = size;
    f.color = colour;
    f.bold = bold;
    tf->setDefaultTextFormat(f);
    tf->setFieldSize(width, size * 1.5);
    tf->setText(text);
    // The label takes no pointer input; taps are judged by the row areas instead.
    tf->mouseEnabled = false;
    return parent.addChild(std::move(tf));
}
} // namespace

WebViewPanel::WebViewPanel(std::function<void(const std::string&)> onLink) : onLink_(std::move(onLink))
{
    name = "web_view";
    visible = false;
    onPointer = [this](Stage::PointerAction a, Point p) {
        if (a == Stage::PointerAction::Down) {
            pressedRow_ = rowAt(p);
        } else if (a == Stage::PointerAction::Up) {
            int row = rowAt(p);
            // A press and a release that both miss the rows give -1 twice, so equality alone would
            // count as a tap.
            bool tapped = row >= 0 && row == pressedRow_;
            pressedRow_ = -1;
            // Following a link may end this view: work on copies.
            if (auto follow = onLink_; tapped && follow) {
                std::string href = rows_[size_t(row)].href;
                follow(href);
            }
        }
    };
}

void WebViewPanel::showPage(const std::string& title, const std::vector<WebPage::Link>& links)
{
    title_ = title;
    links_ = links;
    laidOutW_ = laidOutH_ = -1;
    layOut();
}

void WebViewPanel::resized()
{
    // A frame that merely moved keeps its layout, as rows are in the panel's own coordinates.
    if (frame().width != laidOutW_ || frame().height != laidOutH_)
        layOut();
}

void WebViewPanel::layOut()
{
    double w = frame().width, h = frame().height;
    laidOutW_ = w;
    laidOutH_ = h;
    removeChildren();
    rows_.clear();
    graphics.clear();
    // The old content is already gone here, so a panel without area has no rows to hit.
    if (w <= 0 || h <= 0)
        return;
    graphics.lineStyle(std::max(1.0, w / 300), 0x9E9E9E);
    graphics.beginFill(0xFFFFFF);
    graphics.drawRect(0, 0, w, h);
    graphics.endFill();
    // Sizes follow the shorter side. A 320 by 480 panel gives unit 20 and pad 12: the title sits
    // at y 12, the rows start at 50 and are 30 high, and 14 of them fit.
    double unit = std::clamp(std::min(w, h) / 16, 8.0, 64.0);
    double pad = unit * 0.6;
    double y = pad;
    if (!title_.empty()) {
        auto& t = addText(*this, title_, unit, 0x212121, true, w - 2 * pad);
        t.x = pad;
        t.y = y;
        y += unit * 1.6;
        graphics.lineStyle(std::max(1.0, unit / 12), 0xE0E0E0);
        graphics.moveTo(pad, y);
        graphics.lineTo(w - pad, y);
        y += pad * 0.5;
    }
    double rowH = unit * 1.5;
    for (const auto& link : links_) {
        // Links that do not fit whole are left out; there is no scrolling.
        if (y + rowH > h - pad * 0.5)
            break;
        auto& t = addText(*this, link.text, unit * 0.8, 0x1A5FB4, false, w - 2 * pad);
        t.x = pad;
        t.y = y + (rowH - t.fieldHeight()) / 2;
        rows_.push_back({{0, y, w, rowH}, link.href});
        y += rowH;
    }
}

int WebViewPanel::rowAt(Point p) const
{
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].area.contains(p.x, p.y))
            return int(i);
    return -1;
}

} // namespace rt
