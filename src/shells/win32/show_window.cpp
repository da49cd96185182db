#include "shells/win32/show_window.h"

#include <chrono>

#include "base/failure.h"
#include "display/picture_box.h"
#include "show/cursor.h"
#include "show/main_loop.h"

namespace orv {

namespace {

constexpr wchar_t kForm1Class[] = L"OrvandelForm1";
constexpr wchar_t kCoverClass[] = L"OrvandelCover";

void RegisterClasses(WNDPROC form1, WNDPROC cover) {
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
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
    return info.rcMonitor;
}

BOOL CALLBACK AddOtherMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info) && !(info.dwFlags & MONITORINFOF_PRIMARY))
        reinterpret_cast<std::vector<RECT>*>(list)->push_back(info.rcMonitor);
    return TRUE;
}

}  // namespace

Form1::Form1(const SettingsSource& settings, HWND previewParent, std::function<void()> beforeEnd)
    : m_previewParent(previewParent),
      m_host(previewParent == nullptr, std::move(beforeEnd), [this] { WatchParent(); }),
      m_show(m_host, settings) {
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
        m_previewSize = {client.right - client.left, client.bottom - client.top};
        if (m_previewSize.cx <= 0 || m_previewSize.cy <= 0) throw Failure("the preview window has no area");
        m_window = CreateWindowExW(0, kForm1Class, L"Form1", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, m_previewSize.cx,
                                   m_previewSize.cy, m_previewParent, nullptr, instance, this);
    } else {
        const RECT r = PrimaryMonitor();
        m_window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kForm1Class, L"Form1", WS_POPUP, r.left, r.top,
                                   r.right - r.left, r.bottom - r.top, nullptr, nullptr, instance, this);
        std::vector<RECT> others;
        EnumDisplayMonitors(nullptr, nullptr, AddOtherMonitor, reinterpret_cast<LPARAM>(&others));
        for (const RECT& o : others) {
            HWND cover = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kCoverClass, L"", WS_POPUP, o.left, o.top,
                                         o.right - o.left, o.bottom - o.top, nullptr, nullptr, instance, this);
            if (cover) m_covers.push_back(cover);
        }
    }
    if (!m_window) throw Failure("the show window cannot be created");
}

void Form1::Load() {
    ShowWindow(m_window, SW_SHOW);
    for (HWND cover : m_covers) ShowWindow(cover, SW_SHOWNOACTIVATE);
    UpdateWindow(m_window);
    m_host.DispatchMessages();

    const auto now = std::chrono::system_clock::now().time_since_epoch();
    m_show.random.Seed(static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));

    const Surface picture1 = MakeTitlePicture1();
    m_bands = std::make_unique<BandPool>(DrawThreadsFor(DisplayWidth(), DisplayHeight()));
    SetUpDisplay(m_show.display, *this, picture1, &m_text, m_bands.get());
    m_show.display.Primary->SetObserver(this);

    Main(m_show);
}

int Form1::DisplayWidth() const {
    return m_previewParent ? m_previewSize.cx : GetSystemMetrics(SM_CXSCREEN);
}

int Form1::DisplayHeight() const {
    return m_previewParent ? m_previewSize.cy : GetSystemMetrics(SM_CYSCREEN);
}

void Form1::Present(HDC given) {
    const Surface* primary = m_show.display.Primary.get();
    if (!primary || !m_window) return;
    HDC dc = given ? given : GetDC(m_window);
    if (!dc) return;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = primary->Width();
    bi.bmiHeader.biHeight = -primary->Height();  // top row first, as the surface keeps them
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    RECT client{};
    GetClientRect(m_window, &client);
    if (client.right == primary->Width() && client.bottom == primary->Height()) {
        // The surface's XRGB words are a 32-bit DIB's own layout: drawn as they are, no copy.
        SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(primary->Width()), static_cast<DWORD>(primary->Height()), 0, 0,
                          0, static_cast<UINT>(primary->Height()), primary->Pixels(), &bi, DIB_RGB_COLORS);
    } else {
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchDIBits(dc, 0, 0, client.right, client.bottom, 0, 0, primary->Width(), primary->Height(),
                      primary->Pixels(), &bi, DIB_RGB_COLORS, SRCCOPY);
    }
    if (!given) ReleaseDC(m_window, dc);
}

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

void Form1::Click() {
    if (m_show.display.DDraw) m_show.display.DDraw->RestoreDisplayMode();
    Mouse_cu(m_host, -1);
    m_host.EndProgram(0);
}

void Form1::Unload() {
    DisplayObjects& d = m_show.display;
    d.Device.reset();
    d.D3D.reset();
    if (d.Primary) d.Primary->SetObserver(nullptr);
    d.Primary.reset();
    d.DDraw.reset();
    Mouse_cu(m_host, -1);
    m_host.EndProgram(0);
}

LRESULT Form1::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_XBUTTONDOWN:
            if (!m_previewParent) Click();
            return 0;
        case WM_CLOSE:
            Unload();
            return 0;
        case WM_DESTROY:
            // The preview's child goes with its parent.
            if (m_previewParent) m_host.EndProgram(0);
            return 0;
        case WM_ERASEBKGND:
            if (m_show.display.Primary) return 1;
            break;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(m_window, &ps);
            if (m_show.display.Primary)
                Present(dc);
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
        self->m_window = window;
    }
    auto* self = reinterpret_cast<Form1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return self ? self->Handle(message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK Form1::CoverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Form1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Form1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // A click on another monitor is a click on the show.
    if (self && (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN)) self->Click();
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace orv
