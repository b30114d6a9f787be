/*
 * Gives each music track and effect a compile-time number, in two runs bounded by marker
 * constants. The markers are private, so code outside the class cannot pass one off as a sound.
 * The assertion at the end ties the runs to their markers.
 */
#pragma once
#include <cstdint>

// The numbers of the game's music tracks (2 .. 8) and effects (11 .. 52). A counter numbers the
// constants in declaration order, the three markers included; the numbers are never saved.
class SOUND_ID {
    static constexpr std::int32_t BGM_START_NO = 1;

public:
    static constexpr std::int32_t BGM_MAIN = 2;
    static constexpr std::int32_t BGM_FEVER = 3;
    static constexpr std::int32_t BGM_TITLE = 4;
    static constexpr std::int32_t BGM_END = 5;
    static constexpr std::int32_t BGM_KIWAMI = 6;
    static constexpr std::int32_t BGM_END2 = 7;
    static constexpr std::int32_t BGM_TAIRYO = 8;

private:
    // The values are written out, so a track added after BGM_TAIRYO has to be followed by hand:
    // the track takes 9, this marker becomes 10, SYSTEM_START_NO 11 and SYSTEM_BUTTON 12, with
    // each later effect up by one.
    static constexpr std::int32_t BGM_END_NO = 9;
    static constexpr std::int32_t SYSTEM_START_NO = 10;

public:
    static constexpr std::int32_t SYSTEM_BUTTON = 11;
    static constexpr std::int32_t SYSTEM_GETCOIN = 12;
    static constexpr std::int32_t SYSTEM_GETCOIN2 = 13;
    static constexpr std::int32_t SYSTEM_MERGE = 14;
    static constexpr std::int32_t SYSTEM_PURCHASE = 15;
    static constexpr std::int32_t SYSTEM_PUT = 16;
    static constexpr std::int32_t SYSTEM_BEEP = 17;
    static constexpr std::int32_t SYSTEM_PICKUP = 18;
    static constexpr std::int32_t SYSTEM_LVUP = 19;
    static constexpr std::int32_t SYSTEM_GACHA_PON = 20;
    static constexpr std::int32_t SYSTEM_GACHA_HANDLE = 21;
    static constexpr std::int32_t SYSTEM_GACHA_EXTRACT = 22;
    static constexpr std::int32_t SYSTEM_PUT_PLATE = 23;
    static constexpr std::int32_t SYSTEM_PUT_PLATE2 = 24;
    static constexpr std::int32_t SYSTEM_GOMI = 25;
    static constexpr std::int32_t SYSTEM_GOMI1 = 26;
    static constexpr std::int32_t SYSTEM_GOMI2 = 27;
    static constexpr std::int32_t SYSTEM_FALL_SHARI = 28;
    static constexpr std::int32_t SYSTEM_NOTICE_FEVER = 29;
    static constexpr std::int32_t SYSTEM_NOTICE_ACHIEVEMENT = 30;
    static constexpr std::int32_t SYSTEM_GET_TICKET = 31;
    static constexpr std::int32_t SYSTEM_USE_TICKET = 32;
    static constexpr std::int32_t SYSTEM_QUIZ_CORRECT = 33;
    static constexpr std::int32_t SYSTEM_QUIZ_CLEAR = 34;
    // The numbering runs straight on from 34 to 35; no marker separates these from the group
    // above.
    static constexpr std::int32_t EFFECT_SHINE = 35;
    static constexpr std::int32_t EFFECT_FADE = 36;
    static constexpr std::int32_t EFFECT_KACHI = 37;
    static constexpr std::int32_t EFFECT_JUMP = 38;
    static constexpr std::int32_t EFFECT_WAVE = 39;
    static constexpr std::int32_t EFFECT_UCHIWA = 40;
    static constexpr std::int32_t EFFECT_FAIL = 41;
    static constexpr std::int32_t EFFECT_NOTICE = 42;
    static constexpr std::int32_t EFFECT_OVERREV = 43;
    static constexpr std::int32_t EFFECT_SPEEDUP = 44;
    static constexpr std::int32_t EFFECT_RAREPLATE = 45;
    static constexpr std::int32_t EFFECT_FALLBOM = 46;
    static constexpr std::int32_t EFFECT_PI = 47;
    static constexpr std::int32_t EFFECT_MOVE = 48;
    static constexpr std::int32_t EFFECT_FIRE1 = 49;
    static constexpr std::int32_t EFFECT_FIRE2 = 50;
    static constexpr std::int32_t EFFECT_BURST = 51;
    // An effect appended after this one takes 53 and shifts no other number.
    static constexpr std::int32_t EFFECT_KYOZETSU = 52;

    // Only the joints are checked: 1 to 2, 8 to 9, 9 to 10 and 10 to 11. Numbers inside a run are
    // not compared, so they must be kept consecutive and distinct by hand. The check sits in the
    // class because the markers are private.
    static_assert(BGM_START_NO + 1 == BGM_MAIN && BGM_TAIRYO + 1 == BGM_END_NO && BGM_END_NO + 1 == SYSTEM_START_NO &&
                  SYSTEM_START_NO + 1 == SYSTEM_BUTTON);
};
