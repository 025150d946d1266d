// Qt before the X11 headers, whose macros (Status, None) clash with it.
#include <QImage>

#include "tests/support/window/screen_capture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

void SaveScreen(const std::string& name) {
    Display* display = XOpenDisplay(nullptr);
    // With no X server reachable, nothing is saved and no error is reported.
    if (!display) return;
    const int screen = DefaultScreen(display);
    const int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
    if (XImage* shot = XGetImage(display, DefaultRootWindow(display), 0, 0, width, height,
                                 AllPlanes, ZPixmap)) {
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, static_cast<QRgb>(XGetPixel(shot, x, y)) | 0xFF000000u);
        // The file goes into the build's screenshot folder. A failed save is ignored.
        image.save(QString::fromStdString(std::string(HL_SCREENSHOT_DIR) + "/" + name), "PNG");
        XDestroyImage(shot);
    }
    XCloseDisplay(display);
}
