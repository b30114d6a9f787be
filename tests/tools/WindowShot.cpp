// Takes what an X window shows from the display server (under Xvfb nothing composites over it)
// and prints its size and the box its picture covers, the rest being black bars:
// "W H X Y BOXW BOXH". With a file name, also keeps the window's pixels as a PNG.
// Exit 1 when there is no display or no such window.
#include "platform/BitmapData.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
int xError = 0;
int recordError(Display*, XErrorEvent* e)
{
    xError = e->error_code;
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: nl_window_shot WINDOW_ID [OUT.png]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "nl_window_shot: no display\n");
        return 1;
    }
    Window window = std::strtoul(argv[1], nullptr, 0);
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(display, window, &attrs) || attrs.width <= 0 || attrs.height <= 0) {
        std::fprintf(stderr, "nl_window_shot: no window %s\n", argv[1]);
        return 1;
    }
    XSetErrorHandler(recordError);
    XImage* image = XGetImage(display, window, 0, 0, attrs.width, attrs.height, AllPlanes, ZPixmap);
    if (!image || xError) {
        // The server gives only what lies on the screen: a window partly off it cannot be read.
        std::fprintf(stderr, "nl_window_shot: the window %s cannot be read (X error %d; is it wholly on the screen?)\n",
                     argv[1], xError);
        return 1;
    }
    const int w = attrs.width, h = attrs.height;
    rt::BitmapData shot(w, h, false, 0xFF000000);
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned long p = XGetPixel(image, x, y);
            uint32_t rgb = ((p & image->red_mask) ? (p & image->red_mask) * 255 / image->red_mask << 16 : 0) |
                           ((p & image->green_mask) ? (p & image->green_mask) * 255 / image->green_mask << 8 : 0) |
                           ((p & image->blue_mask) ? (p & image->blue_mask) * 255 / image->blue_mask : 0);
            shot.setPixel32(x, y, 0xFF000000u | rgb);
            if (rgb != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    XDestroyImage(image);
    XCloseDisplay(display);
    if (right < 0)
        left = top = 0, right = bottom = -1;
    std::printf("%d %d %d %d %d %d\n", w, h, left, top, right - left + 1, bottom - top + 1);
    std::string error;
    if (argc == 3 && !shot.savePNG(argv[2], &error)) {
        std::fprintf(stderr, "nl_window_shot: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
