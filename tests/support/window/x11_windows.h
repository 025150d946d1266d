#pragma once
// The X server's view of the program's windows, for tests under Xvfb: top-level windows with
// their names, places and owners, their shapes, their stacking, and keys sent to them.

#include <X11/Xlib.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct XTopLevel {
    Window id = 0;
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    long pid = 0;       // _NET_WM_PID, 0 when unknown
    int stackIndex = 0; // 0 at the bottom of the stacking order
};

class XServer {
public:
    // The display named, or the one in DISPLAY.
    explicit XServer(const std::string& name = "");
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool Connected() const { return display_ != nullptr; }
    // The size of the default screen.
    int ScreenWidth() const;
    int ScreenHeight() const;
    // The mapped top-level windows called `name`, bottom to top.
    std::vector<XTopLevel> Windows(const std::string& name);
    // The mapped top-level windows of a process, named or not (menus have no name), bottom to top.
    std::vector<XTopLevel> WindowsOf(long pid);
    // The windows called `name` at the top or inside a window manager's frames, with their places
    // on the screen (stackIndex is that of the frame).
    std::vector<XTopLevel> FramedWindows(const std::string& name);
    // The place and size the window asked the window manager for (WM_NORMAL_HINTS), when it
    // asked for a place.
    std::optional<XTopLevel> RequestedPlace(Window window);
    // Waits until `accept` takes one of the windows called `name`.
    std::optional<XTopLevel> WaitForWindow(const std::string& name,
                                           const std::function<bool(const XTopLevel&)>& accept,
                                           int milliseconds);
    // Whether the window's bounding shape holds the point (window coordinates).
    bool ShapeContains(Window window, int x, int y);
    // The colour 0xRRGGBB of a pixel of the window as the server shows it (0 when unreadable).
    unsigned long Pixel(Window window, int x, int y);
    // Presses and releases a key (an X keysym) in the window.
    void SendKey(Window window, unsigned long keysym);
    // Asks the window to close, as a desktop's close button does (WM_DELETE_WINDOW).
    void CloseWindow(Window window);
    // Presses and releases a mouse button (1 left, 3 right) at a point of the window.
    void Click(const XTopLevel& window, int x, int y, unsigned int button);

private:
    // Every mapped top-level window, with `name` "" when it has none.
    std::vector<XTopLevel> AllWindows();
    std::vector<Window> Children(Window window);
    // The window when it is mapped.
    std::optional<XTopLevel> Describe(Window window);

    Display* display_ = nullptr;
};

// Sleeps a little while (the tests poll the server and the processes).
void Pause(int milliseconds);
// Polls `done` until it holds; false when it still does not after `milliseconds`.
bool WaitUntil(const std::function<bool()>& done, int milliseconds);
