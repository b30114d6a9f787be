#include "platform/FontWarmup.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "platform/TextLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using rt::FontWarmup;
using F = FontWarmup::Font;

// Records what the stage's frames prepare, frame by frame, instead of preparing it.
class Warmup : public ::testing::Test {
protected:
    void SetUp() override
    {
        FontWarmup& w = FontWarmup::instance();
        w.reset();
        kept_ = w.prepare;
        w.prepare = [this](const F& f) { frames_.back().push_back(f); };
    }
    void TearDown() override
    {
        FontWarmup::instance().prepare = kept_;
        FontWarmup::instance().reset();
    }
    void frame()
    {
        frames_.emplace_back();
        stage_.runFrame();
    }
    rt::Stage stage_;
    std::vector<std::vector<F>> frames_;
    std::function<void(const F&)> kept_;
};

TEST_F(Warmup, TheStagePreparesAFewQueuedFontsAFrameEachOnlyOnce)
{
    const F a{"A", 10, false}, b{"A", 10, true}, c{"A", 12, false}, d{"B", 12, false}, e{"B", 40, true};
    FontWarmup::instance().add({a, b, c, a, d});
    FontWarmup::instance().add({d, e, b});
    for (int i = 0; i < 3; ++i)
        frame();
    ASSERT_EQ(FontWarmup::PER_FRAME, 3);
    EXPECT_EQ(frames_, (std::vector<std::vector<F>>{{a, b, c}, {d, e}, {}}));
    // A font prepared before is not prepared again.
    FontWarmup::instance().add({c, {"C", 8, false}});
    frame();
    EXPECT_EQ(frames_.back(), (std::vector<F>{{"C", 8, false}}));
    EXPECT_EQ(FontWarmup::instance().pending(), 0u);
}

// Preparing a font changes no layout: a field laid out in it after measures as one laid out
// before it was prepared.
TEST(FontWarmupLayout, AFieldLaidOutInAPreparedFontMeasuresAsBefore)
{
    auto measure = [](double size, bool bold) {
        rt::TextField tf;
        rt::TextFormat f;
        f.size = size;
        f.bold = bold;
        tf.setDefaultTextFormat(f);
        tf.setText("Nabelune 極 シェア 123");
        return std::pair{tf.textWidth(), tf.textHeight()};
    };
    auto before = measure(37.5, true);
    rt::TextLayout::prepareFont(rt::TextFormat{}.font, 41.25, false);
    auto prepared = measure(41.25, false);
    rt::TextLayout::prepareFont(rt::TextFormat{}.font, 37.5, true);
    EXPECT_EQ(measure(37.5, true), before);
    EXPECT_GT(prepared.first, 0);
}

} // namespace
