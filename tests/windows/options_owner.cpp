// Stands in for the Screen Saver settings' "Settings..." button: a window of
// its own, the saver started with "/c:HWND" (or "/c HWND") for it. Checks that
// the options dialog is owned by that window and modal to it (the window is
// disabled while the dialog is open), that the window is enabled again when
// the dialog ends and the saver ends with status 0; and that closing the
// window while the dialog is open ends the saver too.
//   options_owner.exe PATH\orvandel.scr
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

LRESULT CALLBACK OwnerProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcW(w, m, wp, lp); }

// Handles this thread's messages (the dialog's process sends some to its
// owner) until the process ends or ms milliseconds pass; true when it ended.
bool PumpUntilEnd(HANDLE process, DWORD ms) {
    const DWORD end = GetTickCount() + ms;
    for (DWORD now = GetTickCount(); static_cast<int>(end - now) > 0; now = GetTickCount()) {
        if (MsgWaitForMultipleObjects(1, &process, FALSE, end - now, QS_ALLINPUT) == WAIT_OBJECT_0) return true;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
}

// The saver's visible options dialog, waiting up to ten seconds for it.
HWND WaitForDialog(HANDLE process) {
    for (int i = 0; i < 100; ++i) {
        HWND dialog = FindWindowW(L"OrvandelForm2", nullptr);
        if (dialog && IsWindowVisible(dialog)) return dialog;
        if (PumpUntilEnd(process, 100)) return nullptr;
    }
    return nullptr;
}

int Fail(const char* what) {
    std::printf("FAIL: %s\n", what);
    return 1;
}

// A failure while the saver runs: it is ended, so that no copy stays behind.
int Fail(const char* what, HANDLE process) {
    TerminateProcess(process, 9);
    return Fail(what);
}

HWND MakeOwner() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"OrvandelTestSettingsWindow";
    RegisterClassW(&wc);
    return CreateWindowExW(0, wc.lpszClassName, L"Screen Saver Settings", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                           400, 300, nullptr, nullptr, wc.hInstance, nullptr);
}

PROCESS_INFORMATION Start(const std::wstring& scr, const std::wstring& arguments) {
    std::wstring command = L"\"" + scr + L"\" " + arguments;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) pi = {};
    return pi;
}

// The dialog for the window, ended by its cancel, then by the window's end.
int Check(const std::wstring& scr, const wchar_t* form) {
    HWND owner = MakeOwner();
    if (!owner) return Fail("no owner window");
    const std::wstring handle = std::to_wstring(reinterpret_cast<uintptr_t>(owner));
    std::wstring arguments = form;
    arguments += handle;
    std::printf("-- %ls\n", arguments.c_str());

    PROCESS_INFORMATION pi = Start(scr, arguments);
    if (!pi.hProcess) return Fail("the saver cannot be started");
    HWND dialog = WaitForDialog(pi.hProcess);
    if (!dialog) return Fail("no options dialog", pi.hProcess);
    if (GetWindow(dialog, GW_OWNER) != owner) return Fail("the dialog is not owned by the window", pi.hProcess);
    if (IsWindowEnabled(owner)) return Fail("the window is not disabled while the dialog is open", pi.hProcess);
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(502, BN_CLICKED), 0);  // 取り消し
    if (!PumpUntilEnd(pi.hProcess, 5000)) return Fail("cancel did not end the dialog", pi.hProcess);
    DWORD status = 99;
    GetExitCodeProcess(pi.hProcess, &status);
    if (status != 0) return Fail("the dialog ended with a failure");
    if (!IsWindowEnabled(owner)) return Fail("the window stays disabled after the dialog");
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);

    pi = Start(scr, arguments);
    if (!pi.hProcess) return Fail("the saver cannot be started again");
    if (!WaitForDialog(pi.hProcess)) return Fail("no options dialog the second time", pi.hProcess);
    DestroyWindow(owner);
    if (!PumpUntilEnd(pi.hProcess, 5000))
        return Fail("the saver did not end with the window that owns its dialog", pi.hProcess);
    GetExitCodeProcess(pi.hProcess, &status);
    if (status != 0) return Fail("the dialog ended with a failure when its owner went");
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return Fail("usage: options_owner.exe PATH\\orvandel.scr");
    for (const wchar_t* form : {L"/c:", L"/C "})
        if (Check(argv[1], form) != 0) return 1;
    std::printf("PASS\n");
    return 0;
}
