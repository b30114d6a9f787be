/*
 * Estimates a text's size from character and line counts alone, with no fonts, wrapping or runs
 * involved. It defines the same TextLayout::build as the Pango version, so a program can link just
 * one of the two.
 */
#include "platform/TextField.h"
#include "platform/TextLayout.h"

namespace rt {

// FIXME: an estimate until the text engine lands: one em per character, one line per break.
namespace {
class EstimateLayout final : public TextLayout {
public:
    explicit EstimateLayout(const TextField& tf)
    {
        double size = tf.defaultTextFormat().size;
        int lines = 1, col = 0, maxCol = 0;
        for (char c : tf.text()) {
            if (c == '\n') {
                ++lines;
                col = 0;
            } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
                // UTF-8 continuation bytes are skipped, so a three-byte kana counts as one column.
                maxCol = std::max(maxCol, ++col);
            }
        }
        // At size 20, "ab\nabc" has 3 columns and 2 lines: 36 wide and 48 high.
        w_ = maxCol * size * 0.6;
        h_ = lines * size * 1.2;
        lines_ = lines;
    }
    double textWidth() const override { return w_; }
    double textHeight() const override { return h_; }
    int numLines() const override { return lines_; }

private:
    double w_, h_;
    int lines_;
};
} // namespace

std::unique_ptr<TextLayout> TextLayout::build(const TextField& tf) { return std::make_unique<EstimateLayout>(tf); }

} // namespace rt
