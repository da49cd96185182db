/*
 * Shows the saver's settings in a window that is modal to its owner and saves them on request.
 * RunOptionsDialog makes a Form2, whose constructor creates the controls from kControls and scales
 * them; Load then fills them from the store and Run pumps messages. WindowProc hands the messages
 * to Handle, which sends changes through SetScroll and SetCheck. Bar values live in m_values,
 * check states in the controls themselves, and Command1_Click saves both. The buttons that close,
 * the close box and the loss of the owner meet in End, which gives the owner back before it posts
 * the quit message.
 */
#include "shells/win32/options_dialog.h"

#include <algorithm>

#include "base/failure.h"
#include "base/settings_table.h"
#include "shells/win32/dpi.h"
#include "shells/win32/gdi_text_renderer.h"
#include "shells/win32/registry_store.h"
#include "shells/win32/wide.h"

namespace orv {

namespace {

constexpr wchar_t kClass[] = L"OrvandelForm2";
const std::wstring kCaption = Widen(kOptionsCaption);

// Client area at 96 dpi: every control whole, with the 8-pixel margin of the
// left and top edges also on the right and bottom (the stated outer size would
// cut off the button row).
constexpr int kClientWidth = 345;
constexpr int kClientHeight = 233;

// Where the bars start before the load step sets them, as designed.
constexpr int kStart[] = {5, 100, 2};

// How often the dialog looks whether its owner is still there.
constexpr UINT_PTR kOwnerWatch = 1;
constexpr UINT kOwnerWatchMs = 200;

// k counts the scroll bars alone, from 0 to 2, not the rows of the settings table. The row gives a
// bar's range and its small and large steps.
const SettingSpec& Bar(int k) { return ControlSetting(SettingControl::ScrollBar, static_cast<size_t>(k)); }

enum class Kind { Label, CenteredLabel, Check, Text, Scroll, Button };

// Every control as designed: pixels at 96 dots per inch, colours as RGB.
struct Control {
    // Rows of one kind have consecutive ids, base plus index; Handle subtracts the base to get the
    // index back, so a gap would break it.
    int id;
    Kind kind;
    const wchar_t* text;
    int x, y, w, h;
    COLORREF colour;  // of the text; labels, check boxes and number boxes only
};
// COLORREF keeps red in its lowest byte, the reverse of the usual notation: 0xFFC0C0 splits into
// 255, 192, 192 and is stored as 0xC0C0FF.
constexpr COLORREF Rgb(unsigned rgb) { return RGB(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF); }
// The controls are created in this order, which is also the order in which Tab visits those that
// take the keyboard. A moved row changes the Tab order even if its place on screen stays the same.
const Control kControls[] = {
    {kLabel1 + 7, Kind::CenteredLabel, L"Orvandel Ver1.0 Option Form", 8, 8, 329, 17, Rgb(0xFFFFFF)},
    {kLabel1 + 6, Kind::Label, L"尾の表示", 8, 40, 129, 17, Rgb(0xFFC0C0)},
    {kCheck1 + 0, Kind::Check, L"表示する", 168, 40, 161, 17, Rgb(0xFFC0C0)},
    {kLabel1 + 0, Kind::Label, L"爆発の表示", 8, 64, 137, 17, Rgb(0xFFE0C0)},
    {kCheck1 + 1, Kind::Check, L"表示する", 168, 64, 161, 17, Rgb(0xFFE0C0)},
    {kLabel1 + 1, Kind::Label, L"テクスチャの貼り付け", 8, 88, 137, 17, Rgb(0xFFFFC0)},
    {kCheck1 + 2, Kind::Check, L"貼り付ける", 168, 88, 161, 17, Rgb(0xFFFFC0)},
    {kLabel1 + 2, Kind::Label, L"花火の出現度（多⇔少）", 8, 120, 137, 17, Rgb(0xC0FFC0)},
    {kText1 + 0, Kind::Text, L"0", 168, 120, 33, 18, Rgb(0xC0FFC0)},
    {kHScroll1 + 0, Kind::Scroll, L"", 200, 120, 137, 17, 0},
    {kLabel1 + 3, Kind::Label, L"視点変更の間隔（短⇔長）", 8, 144, 153, 17, Rgb(0xC0FFFF)},
    {kText1 + 1, Kind::Text, L"0", 168, 144, 33, 18, Rgb(0xC0FFFF)},
    {kHScroll1 + 1, Kind::Scroll, L"", 200, 144, 137, 17, 0},
    {kLabel1 + 4, Kind::Label, L"残像の時間（長⇔短）", 8, 168, 129, 17, Rgb(0xC0C0FF)},
    {kText1 + 2, Kind::Text, L"0", 168, 168, 33, 18, Rgb(0xC0C0FF)},
    {kHScroll1 + 2, Kind::Scroll, L"", 200, 168, 137, 17, 0},
    {kCommand3, Kind::Button, L"元に戻す", 8, 200, 65, 25, 0},
    {kCommand4, Kind::Button, L"おすすめ", 80, 200, 65, 25, 0},
    {kCommand1, Kind::Button, L"決定", 192, 200, 65, 25, 0},
    {kCommand2, Kind::Button, L"取り消し", 272, 200, 65, 25, 0},
};

const Control* ControlById(int id) {
    for (const Control& c : kControls)
        if (c.id == id) return &c;
    return nullptr;
}

// MulDiv rounds to the nearest pixel: at 144 dpi a height of 17 gives 25.5, so 26.
int Scaled(int pixels, int dpi) { return MulDiv(pixels, dpi, 96); }

// The negative height asks for the size of the characters without the internal leading: 9 points
// are 12 pixels at 96 dpi and 18 at 144. The caller owns the font and must delete it.
HFONT DialogFont(const wchar_t* face, int dpi) {
    return CreateFontW(-MulDiv(9, dpi, 72), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, InstalledFace(face).c_str());
}

}  // namespace

// The window is first made with the unscaled client size as its outer size. Layout corrects that
// afterwards, because the monitor, and so its dpi, is known only once the window exists.
Form2::Form2(RegistryStore& store, HWND owner)
    : m_store(store), m_owner(owner), m_black(CreateSolidBrush(RGB(0, 0, 0))) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.hInstance = instance;
    wc.lpfnWndProc = WindowProc;
    wc.lpszClassName = kClass;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = m_black;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    RegisterClassExW(&wc);
    // A fixed single border with a close box only; placed where the system puts new windows.
    m_window = CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, kClass, kCaption.c_str(),
                               WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT, CW_USEDEFAULT, kClientWidth,
                               kClientHeight, m_owner, nullptr, instance, this);
    if (!m_window) throw Failure("the options dialog cannot be created");
    CreateControls();
    Layout(DpiOf(m_window));
}

