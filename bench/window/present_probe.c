// Preloaded into the game by measure_window.py: prints on standard error, as CLOCK_MONOTONIC
// nanoseconds, when SDL's renderer is made (and which one, and how long that took) and when the
// first frame is presented. It changes nothing the game does.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

typedef struct SDL_Window SDL_Window;
typedef struct SDL_Renderer SDL_Renderer;
typedef struct {
    const char* name;
    unsigned flags;
    unsigned num_texture_formats;
    unsigned texture_formats[16];
    int max_texture_width;
    int max_texture_height;
} RendererInfo;

static long long now_ns(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

SDL_Renderer* SDL_CreateRenderer(SDL_Window* w, int index, unsigned flags)
{
    static SDL_Renderer* (*real)(SDL_Window*, int, unsigned);
    static int (*info)(SDL_Renderer*, RendererInfo*);
    if (!real) {
        real = (SDL_Renderer * (*)(SDL_Window*, int, unsigned)) dlsym(RTLD_NEXT, "SDL_CreateRenderer");
        info = (int (*)(SDL_Renderer*, RendererInfo*))dlsym(RTLD_NEXT, "SDL_GetRendererInfo");
    }
    long long t0 = now_ns();
    SDL_Renderer* r = real(w, index, flags);
    long long t1 = now_ns();
    RendererInfo i;
    memset(&i, 0, sizeof i);
    if (r && info)
        info(r, &i);
    fprintf(stderr, "probe renderer %s %lld %lld\n", r && i.name ? i.name : "none", t0, t1);
    return r;
}

void SDL_RenderPresent(SDL_Renderer* r)
{
    static void (*real)(SDL_Renderer*);
    static int presented;
    if (!real)
        real = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real(r);
    if (!presented) {
        presented = 1;
        fprintf(stderr, "probe first-present %lld\n", now_ns());
    }
}

// At the end of the run: the resident memory then and its peak over the run, in kB.
__attribute__((destructor)) static void report_memory(void)
{
    FILE* f = fopen("/proc/self/status", "r");
    char line[256];
    long rss = -1, hwm = -1;
    if (!f)
        return;
    while (fgets(line, sizeof line, f)) {
        if (strncmp(line, "VmRSS:", 6) == 0)
            sscanf(line + 6, "%ld", &rss);
        else if (strncmp(line, "VmHWM:", 6) == 0)
            sscanf(line + 6, "%ld", &hwm);
    }
    fclose(f);
    fprintf(stderr, "probe memory %ld %ld\n", rss, hwm);
}
