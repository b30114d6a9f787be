/*
 * Saves pictures of the title in designs 1 and 2 and of the final-mode scene for looking at;
 * nothing in them is asserted.
 */
#include "title/TitleFixture.h"

#include "title/KisekaePanel.h"
#include "title/UniversePanel.h"

#include <gtest/gtest.h>

namespace {

using titletest::TitleFixture;
using TitleDesigns = TitleFixture;

TEST_F(TitleDesigns, Shots)
{
    enterTitle([](States& s) { s.newestSushiNo(40); s.titleDesign(1); s.newDesignInitFlg(1); });
    frames(40);
    shoot("design1");
    enterTitle([](States& s) { s.newestSushiNo(252); s.gameMode(2); s.kiwamiClearCnt(4); s.titleDesign(2); s.newDesignInitFlg(1);
        // The four clears get the numbers 30, 80, 130 and 180.
        for (int i = 0; i < 4; ++i) (*s.darkmatterSushiNo)[i] = 30 + 50 * i; });
    frames(40);
    shoot("design2");
    enterKiwami([](States& s) { s.gameMode(1); for (int i = 0; i < 18; i += 2) { (*s.sushisAtLane)[i] = 100 + i; (*s.platesAtLane)[i] = 0; } });
    frames(40);
    shoot("kiwami");
}

} // namespace
