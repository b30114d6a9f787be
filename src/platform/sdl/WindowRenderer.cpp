/*
 * Picks the SDL renderer for a window, trying the cheapest test first. Environment variables and X
 * extensions are checked before any GL is loaded; failing that, an accelerated renderer is made
 * and its GL name is inspected. A software rasteriser found either way leads to SDL's software
 * renderer, with the other kind as the fallback.
 */
#include "platform/sdl/WindowRenderer.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>
#include <string>

namespace rt::WindowRenderer {

namespace {
constexpr unsigned GL_RENDERER_NAME = 0x1F01; // GL_RENDERER

bool setTo(const char* name, std::initializer_list<const char*> values)
{
    const char* v = SDL_getenv(name);
    if (!v || !*v)
        return false;
    for (const char* w : values)
        if (SDL_strcasecmp(v, w) == 0)
            return true;
    return false;
}

SDL_Renderer* software(SDL_Window* window)
{
    // Otherwise SDL would make the window's picture a GL texture again, behind this renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// The GL_RENDERER of the GL renderer just made (its context is current), or "".
std::string glRendererOf(SDL_Renderer* r)
{
    SDL_RendererInfo info{};
    // Comparing six characters accepts both "opengl" and "opengles2"; other drivers have no GL
    // string to ask for.
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
        return {};
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* s = getString ? getString(GL_RENDERER_NAME) : nullptr;
    return s ? reinterpret_cast<const char*>(s) : "";
}
} // namespace

bool namesSoftwareRasteriser(const char* glRenderer)
{
    if (!glRenderer)
        return false;
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (std::strstr(glRenderer, name))
            return true;
    return false;
}

bool softwareGlWithoutLoading(SDL_Window* window)
{
    const char* always = SDL_getenv("LIBGL_ALWAYS_SOFTWARE");
    // "0" and "false" in any case count as off, and any other non-empty value as on.
    if ((always && *always && std::strcmp(always, "0") != 0 && SDL_strcasecmp(always, "false") != 0) ||
        setTo("GALLIUM_DRIVER", {"llvmpipe", "softpipe"}))
        return true;
    SDL_SysWMinfo wm;
    // SDL reads this version to know which layout of the struct the caller was built with, so it
    // is filled in before the query.
    SDL_VERSION(&wm.version);
    if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11 || !wm.info.x11.display)
        return false;
    Display* d = wm.info.x11.display;
    int opcode = 0, event = 0, error = 0;
    // One of these extensions is enough to leave the question open, and create() then judges by
    // the GL name.
    for (const char* direct : {"DRI3", "DRI2", "NV-GLX"})
        if (XQueryExtension(d, direct, &opcode, &event, &error))
            return false;
    return true;
}

SDL_Renderer* create(SDL_Window* window)
{
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (!(asked && *asked) && softwareGlWithoutLoading(window))
        if (SDL_Renderer* r = software(window))
            return r;
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (r && !(asked && *asked) && namesSoftwareRasteriser(glRendererOf(r).c_str())) {
        // SDL allows a window one renderer at a time, so the GL one goes before the software one
        // is made.
        SDL_DestroyRenderer(r);
        r = software(window);
        if (r)
            return r;
        // GL rasterised in software is still better than no renderer at all.
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    }
    return r ? r : SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

} // namespace rt::WindowRenderer
