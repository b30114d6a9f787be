/*
 * Records short clips through WavWriter, reads them back with readWav and compares what survives.
 * Damaged input is made by loading a finished recording as raw bytes, altering or shortening them
 * and writing them out again. Each test keeps its files in a TempFolder of its own.
 */
#include "platform/audio/WavFile.h"
#include "platform/services/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace rt;

namespace {
std::string bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
// The temporary stream closes at the end of the statement, so the bytes have reached the file
// before a caller reads it back.
void writeBytes(const std::string& path, const std::string& b) { std::ofstream(path, std::ios::binary) << b; }
} // namespace

TEST(WavFile, AGrowingRecordingIsAValidFileAfterEveryFlush)
{
    nltest::TempFolder dir;
    auto w = WavWriter::create(dir / "r.wav", 48000, 2, nullptr);
    ASSERT_TRUE(w);
    std::vector<std::int16_t> block{1, -1, 1000, -1000, 32767, -32768};
    // The count is in frames: 3 frames of 2 channels use up the 6 values.
    w->write(block.data(), 3);
    w->flush();
    auto first = readWav(dir / "r.wav");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->samples, block);
    w->write(block.data(), 3);
    w->flush();
    auto second = readWav(dir / "r.wav");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->rate, 48000);
    EXPECT_EQ(second->channels, 2);
    EXPECT_EQ(second->frames(), 6u);
}

TEST(WavFile, DamagedFilesAreRefusedWithTheirNameAndAReason)
{
    nltest::TempFolder dir;
    auto w = WavWriter::create(dir / "good.wav", 48000, 1, nullptr);
    std::vector<std::int16_t> s(100, 7);
    w->write(s.data(), s.size());
    w.reset();
    std::string good = bytesOf(dir / "good.wav");

    std::string eightBit = good;
    // In the standard WAV header byte 34 is the low byte of the bits per sample.
    eightBit[34] = 8;
    std::string noFormat = good;
    // Bytes 12 to 15 name the format chunk; a name of the same length shifts nothing after it.
    noFormat.replace(12, 4, "junk");
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not RIFF", "hello, this is not a sound file at all"},
        {"header only", good.substr(0, 20)},
        {"8-bit", eightBit},
        {"no format block", noFormat},
    };
    for (const Case& c : cases) {
        writeBytes(dir / "bad.wav", c.bytes);
        std::string why;
        EXPECT_FALSE(readWav(dir / "bad.wav", &why)) << c.name;
        EXPECT_NE(why.find("bad.wav"), std::string::npos) << c.name;
    }
    std::string why;
    EXPECT_FALSE(readWav(dir / "missing.wav", &why));
    EXPECT_NE(why.find("missing.wav"), std::string::npos);
}

TEST(WavFile, ARecordingCutShortKeepsTheWholeFramesItHas)
{
    nltest::TempFolder dir;
    auto w = WavWriter::create(dir / "cut.wav", 48000, 2, nullptr);
    std::vector<std::int16_t> s(200, 5);
    w->write(s.data(), 100);
    w.reset();
    std::string b = bytesOf(dir / "cut.wav");
    // 100 stereo 16-bit frames take 400 bytes; losing 201 leaves 199, which is 49 frames of 4
    // bytes and 3 bytes over.
    writeBytes(dir / "cut.wav", b.substr(0, b.size() - 201));
    auto r = readWav(dir / "cut.wav");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->frames(), 49u);
}
