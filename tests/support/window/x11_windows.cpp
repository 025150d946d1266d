/*
 * Wraps one Xlib connection for tests. The constructor connects with retries and installs an error
 * handler that swallows errors, so a request about a window that has vanished only fails instead
 * of ending the process. AllWindows lists the root's direct children in stacking order and keeps
 * the mapped ones, using Describe to read each one's place, title and _NET_WM_PID. Windows,
 * WindowsOf and WaitForWindow filter that list, while FramedWindows also looks inside window
 * manager frames. Keys, clicks and close requests are synthetic events sent with XSendEvent and
 * flushed at once.
 */
#include "tests/support/window/x11_windows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <chrono>
#include <thread>

void Pause(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool WaitUntil(const std::function<bool()>& done, int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // done() is asked before the clock is read, so even with 0 ms it gets one chance. After that
    // it is polled every 25 ms, plus its own running time, until the deadline passes.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        Pause(25);
    }
    return true;
}

namespace {

// Windows of the program come and go while the tests look at them (a restart closes one and
// opens another): a window that vanished between listing and reading is skipped, not fatal.
int IgnoreVanishedWindows(Display*, XErrorEvent*) {
    // Returning 0 lets Xlib carry on, and the failing call reports its failure to its caller.
    return 0;
}

} // namespace

XServer::XServer(const std::string& name) {
    // The handler is process-wide, so it also covers any other Xlib connection in the test
    // process.
    XSetErrorHandler(IgnoreVanishedWindows);
    // A freshly started server may refuse a moment; try for a few seconds.
    for (int attempt = 0; attempt < 50 && !display_; ++attempt) {
        // An empty name passes nullptr, so Xlib uses the DISPLAY variable.
        display_ = XOpenDisplay(name.empty() ? nullptr : name.c_str());
        if (!display_) Pause(100);
    }
}

XServer::~XServer() {
    if (display_) XCloseDisplay(display_);
}

int XServer::ScreenWidth() const {
    return display_ ? DisplayWidth(display_, DefaultScreen(display_)) : 0;
}

int XServer::ScreenHeight() const {
    return display_ ? DisplayHeight(display_, DefaultScreen(display_)) : 0;
}

std::vector<XTopLevel> XServer::Windows(const std::string& name) {
    std::vector<XTopLevel> found = AllWindows();
    // The title must match exactly. Untitled windows have name "" and match only an empty name.
    std::erase_if(found, [&name](const XTopLevel& w) { return w.name != name; });
    return found;
}

std::vector<XTopLevel> XServer::WindowsOf(long pid) {
    std::vector<XTopLevel> found = AllWindows();
    // Windows without _NET_WM_PID carry pid 0, so asking for pid 0 returns exactly those windows.
    std::erase_if(found, [pid](const XTopLevel& w) { return w.pid != pid; });
    return found;
}

std::vector<Window> XServer::Children(Window window) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // XQueryTree lists children bottom to top. On failure, for example when the window is gone,
    // the list is empty.
    if (!XQueryTree(display_, window, &root, &parent, &children, &count)) return {};
    std::vector<Window> list(children, children + count);
    // The array Xlib allocated is freed after the copy. It can be null when count is 0.
    if (children) XFree(children);
    return list;
}

std::optional<XTopLevel> XServer::Describe(Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window, &attributes)) return std::nullopt;
    // Unmapped windows, and windows under an unmapped parent, are not IsViewable and are left out.
    if (attributes.map_state != IsViewable) return std::nullopt;
    char* windowName = nullptr;
    std::string title;
    // A window without WM_NAME keeps the title "".
    if (XFetchName(display_, window, &windowName) && windowName) title = windowName;
    if (windowName) XFree(windowName);
    XTopLevel found;
    found.id = window;
    found.name = title;
    // These coordinates are relative to the parent, which is the root for AllWindows.
    // FramedWindows replaces them with screen positions.
    found.x = attributes.x;
    found.y = attributes.y;
    found.width = attributes.width;
    found.height = attributes.height;
    // Reads one 32-bit item. Xlib hands format-32 data back as an array of long, so reading a
    // whole long is correct even where long is 64 bits.
    const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &items, &after, &data) == Success &&
        data) {
        // A property of another type or format leaves pid at 0.
        if (items == 1 && format == 32) found.pid = *reinterpret_cast<long*>(data);
        XFree(data);
    }
    return found;
}

std::vector<XTopLevel> XServer::AllWindows() {
    std::vector<XTopLevel> found;
    if (!display_) return found;
    const std::vector<Window> children = Children(DefaultRootWindow(display_));
    for (std::size_t i = 0; i < children.size(); ++i) {
        auto window = Describe(children[i]);
        if (!window) continue;
        // This is the index among all root children, not only the mapped ones, so the numbers can
        // skip but still run bottom to top.
        window->stackIndex = static_cast<int>(i);
        found.push_back(*window);
    }
    return found;
}

