/*
 * Builds the notice's message field and button once, then refills, measures and redraws them on
 * each show. The children are handed over to the display tree and kept as raw pointers, so they
 * must stay children of this screen. The click listener reads action_ at the time of the tap, so a
 * later show changes what the button does without a new listener.
 */
#include "save/StorageErrorScreen.h"

#include "platform/Event.h"

namespace {
// Inserts inner as markup; plain text must be escaped before it gets here.
std::string fontElement(const std::string& inner)
{
    return "<font size=\"24\" face=\"_sans\">" + inner + "</font>";
}
} // namespace

StorageErrorScreen::StorageErrorScreen()
{
    name = "storageErrorScreen";
    auto msg = std::make_unique<rt::TextField>();
    msg->x = 50;
    msg->y = 50;
    msg->multiline = true;
    msg->setWordWrap(true);
    messageField_ = &addChild(std::move(msg));

    auto btn = std::make_unique<rt::Sprite>();
    btn->name = "button";
    btn->buttonMode = true;
    btn->visible = false;
    auto label = std::make_unique<rt::TextField>();
    // Keeps the label from being the target of the tap, which belongs to the button around it.
    label->mouseEnabled = false;
    buttonField_ = &btn->addChild(std::move(label));
    button_ = &addChild(std::move(btn));
    button_->addEventListener(
        rt::MouseEvent::CLICK, [this](rt::Event&) {
            // An empty std::function throws when called, so a button shown without an action does
            // nothing.
            if (button_->visible && action_)
                action_();
        },
        *this);
}

void StorageErrorScreen::show(const std::string& message, const std::string& buttonLabel, std::function<void()> action,
                              const rt::Rectangle& area)
{
    message_ = message;
    messageHtml_ = fontElement(message);
    messageField_->setHtmlText(messageHtml_);
    // The text wraps at the field's width, so the width is set before the height is measured.
    messageField_->setFieldSize(540, messageField_->fieldHeight());
    // The button's position follows from this height: a text 100 high makes the field 120, and
    // with the field at y 50 the button starts at 170.
    messageField_->setFieldSize(540, messageField_->textHeight() + 20);

    // show may run again, so the previous sheet is removed before the new area is drawn.
    graphics.clear();
    graphics.beginFill(SHEET_COLOR, 1);
    graphics.drawRect(area.x, area.y, area.width, area.height);
    graphics.endFill();

    buttonLabel_ = buttonLabel;
    // Without a label the given action is dropped and an earlier one is cleared as well.
    action_ = buttonLabel.empty() ? std::function<void()>() : std::move(action);
    button_->visible = !buttonLabel.empty();
    if (button_->visible) {
        buttonField_->setHtmlText(fontElement(buttonLabel));
        double w = buttonField_->textWidth() + 2 * rt::TextField::GUTTER;
        double h = buttonField_->textHeight() + 2 * rt::TextField::GUTTER;
        buttonField_->setFieldSize(w, h);
        buttonField_->x = 20;
        buttonField_->y = 20;
        button_->x = 100;
        button_->y = messageField_->y + messageField_->fieldHeight();
        button_->graphics.clear();
        button_->graphics.beginFill(BUTTON_COLOR, 1);
        // The label sits 20 in from the left and top, so 40 more in each direction leaves the same
        // margin on all sides.
        button_->graphics.drawRect(0, 0, w + 40, h + 40);
        button_->graphics.endFill();
    }
}
