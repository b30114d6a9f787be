// Preloaded into the game by scene_changes_window.py: prints on standard error, as CLOCK_MONOTONIC
// nanoseconds, when each frame of the window's loop starts (its first look at the events after
// the wait), when its present ends and when the loop then starts to wait for the next frame, so
// that a frame's whole cost, the present and the work after it included, is the time from its
// start to that wait (or to the next frame's start, when it has no time left to wait). With
// PROBE_WINDOW=WxH the window opens at that size instead of the default; nothing else the game
// does changes.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Window SDL_Window;
typedef struct SDL_Renderer SDL_Renderer;
typedef union SDL_Event SDL_Event;

static long long now_ns(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

// Set by a present, cleared by the next frame's first look at the events.
static int presented = 1;
// Set by a present, cleared by the wait after it.
static int waiting = 0;

static void waits(void)
{
    if (waiting && gettid() == getpid()) {
        waiting = 0;
        fprintf(stderr, "probe wait %lld\n", now_ns());
    }
}

int clock_nanosleep(clockid_t clock, int flags, const struct timespec* t, struct timespec* rest)
{
    static int (*real)(clockid_t, int, const struct timespec*, struct timespec*);
    if (!real)
        real = (int (*)(clockid_t, int, const struct timespec*, struct timespec*))dlsym(RTLD_NEXT, "clock_nanosleep");
    waits();
    return real(clock, flags, t, rest);
}

int nanosleep(const struct timespec* t, struct timespec* rest)
{
    static int (*real)(const struct timespec*, struct timespec*);
    if (!real)
        real = (int (*)(const struct timespec*, struct timespec*))dlsym(RTLD_NEXT, "nanosleep");
    waits();
    return real(t, rest);
}

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, unsigned flags)
{
    static SDL_Window* (*real)(const char*, int, int, int, int, unsigned);
    if (!real)
        real = (SDL_Window * (*)(const char*, int, int, int, int, unsigned)) dlsym(RTLD_NEXT, "SDL_CreateWindow");
    const char* size = getenv("PROBE_WINDOW");
    int pw = 0, ph = 0;
    if (size && sscanf(size, "%dx%d", &pw, &ph) == 2 && pw > 0 && ph > 0) {
        w = pw;
        h = ph;
    }
    return real(title, x, y, w, h, flags);
}

int SDL_PollEvent(SDL_Event* e)
{
    static int (*real)(SDL_Event*);
    if (!real)
        real = (int (*)(SDL_Event*))dlsym(RTLD_NEXT, "SDL_PollEvent");
    if (presented && gettid() == getpid()) {
        presented = 0;
        waiting = 0;
        fprintf(stderr, "probe frame-start %lld\n", now_ns());
    }
    return real(e);
}

void SDL_RenderPresent(SDL_Renderer* r)
{
    static void (*real)(SDL_Renderer*);
    if (!real)
        real = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    long long t0 = now_ns();
    real(r);
    fprintf(stderr, "probe present %lld %lld\n", t0, now_ns());
    presented = 1;
    waiting = 1;
}
