/*
 * Shapes a field's text with Pango and records, in the field's own coordinates, the measured size,
 * a box, positioned glyph runs with their colours, and a caret. TextLayout::build hands out a
 * PangoTextLayout whose constructor does the whole job in order: join the text and collect
 * attributes, set width and alignment, measure, then place. Placing depends on the measured
 * extents, so a setting that affects shaping has to be made before them. These layouts and
 * prepareFont share one Pango context, so they use the same font options and font map.
 */
#include "platform/TextLayout.h"

#include "platform/TextField.h"
#include "platform/render/PangoTextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace rt {

std::unique_ptr<TextLayout> TextLayout::build(const TextField& tf)
{
    return std::make_unique<render::PangoTextLayout>(tf);
}

void TextLayout::prepareFont(const std::string& family, double size, bool bold)
{
    render::PangoTextLayout::prepareFont(family, size, bold);
}

namespace render {

namespace {
// NOTE: naming the emoji font in the family list makes pango take plain digits from it; it is
// found by fontconfig's own fallback instead.
constexpr const char* DEFAULT_FAMILY = "Noto Sans CJK JP";

// Pango measures in whole steps of 1/PANGO_SCALE, with a scale of 1024: 2.5 units go in as 2560
// and come back as 2.5. Values that fall between steps are rounded to the nearest one.
double units(int pango) { return double(pango) / PANGO_SCALE; }
int toPango(double v) { return int(std::lround(v * PANGO_SCALE)); }

// Byte offsets into the joined text, half-open: a run of 3 bytes after one of 5 is {5, 8}.
struct ColorSpan {
    size_t start, end;
    uint32_t color;
};
} // namespace

// Built on the first call and kept for the life of the process; callers borrow the pointer and
// must not unref it.
PangoContext* sharedPangoContext()
{
    static PangoContext* context = [] {
        PangoFontMap* map = pango_cairo_font_map_new();
        PangoContext* c = pango_font_map_create_context(map);
        g_object_unref(map); // the context keeps it
        // At 72 dots per inch a point equals one unit.
        pango_cairo_context_set_resolution(c, 72);
        // Fractional positions, together with the metric hinting turned off below, let text widths
        // scale smoothly with the font size instead of jumping by whole pixels.
        pango_context_set_round_glyph_positions(c, FALSE);
        // The game's text is Japanese: shared Han characters take their Japanese forms.
        pango_context_set_language(c, pango_language_from_string("ja"));
        cairo_font_options_t* o = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(c, o);
        cairo_font_options_destroy(o);
        return c;
    }();
    return context;
}

namespace {
// The field's font: its family before the default one, which holds the Japanese glyphs.
void setFont(PangoLayout* layout, const std::string& font, double size, bool bold)
{
    // Pango tries the families from left to right, glyph by glyph, so a font "F" becomes "F,Noto
    // Sans CJK JP" and characters missing from F come from the second.
    std::string family = font.empty() || font == DEFAULT_FAMILY ? DEFAULT_FAMILY : font + "," + DEFAULT_FAMILY;
    PangoFontDescription* desc = pango_font_description_from_string("");
    pango_font_description_set_family(desc, family.c_str());
    // An absolute size is in device units rather than points, and the floor of 1 keeps a zero or
    // negative size from reaching Pango.
    pango_font_description_set_absolute_size(desc, std::max(1.0, size) * PANGO_SCALE);
    pango_font_description_set_weight(desc, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // The layout takes its own copy, which is why the description can be freed right after.
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
}
} // namespace

void PangoTextLayout::prepareFont(const std::string& font, double size, bool bold)
{
    PangoLayout* layout = pango_layout_new(sharedPangoContext());
    setFont(layout, font, size, bold);
    // A Latin letter, a digit and kana: the fonts the game's texts are drawn from.
    pango_layout_set_text(layout, "A1\xe3\x81\x82", -1);
    PangoRectangle logical;
    // Pango lays text out lazily, so it is this request for extents that makes it look up and load
    // the fonts; the measured result is dropped.
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
}

PangoTextLayout::PangoTextLayout(const TextField& tf)
{
    const TextFormat& f = tf.defaultTextFormat();
    layout_ = pango_layout_new(sharedPangoContext());

    setFont(layout_, f.font, f.size, f.bold);

    // The text is the runs joined; each run's own size and weight become attributes, its colour
    // is kept aside and given when the glyphs are painted.
    std::string text;
    std::vector<ColorSpan> colors;
    PangoAttrList* attrs = pango_attr_list_new();
    for (const TextRun& r : tf.runs()) {
        // Offsets are taken from the joined text after '\r' is dropped, because Pango's attribute
        // indexes count bytes of the string it is given. Offsets into the run's own text would
        // drift after the first '\r'.
        size_t start = text.size();
        for (char c : r.text)
            if (c != '\r')
                text += c;
        size_t end = text.size();
        // A run that is empty, or holds nothing but '\r', would give a zero-length span.
        if (end == start)
            continue;
        colors.push_back({start, end, r.color.value_or(f.color)});
        // Limits an attribute to this run's bytes. The list takes ownership of the attribute, so
        // nothing frees it here.
        auto span = [&](PangoAttribute* a) {
            a->start_index = guint(start);
            a->end_index = guint(end);
            pango_attr_list_insert(attrs, a);
        };
        if (r.size)
            span(pango_attr_size_new_absolute(toPango(std::max(1.0, *r.size))));
        if (r.bold)
            span(pango_attr_weight_new(*r.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL));
    }
    // With no start and end set, an attribute covers the whole text, which suits a spacing that
    // belongs to the field and not to a run.
    if (f.letterSpacing != 0)
        pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(toPango(f.letterSpacing)));
    pango_layout_set_text(layout_, text.c_str(), int(text.size()));
    pango_layout_set_attributes(layout_, attrs);
    // The layout holds its own reference to the list by now.
    pango_attr_list_unref(attrs);