Form2::~Form2() {
    // A disabled owner would stay so after this program ends.
    ReleaseOwner();
    m_ended = true;  // the window's end below is no way out of the dialog
    if (m_window) DestroyWindow(m_window);
    // The fonts and the brush go after the window, since the controls and the window's background
    // use them as long as it lives.
    if (m_labelFont) DeleteObject(m_labelFont);
    if (m_controlFont) DeleteObject(m_controlFont);
    if (m_black) DeleteObject(m_black);
}

// Must run before Layout, which finds the controls by id to scale them and to give them their
// fonts. The sizes set here are the unscaled ones of the table.
void Form2::CreateControls() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    for (const Control& c : kControls) {
        const wchar_t* cls = L"STATIC";
        DWORD style = WS_CHILD | WS_VISIBLE;
        DWORD exStyle = 0;
        switch (c.kind) {
            case Kind::Label:
                style |= SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX;
                break;
            case Kind::CenteredLabel:
                style |= SS_CENTER | SS_CENTERIMAGE | SS_NOPREFIX;
                break;
            case Kind::Check:
                cls = L"BUTTON";
                // Not the automatic style: a click changes nothing by itself, and the WM_COMMAND
                // case sets the new state.
                style |= BS_3STATE | WS_TABSTOP;
                break;
            case Kind::Text:
                cls = L"EDIT";
                style |= ES_RIGHT | ES_AUTOHSCROLL | WS_TABSTOP;
                exStyle = WS_EX_CLIENTEDGE;  // a text box's sunken border
                break;
            case Kind::Scroll:
                cls = L"SCROLLBAR";
                style |= SBS_HORZ | WS_TABSTOP;
                break;
            case Kind::Button:
                cls = L"BUTTON";
                style |= BS_PUSHBUTTON | WS_TABSTOP;
                break;
        }
        // For a child window the menu argument carries the control's id, by which GetDlgItem finds
        // it and WM_COMMAND names it.
        CreateWindowExW(exStyle, cls, c.text, style, c.x, c.y, c.w, c.h, m_window,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), instance, nullptr);
    }
    for (int k = 0; k < 3; ++k) {
        const SettingSpec& row = Bar(k);
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
        si.nMin = row.min;
        si.nMax = row.max;
        si.nPage = 0;  // no thumb size: the bar reaches its maximum
        si.nPos = kStart[k];
        SetScrollInfo(GetDlgItem(m_window, kHScroll1 + k), SB_CTL, &si, TRUE);
        // SetScroll compares with this copy, so it must start equal to the position given to the
        // bar.
        m_values[k] = kStart[k];
    }
}

