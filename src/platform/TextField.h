#pragma once
#include "platform/ContentVersion.h"
#include "platform/DisplayObject.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {

enum class TextAlign { Left, Center, Right };
enum class TextAutoSize { None, Left, Center, Right };
enum class TextFieldType { Dynamic, Input };

struct TextFormat {
    std::string font = "Noto Sans CJK JP";
    double size = 24;
    uint32_t color = 0x000000;
    bool bold = false;
    TextAlign align = TextAlign::Left;
    double leading = 0;
    double letterSpacing = 0;
};

// One run of text with its own size and colour (rich text from "<font size= color=>" tags).
struct TextRun {
    std::string text;
    std::optional<double> size;
    std::optional<uint32_t> color;
    std::optional<bool> bold;
};

class TextLayout;

// A text box: plain or simple rich text, alignment, wrapping, a fixed or automatic size, and an
// input mode. Its layout is computed on first need and kept until the text or format changes.
class TextField : public DisplayObject {
public:
    TextField();
    ~TextField() override;

    const std::string& text() const { return text_; }
    void setText(const std::string& t);
    // Rich text: "<br>" breaks lines; <font size="N" color="#RRGGBB"> and <b> change runs.
    void setHtmlText(const std::string& html);
    void appendText(const std::string& t);

    const TextFormat& defaultTextFormat() const { return format_; }
    void setDefaultTextFormat(const TextFormat& f);
    // Applies size, colour and bold to the whole text (the editor's common use).
    void setTextFormat(const TextFormat& f);
    void setColor(uint32_t rgb);

    double fieldWidth() const { return width_; }
    double fieldHeight() const { return height_; }
    void setFieldSize(double w, double h);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool w);
    bool multiline = true;
    TextAutoSize autoSize() const { return autoSize_; }
    void setAutoSize(TextAutoSize a);
    bool selectable = false;
    bool border = false;
    uint32_t borderColor = 0;
    bool background = false;
    uint32_t backgroundColor = 0xFFFFFF;

    TextFieldType type = TextFieldType::Dynamic;
    int maxChars = 0;
    std::string restrict;

    // The size of the laid out text, without the 2-unit gutter.
    double textWidth() const;
    double textHeight() const;
    int numLines() const;

    // Vertical scrolling of text taller than the field, in units from the top of the text: 0 shows
    // its start, maxScrollY() its end. Read back it always lies in that range, so a shorter text
    // or a taller field pulls it back. A change dispatches Event::SCROLL.
    double scrollY() const;
    void setScrollY(double y);
    double maxScrollY() const;

    const std::vector<TextRun>& runs() const { return runs_; }
    // Layout cache owned by the renderer; rebuilt when `version()` moves on.
    uint64_t version() const { return version_; }
    TextLayout* layout() const;

    // Input fields: the stage gives keyboard focus and hands typed or pasted text.
    void insertText(const std::string& t);
    void backspace();

    Rectangle contentBounds() const override;
    Drawn drawnAs() const override { return Drawn::Text; }

    static constexpr double GUTTER = 2;

private:
    void changed();
    std::string text_;
    std::vector<TextRun> runs_;
    TextFormat format_;
    double width_ = 100;
    double height_ = 100;
    bool wordWrap_ = false;
    double scrollY_ = 0;
    TextAutoSize autoSize_ = TextAutoSize::None;
    uint64_t version_ = nextContentVersion();
    mutable std::unique_ptr<TextLayout> layout_;
};

} // namespace rt
