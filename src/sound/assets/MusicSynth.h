#pragma once
#include "platform/audio/SoundData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The game's music: short loops composed from a chord progression, a seeded melody and a style.
namespace MusicSynth {

enum class Style { Bright, Fever, Calm, Festival };

struct Song {
    double bpm = 112;
    int root = 60;           // the key's tonic as a MIDI note
    std::vector<int> chords; // one scale degree (0 = I) per bar; the loop is this many bars
    Style style = Style::Bright;
    std::uint32_t seed = 1;
    double leadInMs = 0; // the catalogue's start offset: the loop begins here
    bool drums = true;

    double loopMs() const { return double(chords.size()) * 4 * 60000.0 / bpm; }
};

// The song of a music asset; nothing for a name that is not one.
std::optional<Song> song(const std::string& asset);
std::vector<std::string> names();
// The asset: the lead-in (the end of the loop, so that playing from 0 is seamless as well),
// then the loop, whose end runs on into its start.
rt::SoundData render(const Song& s);

} // namespace MusicSynth
