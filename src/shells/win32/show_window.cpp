/*
 * Creates the windows the show appears in and routes their messages: one child window inside a
 * preview parent, or a popup over the primary monitor with black popups on the others. The
 * constructor registers the classes, creates the windows and gives the host the handle, all before
 * Load starts the show. The window procedures find the object through the window's user data and
 * pass clicks, closing and painting on to m_show and m_host. In the preview, WatchParent runs at
 * the host's dispatch points, follows the parent's size and ends the program once the parent is
 * gone.
 */
#include "shells/win32/show_window.h"

#include "base/failure.h"

namespace orv {

namespace {

constexpr wchar_t kForm1Class[] = L"OrvandelForm1";
constexpr wchar_t kCoverClass[] = L"OrvandelCover";

void RegisterClasses(WNDPROC form1, WNDPROC cover) {
    // A class name can be registered only once per process, so a second Form1 must skip this.
    static bool done = false;
    if (done) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.hIcon = LoadIconW(wc.hInstance, MAKEINTRESOURCEW(1));
    wc.lpfnWndProc = form1;
    wc.lpszClassName = kForm1Class;
    if (!RegisterClassExW(&wc)) throw Failure("the show window's class cannot be registered");
    wc.lpfnWndProc = cover;
    wc.lpszClassName = kCoverClass;
    if (!RegisterClassExW(&wc)) throw Failure("the cover window's class cannot be registered");
    done = true;
}

RECT PrimaryMonitor() {
    // The monitor that holds the origin is the primary one.
    MONITORINFO info{};
    // GetMonitorInfoW fails unless cbSize is set first.
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
    return info.rcMonitor;
}

// The list travels as an LPARAM and is really a pointer to the caller's vector. Returning TRUE
// keeps the enumeration going, even past a monitor whose data cannot be read.
BOOL CALLBACK AddOtherMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info) && !(info.dwFlags & MONITORINFOF_PRIMARY))
        reinterpret_cast<std::vector<RECT>*>(list)->push_back(info.rcMonitor);
    return TRUE;
}

}  // namespace

Form1::Form1(const SettingsSource& settings, HWND previewParent, SingleCopyLock* lock)
    : m_previewParent(previewParent), m_host(lock, [this] { WatchParent(); }), m_show(m_host, settings) {
    RegisterClasses(WindowProc, CoverProc);
    CreateWindows();
    m_host.SetWindow(m_window);
}

Form1::~Form1() = default;

void Form1::CreateWindows() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (m_previewParent) {
        RECT client{};
        GetClientRect(m_previewParent, &client);
        const SIZE size{client.right - client.left, client.bottom - client.top};
        // The host takes a width above 0 as the sign of a preview, so an empty parent must stop
        // here.
        if (size.cx <= 0 || size.cy <= 0) throw Failure("the preview window has no area");
        m_host.SetPreviewSize(size);
        m_window = CreateWindowExW(0, kForm1Class, L"Form1", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, size.cx, size.cy,
                                   m_previewParent, nullptr, instance, this);
    } else {
        const RECT r = PrimaryMonitor();
        m_window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kForm1Class, L"Form1", WS_POPUP, r.left, r.top,
                                   r.right - r.left, r.bottom - r.top, nullptr, nullptr, instance, this);
        std::vector<RECT> others;
        EnumDisplayMonitors(nullptr, nullptr, AddOtherMonitor, reinterpret_cast<LPARAM>(&others));
        for (const RECT& o : others) {
            // Rectangles are in virtual screen coordinates, so left may be negative: a monitor
            // from -1280 to 0 gives a cover 1280 wide at x -1280. A cover that cannot be created
            // is left out and the show goes on without it.
            HWND cover = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kCoverClass, L"", WS_POPUP, o.left, o.top,
                                         o.right - o.left, o.bottom - o.top, nullptr, nullptr, instance, this);
            if (cover) m_covers.push_back(cover);
        }
    }
    if (!m_window) throw Failure("the show window cannot be created");
}

// UpdateWindow paints at once, without waiting for the message loop, so the window is on the
// screen before Start does its work. The covers are shown without activation, which leaves the
// show window the active one.
void Form1::Load() {
    ShowWindow(m_window, SW_SHOW);
    for (HWND cover : m_covers) ShowWindow(cover, SW_SHOWNOACTIVATE);
    UpdateWindow(m_window);
    m_host.DispatchMessages();

    m_show.Start({.title = EmbeddedTitlePicture(), .text = &m_text, .seed = ShowSeed()});
    m_show.Run();
}

// GetClientRect puts the origin at 0, so right and bottom are the width and height. When a 150 x
// 110 parent grows to 200 x 150, the child is resized to match, while the host's display size
// stays 150 x 110 and PresentTo stretches the picture.
void Form1::WatchParent() {
    if (!m_previewParent) return;
    if (!IsWindow(m_previewParent)) m_host.EndProgram(0);
    RECT client{};
    GetClientRect(m_previewParent, &client);
    RECT mine{};
    GetClientRect(m_window, &mine);
    if (mine.right != client.right || mine.bottom != client.bottom)
        MoveWindow(m_window, 0, 0, client.right, client.bottom, TRUE);
}

LRESULT Form1::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_XBUTTONDOWN:
            if (!m_previewParent) m_show.Click();
            return 0;
        case WM_CLOSE:
            // Returning 0 keeps the default handling from destroying the window; Unload decides
            // what follows.
            m_show.Unload();
            return 0;
        case WM_DESTROY:
            // The preview's child goes with its parent.
            if (m_previewParent) m_host.EndProgram(0);
            return 0;
        case WM_ERASEBKGND:
            // With a surface present the paint covers the whole client area, so erasing to black
            // first would only flicker. Without one, the default handling erases with the class's
            // black brush.
            if (m_show.Screen()) return 1;
            break;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(m_window, &ps);
            if (const Surface* primary = m_show.Screen())
                m_host.PresentTo(dc, *primary);
            else
                FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            EndPaint(m_window, &ps);
            return 0;
        }
        default:
            break;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

LRESULT CALLBACK Form1::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Form1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        // Messages arrive before CreateWindowExW returns, and Handle needs the handle for
        // DefWindowProcW by then.
        self->m_window = window;
    }
    // Null for a message that comes before WM_NCCREATE; it gets the default handling.
    auto* self = reinterpret_cast<Form1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return self ? self->Handle(message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

// Shares the Form1 pointer with the show window but leaves m_window alone, which must keep naming
// the show window.
LRESULT CALLBACK Form1::CoverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Form1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Form1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // A click on another monitor is a click on the show.
    if (self && (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN))
        self->m_show.Click();
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace orv