// Runs at creation and at each change of dpi. It scales from the table's 96 dpi numbers, not from
// the present sizes, so that rounding errors do not add up over several changes.
void Form2::Layout(int dpi) {
    HFONT labelFont = DialogFont(L"ＭＳ Ｐゴシック", dpi);
    HFONT controlFont = DialogFont(L"ＭＳ ゴシック", dpi);
    for (const Control& c : kControls) {
        HWND w = GetDlgItem(m_window, c.id);
        MoveWindow(w, Scaled(c.x, dpi), Scaled(c.y, dpi), Scaled(c.w, dpi), Scaled(c.h, dpi), TRUE);
        const bool label = c.kind == Kind::Label || c.kind == Kind::CenteredLabel;
        SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(label ? labelFont : controlFont), TRUE);
        // The number boxes are narrow: " 500" fits only without the font's usual margins.
        if (c.kind == Kind::Text) SendMessageW(w, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(0, 0));
    }
    // Only now does no control use the old fonts any more. On the first run there are none to
    // delete.
    if (m_labelFont) DeleteObject(m_labelFont);
    if (m_controlFont) DeleteObject(m_controlFont);
    m_labelFont = labelFont;
    m_controlFont = controlFont;
    RECT r{0, 0, Scaled(kClientWidth, dpi), Scaled(kClientHeight, dpi)};
    const DWORD style = static_cast<DWORD>(GetWindowLongW(m_window, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongW(m_window, GWL_EXSTYLE));
    using AdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    // Looked up at run time, so that the program also starts where user32 lacks the function. The
    // fallback measures the frame without regard to the dpi passed in.
    auto adjust = reinterpret_cast<AdjustForDpi>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
    if (!adjust || !adjust(&r, style, FALSE, exStyle, static_cast<UINT>(dpi)))
        AdjustWindowRectEx(&r, style, FALSE, exStyle);
    SetWindowPos(m_window, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Fills the controls and hands the refused settings back, so that the caller decides how to report
// them.
std::vector<Form2::Refused> Form2::Load() {
    LoadedSettings loaded = LoadSettings(m_store);
    SetValues(loaded.values);
    // The boxes show the loaded values even when no bar had to move.
    HScroll1_Change();
    return std::move(loaded.refused);
}

std::wstring Form2::RefusedMessage(const std::vector<Refused>& refused) { return Widen(orv::RefusedMessage(refused)); }

// The result follows the order of the settings table, while k counts within one kind of control:
// the row of the second scroll bar has k 1 and takes m_values[1], wherever it stands in the table.
SettingValues Form2::Values() const {
    SettingValues values{};
    for (size_t i = 0; i < values.size(); ++i) {
        const SettingSpec& setting = kSettingsTable[i];
        const int k = static_cast<int>(ControlIndex(setting));
        values[i] = setting.control == SettingControl::CheckBox ? CheckValue(k) : m_values[k];
    }
    return values;
}

void Form2::SetValues(const SettingValues& values) {
    for (size_t i = 0; i < values.size(); ++i) {
        const SettingSpec& setting = kSettingsTable[i];
        const int k = static_cast<int>(ControlIndex(setting));
        if (setting.control == SettingControl::CheckBox)
            SetCheck(k, values[i]);
        else
            SetScroll(k, values[i]);
    }
}

// Every change of a bar after its creation comes through here, so callers may pass a value beyond
// the range and it stops at the end. m_values is set before HScroll1_Change, which reads the
// numbers from it.
void Form2::SetScroll(int k, int value) {
    const SettingSpec& row = Bar(k);
    value = std::clamp(value, row.min, row.max);
    if (value == m_values[k]) return;  // the value it has already: no change
    m_values[k] = value;
    SetScrollPos(GetDlgItem(m_window, kHScroll1 + k), SB_CTL, value, TRUE);
    HScroll1_Change();
}

// 0 clears, 1 ticks, and any other value shows the grey state. CheckValue reads grey as 2, so a 5
// set here would come back as 2.
void Form2::SetCheck(int k, int value) {
    const WPARAM state = value == 0 ? BST_UNCHECKED : value == 1 ? BST_CHECKED : BST_INDETERMINATE;
    SendDlgItemMessageW(m_window, kCheck1 + k, BM_SETCHECK, state, 0);
}

int Form2::CheckValue(int k) const {
    const LRESULT state = SendDlgItemMessageW(m_window, kCheck1 + k, BM_GETCHECK, 0, 0);
    return state == BST_CHECKED ? 1 : state == BST_INDETERMINATE ? 2 : 0;
}

// Rewrites all three boxes from m_values, with a blank in the place of a minus sign: 5 becomes "
// 5", -5 stays "-5". The boxes are display only; Values does not read them, so text typed there
// changes no setting.
void Form2::HScroll1_Change() {
    for (int k = 0; k < 3; ++k) {
        const int v = m_values[k];
        const std::wstring text = (v >= 0 ? L" " : L"") + std::to_wstring(v);
        SetDlgItemTextW(m_window, kText1 + k, text.c_str());
    }
}

// The dialog ends only after SaveSettings has returned without an exception.
void Form2::Command1_Click() {
    try {
        SaveSettings(m_store, Values());
    } catch (const std::exception& e) {
        // The dialog stays open to try again or cancel.
        const std::wstring message = Widen(SaveFailedMessage(e.what()));
        MessageBoxW(m_window, message.c_str(), kCaption.c_str(), MB_OK | MB_ICONWARNING);
        return;
    }
    End();
}

// This and the next handler change the controls alone; cancelling afterwards still leaves the
// stored settings as they were.
void Form2::Command3_Click() { SetValues(DefaultValues()); }

void Form2::Command4_Click() { SetValues(RecommendedValues()); }

// Several ways out can follow one another, such as a cancel and then the window's destruction;
// m_ended lets just the first post a quit message. The window is hidden here and destroyed by the
// destructor.
void Form2::End() {
    if (m_ended) return;
    m_ended = true;
    // The owner first, so that it and not some other window becomes active.
    ReleaseOwner();
    ShowWindow(m_window, SW_HIDE);
    PostQuitMessage(0);
}

// Enables the owner only if Run disabled it, and once; later calls do nothing.
void Form2::ReleaseOwner() {
    if (!m_ownerDisabled) return;
    m_ownerDisabled = false;
    EnableWindow(m_owner, TRUE);
}

// If the dialog has already ended, say because its owner went while the message about refused
// settings was up, the owner is not disabled, and the waiting quit message ends the loop.
void Form2::Run() {
    if (m_owner && !m_ended) {
        EnableWindow(m_owner, FALSE);
        m_ownerDisabled = true;
        SetTimer(m_window, kOwnerWatch, kOwnerWatchMs, nullptr);
    }
    ShowWindow(m_window, SW_SHOW);
    UpdateWindow(m_window);
    MSG msg;
    // GetMessageW returns 0 for the quit message and -1 for an error; the comparison leaves the
    // loop on both.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // The keyboard moves between the controls as in a dialog; Escape cancels.
        if (IsDialogMessageW(m_window, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// A case that deals with its message returns; one that breaks leaves it to DefWindowProcW, as for
// the colours of a button.
LRESULT Form2::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN: {
            HDC dc = reinterpret_cast<HDC>(wParam);
            const Control* c = ControlById(GetDlgCtrlID(reinterpret_cast<HWND>(lParam)));
            if (!c || c->kind == Kind::Button) break;
            SetTextColor(dc, c->colour);
            SetBkColor(dc, RGB(0, 0, 0));
            SetBkMode(dc, c->kind == Kind::Label || c->kind == Kind::CenteredLabel ? TRANSPARENT : OPAQUE);
            // The brush paints the control's background and still belongs to the form, as the
            // system does not delete it.
            return reinterpret_cast<LRESULT>(m_black);
        }
        case WM_HSCROLL: {
            const int k = GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) - kHScroll1;
            if (k < 0 || k > 2) break;
            // The steps below may leave the range, as SetScroll clamps the result.
            int v = m_values[k];
            switch (LOWORD(wParam)) {
                case SB_LINELEFT:
                    v -= Bar(k).smallStep;
                    break;
                case SB_LINERIGHT:
                    v += Bar(k).smallStep;
                    break;
                case SB_PAGELEFT:
                    v -= Bar(k).largeStep;
                    break;
                case SB_PAGERIGHT:
                    v += Bar(k).largeStep;
                    break;
                case SB_LEFT:
                    v = Bar(k).min;
                    break;
                case SB_RIGHT:
                    v = Bar(k).max;
                    break;
                case SB_THUMBTRACK:
                case SB_THUMBPOSITION: {
                    // The message itself carries only 16 bits of the position, so the full one is
                    // asked for. SetScroll must then set it, because a scroll bar control does not
                    // keep a dragged thumb in place by itself.
                    SCROLLINFO si{};
                    si.cbSize = sizeof si;
                    si.fMask = SIF_TRACKPOS;
                    GetScrollInfo(reinterpret_cast<HWND>(lParam), SB_CTL, &si);
                    v = si.nTrackPos;
                    break;
                }
                default:
                    return 0;
            }
            SetScroll(k, v);
            return 0;
        }
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            if (id >= kCheck1 && id <= kCheck1 + 2 && HIWORD(wParam) == BN_CLICKED) {
                // A click only ticks or clears; the greyed third state comes from the store alone.
                SetCheck(id - kCheck1, CheckValue(id - kCheck1) == 1 ? 0 : 1);
                return 0;
            }
            if (id == kCommand1) Command1_Click();
            // IDCANCEL is what IsDialogMessageW sends for Escape.
            if (id == kCommand2 || id == IDCANCEL) End();
            if (id == kCommand3) Command3_Click();
            if (id == kCommand4) Command4_Click();
            return 0;
        }
        case WM_DPICHANGED: {
            // The high word is the new dpi. Layout works out the size itself, so only the position
            // is taken from the suggested rectangle.
            Layout(HIWORD(wParam));
            const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(m_window, nullptr, suggested->left, suggested->top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_CLOSE:
            End();
            return 0;
        case WM_TIMER:
            // The dialog goes with the window that owns it, as the preview
            // with its parent; Windows may have taken the window already.
            if (wParam == kOwnerWatch && !IsWindow(m_owner)) {
                // The handle no longer names a window, so End must not try to enable it.
                m_ownerDisabled = false;
                End();
            }
            return 0;
        case WM_DESTROY:
            // Windows ends an owned window with its owner: so ends the dialog.
            End();
            return 0;
        default:
            break;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

// Ties the window to its object at WM_NCCREATE, which arrives while CreateWindowExW is still
// running. m_window is set here because Handle needs it for messages that come before that call
// returns; messages earlier still find no object and get the default treatment.
LRESULT CALLBACK Form2::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Form2*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->m_window = window;
    }
    auto* self = reinterpret_cast<Form2*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return self ? self->Handle(message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

// A handle of 0, or one that names no window, gives a dialog without an owner. The result is 0
// whether the settings were saved or cancelled; a failure to create the dialog leaves as an
// exception.
int RunOptionsDialog(uintptr_t ownerHandle) {
    HWND owner = reinterpret_cast<HWND>(ownerHandle);
    if (owner && !IsWindow(owner)) owner = nullptr;
    // Declared before the form, so that it is destroyed after it.
    RegistryStore store;
    Form2 form(store, owner);
    const std::vector<Form2::Refused> refused = form.Load();
    if (!refused.empty())
        MessageBoxW(owner, Form2::RefusedMessage(refused).c_str(), kCaption.c_str(), MB_OK | MB_ICONWARNING);
    form.Run();
    return 0;
}

}  // namespace orv
