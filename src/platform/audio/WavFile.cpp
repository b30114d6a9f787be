/*
 * Writes 16-bit WAV files piece by piece and reads them back whole. The writer puts down a 44-byte
 * header first, appends samples behind it and goes back to fill in the sizes at each flush, so the
 * file is readable while it still grows. The reader walks the file's blocks, needs the format
 * before the sound, and returns at the first sound block.
 */
#include "platform/audio/WavFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace rt {

namespace {
// Stores the low 16 bits, low byte first as WAV wants, whatever the machine's own byte order.
void put16(unsigned char* p, std::uint32_t v)
{
    p[0] = v & 0xff;
    p[1] = (v >> 8) & 0xff;
}
void put32(unsigned char* p, std::uint32_t v)
{
    put16(p, v & 0xffff);
    put16(p + 2, v >> 16);
}
std::uint32_t get16(const unsigned char* p) { return p[0] | (p[1] << 8); }
std::uint32_t get32(const unsigned char* p) { return get16(p) | (get16(p + 2) << 16); }

void header(unsigned char* h, int rate, int channels, std::uint64_t frames)
{
    // Computed in 64 bits so that a long recording does not wrap before the limit below is
    // applied. 2000 stereo frames make 8000 bytes.
    std::uint64_t bytes = frames * std::uint64_t(channels) * 2;
    // Sizes past 4 GiB cannot be written in this format; the header then says "as large as possible".
    auto data = std::uint32_t(bytes > 0xffffffdbull ? 0xffffffdbull : bytes);
    std::memcpy(h, "RIFF", 4);
    // This size covers the 36 header bytes after it as well as the samples; at the limit the sum
    // is exactly 0xffffffff and still fits.
    put32(h + 4, 36 + data);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put32(h + 16, 16);
    put16(h + 20, 1);
    put16(h + 22, std::uint32_t(channels));
    put32(h + 24, std::uint32_t(rate));
    put32(h + 28, std::uint32_t(rate * channels * 2));
    put16(h + 32, std::uint32_t(channels * 2));
    put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    put32(h + 40, data);
}

} // namespace

std::unique_ptr<WavWriter> WavWriter::create(const std::string& path, int rate, int channels, std::string* error)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        if (error)
            *error = "cannot write " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    unsigned char h[44];
    header(h, rate, channels, 0);
    // Holds the place of the header, so the samples start at byte 44.
    std::fwrite(h, 1, sizeof h, f);
    auto w = std::unique_ptr<WavWriter>(new WavWriter(f, channels));
    w->rate_ = rate;
    return w;
}

WavWriter::~WavWriter()
{
    // dirty_ starts out true, so this writes the header even when no samples ever came.
    flush();
    std::fclose(file_);
}

void WavWriter::write(const std::int16_t* frames, std::size_t count)
{
    if (count == 0)
        return;
    // The format is little-endian, as is every machine this runs on.
    std::fwrite(frames, sizeof(std::int16_t) * std::size_t(channels_), count, file_);
    frames_ += count;
    dirty_ = true;
}

void WavWriter::flush()
{
    if (!dirty_)
        return;
    unsigned char h[44];
    header(h, rate_, channels_, frames_);
    long end = std::ftell(file_);
    std::fseek(file_, 0, SEEK_SET);
    std::fwrite(h, 1, sizeof h, file_);
    // Back to the end, or the next write would overwrite the first samples.
    std::fseek(file_, end, SEEK_SET);
    std::fflush(file_);
    dirty_ = false;
}

std::optional<WavData> readWav(const std::string& path, std::string* error)
{
    auto fail = [&](const std::string& why) -> std::optional<WavData> {
        if (error)
            *error = path + ": " + why;
        return std::nullopt;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fail("cannot be read");
    // The extra parentheses keep this from being read as a function declaration.
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return fail("not a WAV file");
    WavData d;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        std::uint32_t len = get32(&b[at + 4]);
        std::size_t body = at + 8;
        if (std::memcmp(&b[at], "fmt ", 4) == 0) {
            // Both checks are needed: the stated length may be too small, or the file may end
            // before the 16 bytes read below.
            if (len < 16 || body + 16 > b.size())
                return fail("damaged format block");
            if (get16(&b[body]) != 1 || get16(&b[body + 14]) != 16)
                return fail("not 16-bit PCM");
            d.channels = int(get16(&b[body + 2]));
            d.rate = int(get32(&b[body + 4]));
            if (d.channels < 1 || d.channels > 8 || d.rate < 1)
                return fail("damaged format block");
            haveFormat = true;
        } else if (std::memcmp(&b[at], "data", 4) == 0) {
            // Without a format the channel count is still 0, and the remainder below would divide
            // by it.
            if (!haveFormat)
                return fail("sound data before its format");
            // A recording cut short keeps what it has.
            std::size_t avail = std::min<std::size_t>(len, b.size() - body);
            std::size_t frameBytes = std::size_t(d.channels) * 2;
            // Drops a last incomplete frame: 10 bytes of stereo keep 8, which is 4 samples or 2
            // frames.
            avail -= avail % frameBytes;
            d.samples.resize(avail / 2);
            // The cast restores the sign: bytes ff ff give -1.
            for (std::size_t i = 0; i < d.samples.size(); ++i)
                d.samples[i] = std::int16_t(get16(&b[body + 2 * i]));
            return d;
        }
        // Blocks start at even offsets, so an odd length has a padding byte: 5 bytes of content
        // move on by 6.
        at = body + len + (len & 1);
    }
    return fail(haveFormat ? "no sound data" : "no format block");
}

} // namespace rt
