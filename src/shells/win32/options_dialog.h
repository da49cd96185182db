#pragma once

#include "shells/win32/windows_api.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "options/options_model.h"

namespace orv {

class RegistryStore;

// Control identifiers of the options dialog, by the names of the window
// definition; the end-to-end tests find the controls by them.
enum : int {
    kLabel1 = 100,    // + index 0..7; there is no Label1(5)
    kCheck1 = 200,    // + 0..2
    kText1 = 300,     // + 0..2
    kHScroll1 = 400,  // + 0..2
    kCommand1 = 501,  // OK
    kCommand2 = 502,  // cancel
    kCommand3 = 503,  // defaults
    kCommand4 = 504,  // recommended
};

// The options dialog in the system's own controls: the six settings as three
// check boxes and three scroll bars, each bar mirrored by a number box, and
// the buttons OK, cancel, defaults and recommended, placed as designed at 96
// dots per inch and scaled to the monitor's. OK writes all six and ends the
// dialog; every other way out ends it without writing. What it does with the
// settings is the options model's; it holds the system's controls. Given an
// owner (the Screen Saver settings' window, from "/c:HWND"), it is owned by
// that window and modal to it: the owner is disabled while the dialog runs.
class Form2 {
public:
    using Refused = RefusedSetting;

    // owner: a window of another program, or null for none.
    explicit Form2(RegistryStore& store, HWND owner = nullptr);
    ~Form2();
    Form2(const Form2&) = delete;
    Form2& operator=(const Form2&) = delete;

    // The six settings into the controls, in their order. Nothing is written.
    std::vector<Refused> Load();
    static std::wstring RefusedMessage(const std::vector<Refused>& refused);

    // Shows the dialog and runs it until it ends.
    void Run();

    HWND Window() const { return m_window; }
    int ScrollValue(int k) const { return m_values[k]; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void CreateControls();
    void Layout(int dpi);
    SettingValues Values() const;
    void SetValues(const SettingValues& values);
    void SetScroll(int k, int value);
    void SetCheck(int k, int value);
    int CheckValue(int k) const;
    void HScroll1_Change();
    void Command1_Click();
    void Command3_Click();
    void Command4_Click();
    void End();
    void ReleaseOwner();

    RegistryStore& m_store;
    HWND m_owner;
    bool m_ownerDisabled = false;
    HWND m_window = nullptr;
    HFONT m_labelFont = nullptr, m_controlFont = nullptr;
    HBRUSH m_black = nullptr;
    std::array<int, 3> m_values{};
    bool m_ended = false;
};

// Runs the options dialog until it ends; returns the program's exit status.
// owner: the handle after "/c", or 0; a handle of no window means no owner.
int RunOptionsDialog(uintptr_t owner);

}  // namespace orv
