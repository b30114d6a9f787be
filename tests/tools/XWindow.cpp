// What the window checks do to an X window that xdotool cannot:
//   shot WINDOW [OUT.png]  takes what the window shows from the display server (under Xvfb nothing
//                          composites over it) and prints its size and the box its picture covers,
//                          the rest being black bars: "W H X Y BOXW BOXH"; keeps the pixels as a PNG
//   maximize WINDOW        asks the window manager to maximise it, as its title bar's button does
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

// The EWMH request a pager or a title bar sends: _NET_WM_STATE add both maximised states.
int maximize(Display* display, Window window)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 1; // add
    e.xclient.data.l[1] = long(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    e.xclient.data.l[2] = long(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    e.xclient.data.l[3] = 1; // from an ordinary application
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(display, False);
    return xError ? 1 : 0;
}

int shot(Display* display, Window window, const XWindowAttributes& attrs, const char* out)
{
    XImage* image = XGetImage(display, window, 0, 0, attrs.width, attrs.height, AllPlanes, ZPixmap);
    if (!image || xError) {
        // The server gives only what lies on the screen: a window partly off it cannot be read.
        std::fprintf(stderr, "nl_xwindow: the window cannot be read (X error %d; is it wholly on the screen?)\n", xError);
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
    if (right < 0)
        left = top = 0, right = bottom = -1;
    std::printf("%d %d %d %d %d %d\n", w, h, left, top, right - left + 1, bottom - top + 1);
    std::string error;
    if (out && !shot.savePNG(out, &error)) {
        std::fprintf(stderr, "nl_xwindow: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::string what = argc > 1 ? argv[1] : "";
    if (argc < 3 || !(what == "shot" ? argc <= 4 : what == "maximize" && argc == 3)) {
        std::fprintf(stderr, "usage: nl_xwindow shot WINDOW [OUT.png] | nl_xwindow maximize WINDOW\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "nl_xwindow: no display\n");
        return 1;
    }
    XSetErrorHandler(recordError);
    Window window = std::strtoul(argv[2], nullptr, 0);
    XWindowAttributes attrs;
    int rc = 1;
    if (!XGetWindowAttributes(display, window, &attrs) || xError || attrs.width <= 0 || attrs.height <= 0)
        std::fprintf(stderr, "nl_xwindow: no window %s\n", argv[2]);
    else
        rc = what == "shot" ? shot(display, window, attrs, argc == 4 ? argv[3] : nullptr) : maximize(display, window);
    XCloseDisplay(display);
    return rc;
}