    pango_layout_set_spacing(layout_, toPango(f.leading));
    pango_layout_set_alignment(layout_, f.align == TextAlign::Center  ? PANGO_ALIGN_CENTER
                                        : f.align == TextAlign::Right ? PANGO_ALIGN_RIGHT
                                                                      : PANGO_ALIGN_LEFT);
    const double gutter = TextField::GUTTER;
    // A field narrower than its two gutters gets 0 here; a width of -1 would tell Pango not to
    // wrap at all.
    double avail = std::max(0.0, tf.fieldWidth() - 2 * gutter);
    if (tf.wordWrap()) {
        // Without wrapping no width is set, so lines break just at line breaks in the text.
        // WORD_CHAR breaks between words first and inside a word when it is too long for a line.
        pango_layout_set_width(layout_, toPango(avail));
        pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
    }

    PangoRectangle logical;
    pango_layout_get_extents(layout_, nullptr, &logical);
    // Empty text is given no width but keeps the height of one line in the field's font, so an
    // automatic height does not collapse.
    width_ = text.empty() ? 0 : units(logical.width);
    height_ = units(logical.height);
    lines_ = pango_layout_get_line_count(layout_);

    // Where the layout's origin sits in the field: auto-sized fields grow around their anchor,
    // fixed ones place the block by the alignment.
    double w = tf.fieldWidth(), h = tf.fieldHeight();
    // The box includes the gutters. For a field 100 wide and unwrapped text 56 wide, tw is 60:
    // Left gives x 0, Center x 20 and Right x 40, each 60 wide. With wrapping the box keeps the
    // field's width and just the height follows the text.
    double tw = width_ + 2 * gutter, th = height_ + 2 * gutter;
    double originX = gutter;
    switch (tf.autoSize()) {
    case TextAutoSize::None:
        box_ = {0, 0, w, h};
        break;
    case TextAutoSize::Left:
        box_ = {0, 0, tf.wordWrap() ? w : tw, th};
        break;
    case TextAutoSize::Center:
        box_ = {tf.wordWrap() ? 0 : (w - tw) / 2, 0, tf.wordWrap() ? w : tw, th};
        break;
    case TextAutoSize::Right:
        box_ = {tf.wordWrap() ? 0 : w - tw, 0, tf.wordWrap() ? w : tw, th};
        break;
    }
    if (tf.wordWrap()) {
        // Pango has already aligned the lines within the wrap width, so shifting by the alignment
        // again would move them twice.
        originX = box_.x + gutter;
    } else {
        // In a fixed field 100 wide, text 56 wide leaves 40 spare, so centred text starts at 2 +
        // 20 = 22 and right-aligned text at 42. An auto-sized box fits the text, which leaves
        // nothing spare and no shift.
        double spare = box_.width - 2 * gutter - width_;
        double shift = f.align == TextAlign::Center ? spare / 2 : f.align == TextAlign::Right ? spare : 0;
        originX = box_.x + gutter + shift - units(logical.x);
    }
    // Puts the top of the logical extents just below the gutter; a fixed field gets no vertical
    // centring.
    double originY = gutter - units(logical.y);

    PangoLayoutIter* it = pango_layout_get_iter(layout_);
    do {
        // The read-only call promises not to modify the run, so Pango can keep its cached extents.
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(it);
        // Pango reports a null run at the end of each line. The continue still evaluates the loop
        // condition, so the iterator moves on to the next line.
        if (!run)
            continue;
        PangoRectangle r;
        pango_layout_iter_get_run_extents(it, nullptr, &r);
        size_t at = size_t(run->item->offset);
        uint32_t color = f.color;
        for (const ColorSpan& c : colors)
            if (at >= c.start && at < c.end) {
                color = c.color;
                break;
            }
        // The description is a new object to be freed here, and the family name points into it, so
        // the name must be used before the free.
        PangoFontDescription* used = pango_font_describe(run->item->analysis.font);
        const char* usedFamily = pango_font_description_get_family(used);
        if (usedFamily && std::string(usedFamily).find("Emoji") != std::string::npos)
            colourGlyphs_ = true;
        pango_font_description_free(used);
        // The font and glyphs belong to layout_, which must stay alive and unchanged while they
        // are in use. Glyphs are placed by their baseline, hence y comes from the iterator and not
        // from the run's extents.
        runs_.push_back({run->item->analysis.font, run->glyphs, originX + units(r.x),
                         originY + units(pango_layout_iter_get_baseline(it)), color});
    } while (pango_layout_iter_next_run(it));
    pango_layout_iter_free(it);

    PangoRectangle strong;
    // The byte index just past the last character gives the caret after the text; for empty text
    // it is the start of the sole line.
    pango_layout_get_cursor_pos(layout_, int(text.size()), &strong, nullptr);
    caret_ = {originX + units(strong.x), originY + units(strong.y), 1, units(strong.height)};
}

PangoTextLayout::~PangoTextLayout()
{
    // Gives back the reference taken by pango_layout_new in the constructor.
    if (layout_)
        g_object_unref(layout_);
}

} // namespace render
} // namespace rt
