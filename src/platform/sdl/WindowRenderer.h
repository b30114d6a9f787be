#pragma once

struct SDL_Window;
struct SDL_Renderer;

namespace rt {

// How the window's frames reach the screen. Through GL where the GL is a graphics card's; where
// it is a software rasteriser (Mesa's llvmpipe or softpipe: a virtual or remote display, no
// card, or asked for), presenting through it only adds a copy and its threads to the frame, and
// making its renderer is the slowest step of start-up, so SDL's software renderer copies the
// frame into the window instead.
namespace WindowRenderer {

// Whether GL is known to rasterise in software without loading it: the variables that ask Mesa
// for its software rasterisers, or an X server with no direct rendering (no DRI3, DRI2 or
// NVIDIA GLX), where Mesa can only rasterise in software.
bool softwareGlWithoutLoading(SDL_Window* window);
// Whether a GL_RENDERER string names a software rasteriser.
bool namesSoftwareRasteriser(const char* glRenderer);

// The window's renderer (nullptr when none can be made). A render driver asked for through
// SDL_RENDER_DRIVER is left to SDL.
SDL_Renderer* create(SDL_Window* window);

} // namespace WindowRenderer

} // namespace rt
