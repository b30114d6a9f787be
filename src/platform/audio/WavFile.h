#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {

// 16-bit PCM WAV files: the recorder writes one as it goes (the header is kept valid after
// every block), and `readWav` reads one back.
class WavWriter {
public:
    // nullptr (and `error`) when the file cannot be created.
    static std::unique_ptr<WavWriter> create(const std::string& path, int rate, int channels, std::string* error);
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    void write(const std::int16_t* frames, std::size_t count);
    // Writes the sizes into the header and hands everything to the system.
    void flush();
    std::uint64_t framesWritten() const { return frames_; }

private:
    WavWriter(std::FILE* f, int channels) : file_(f), channels_(channels) {}
    std::FILE* file_;
    int rate_ = 0;
    int channels_;
    std::uint64_t frames_ = 0;
    bool dirty_ = true;
};

struct WavData {
    int rate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples; // interleaved
    std::size_t frames() const { return channels ? samples.size() / std::size_t(channels) : 0; }
};

// Reads a 16-bit PCM WAV file; nothing (and `error`, naming the file) when it is missing, of
// another kind or damaged.
std::optional<WavData> readWav(const std::string& path, std::string* error = nullptr);

} // namespace rt