std::vector<XTopLevel> XServer::FramedWindows(const std::string& name) {
    std::vector<XTopLevel> found;
    if (!display_) return found;
    const Window root = DefaultRootWindow(display_);
    const std::vector<Window> frames = Children(root);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // Checks each frame's direct children and then the frame itself. This finds a client
        // inside a frame as well as a top-level window that has no frame, but nothing deeper
        // inside a frame.
        std::vector<Window> candidates = Children(frames[i]);
        candidates.push_back(frames[i]);
        for (const Window candidate : candidates) {
            auto window = Describe(candidate);
            if (!window || window->name != name) continue;
            Window child = 0;
            // Replaces the parent-relative place with the position on the root, that is, on the
            // screen. The result is not checked, so a window that has vanished by now keeps its
            // relative place.
            XTranslateCoordinates(display_, candidate, root, 0, 0, &window->x, &window->y, &child);
            // A frame and the client inside it share the frame's index.
            window->stackIndex = static_cast<int>(i);
            found.push_back(*window);
        }
    }
    return found;
}

std::optional<XTopLevel> XServer::RequestedPlace(Window window) {
    XSizeHints hints{};
    long supplied = 0;
    if (!XGetWMNormalHints(display_, window, &hints, &supplied) ||
        !(hints.flags & (USPosition | PPosition)))
        return std::nullopt;
    XTopLevel place;
    place.id = window;
    place.x = hints.x;
    place.y = hints.y;
    place.width = hints.width;
    place.height = hints.height;
    return place;
}

std::optional<XTopLevel> XServer::WaitForWindow(const std::string& name,
                                                const std::function<bool(const XTopLevel&)>& accept,
                                                int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // A do-while, so the windows are looked at at least once even with 0 ms. The first accepted
    // window in bottom-to-top order is returned.
    do {
        for (const XTopLevel& window : Windows(name))
            if (accept(window)) return window;
        // Polled every 50 ms, and accept sees fresh descriptions each round.
        Pause(50);
    } while (std::chrono::steady_clock::now() < end);
    return std::nullopt;
}

bool XServer::ShapeContains(Window window, int x, int y) {
    int count = 0, ordering = 0;
    XRectangle* rectangles =
        XShapeGetRectangles(display_, window, ShapeBounding, &count, &ordering);
    bool inside = false;
    for (int i = 0; i < count && !inside; ++i) {
        const XRectangle& r = rectangles[i];
        // The rectangles are half-open: for one at x 10 with width 5, x from 10 to 14 is inside
        // and 15 is not.
        inside = x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
    }
    if (rectangles) XFree(rectangles);
    return inside;
}

unsigned long XServer::Pixel(Window window, int x, int y) {
    XImage* image = XGetImage(display_, window, x, y, 1, 1, AllPlanes, ZPixmap);
    // A failed read, such as on a vanished window, returns 0, the same value as black.
    if (!image) return 0;
    // Keeps the low 24 bits, which are read as 0xRRGGBB.
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

void XServer::SendKey(Window window, unsigned long keysym) {
    // Focus is set first. The events themselves go straight to the window with the server's
    // sent-event flag set.
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    XKeyEvent event{};
    event.display = display_;
    event.window = window;
    event.root = DefaultRootWindow(display_);
    event.subwindow = None;
    event.time = CurrentTime;
    event.same_screen = True;
    // Uses the server's current keymap. A keysym with no key gives keycode 0.
    event.keycode = XKeysymToKeycode(display_, keysym);
    event.type = KeyPress;
    // propagate True lets the event go up to an ancestor that selects key events when the window
    // itself does not.
    XSendEvent(display_, window, True, KeyPressMask, reinterpret_cast<XEvent*>(&event));
    event.type = KeyRelease;
    XSendEvent(display_, window, True, KeyReleaseMask, reinterpret_cast<XEvent*>(&event));
    XFlush(display_);
}

void XServer::CloseWindow(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // A WM_PROTOCOLS message carrying WM_DELETE_WINDOW. The client decides how to close, and a
    // client that does not take part in this protocol ignores it.
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask, the event goes to the client that created the window, whatever
    // that client has selected.
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
}

void XServer::Click(const XTopLevel& window, int x, int y, unsigned int button) {
    XButtonEvent event{};
    event.display = display_;
    event.window = window.id;
    event.root = DefaultRootWindow(display_);
    event.subwindow = None;
    event.time = CurrentTime;
    event.x = x;
    event.y = y;
    // Root coordinates are the window's place plus the point, so window.x and window.y must
    // already be screen positions. For example, a window at 100,50 clicked at 10,5 gives 110,55.
    event.x_root = window.x + x;
    event.y_root = window.y + y;
    event.button = button;
    event.same_screen = True;
    event.type = ButtonPress;
    XSendEvent(display_, window.id, True, ButtonPressMask, reinterpret_cast<XEvent*>(&event));
    event.type = ButtonRelease;
    // The release carries the pressed button's state bit, as a real release does. Only buttons 1
    // and 3 get one.
    event.state = button == 1 ? Button1Mask : button == 3 ? Button3Mask : 0;
    XSendEvent(display_, window.id, True, ButtonReleaseMask, reinterpret_cast<XEvent*>(&event));
    XFlush(display_);
}
