#include "platform/audio/SdlAudioOutput.h"

#include <SDL.h>
#include <dlfcn.h>

namespace rt {

namespace {
// alsa-lib prints each failed step of finding a device to standard error ("ALSA lib ..."), eight
// lines where there is no sound card; the game says once that it runs silent instead. The handler
// goes into the copy of the library that SDL loads itself, which stays loaded for it.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void quietAlsa()
{
    static const bool done = [] {
        if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
            using SetHandler = int (*)(AlsaErrorHandler);
            if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
                set(&ignoreAlsaError);
        }
        return true;
    }();
    (void)done;
}

// NOTE: where no device opens, SDL's audio system stays up until the next try. Taking it down
// waits for its ALSA device watcher to wake from a 100 ms sleep, which at start-up would hold
// back the window's first frame.
bool g_heldAfterFailure = false;
} // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(int rate, Fill fill, std::string* error)
{
    quietAlsa();
    // A new try starts SDL's audio afresh, so that it reads again which driver to use.
    if (g_heldAfterFailure) {
        g_heldAfterFailure = false;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error)
            *error = std::string("no sound system: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput());
    out->fill_ = std::move(fill);
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioOutput::callback;
    want.userdata = out.get();
    SDL_AudioSpec have{};
    // SDL converts to whatever the device wants.
    out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (out->device_ == 0) {
        if (error)
            *error = std::string("no sound device: ") + SDL_GetError();
        g_heldAfterFailure = true;
        return nullptr;
    }
    SDL_PauseAudioDevice(out->device_, 0);
    return out;
}

SdlAudioOutput::~SdlAudioOutput()
{
    if (device_) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioOutput::setPaused(bool paused) { SDL_PauseAudioDevice(device_, paused ? 1 : 0); }

void SdlAudioOutput::callback(void* self, std::uint8_t* stream, int len)
{
    auto* out = static_cast<SdlAudioOutput*>(self);
    out->fill_(reinterpret_cast<std::int16_t*>(stream), std::size_t(len) / (2 * sizeof(std::int16_t)));
}

} // namespace rt
