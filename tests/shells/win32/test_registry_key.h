/*
 * Sets, reads and counts registry values directly through the Windows API, so that tests can check
 * the store without relying on its own code. The process id in the path keeps test programs
 * running side by side apart. The key itself appears with the first Set.
 */
#pragma once

#include <string>

#include "shells/win32/windows_api.h"

namespace orv {

// A registry key of the test's own under HKEY_CURRENT_USER, gone at the end.
struct TestRegistryKey {
    // Clears what an ended process with the same id may have left, and does not create the key, so
    // tests start with it absent.
    TestRegistryKey() : path(L"Software\\OrvandelTest\\" + std::to_wstring(GetCurrentProcessId())) {
        RegDeleteTreeW(HKEY_CURRENT_USER, path.c_str());
    }
    ~TestRegistryKey() { RegDeleteTreeW(HKEY_CURRENT_USER, path.c_str()); }

    void SetText(const wchar_t* name, const std::wstring& text) const {
        // The size is in bytes and includes the terminator: "35" gives (2 + 1) * 2 = 6.
        Set(name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }
    // Type and size are passed on as given, which lets tests store damaged values.
    void Set(const wchar_t* name, DWORD type, const void* data, DWORD size) const {
        HKEY key = nullptr;
        RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
        RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
        RegCloseKey(key);
    }
    // The value's type and text, or type 0 when there is none.
    std::pair<DWORD, std::wstring> Get(const wchar_t* name) const {
        wchar_t buffer[256] = {};
        // One character of the zeroed buffer is held back, so the text is terminated whatever was
        // stored.
        DWORD size = sizeof buffer - sizeof(wchar_t), type = 0;
        if (RegGetValueW(HKEY_CURRENT_USER, path.c_str(), name, RRF_RT_ANY, &type, buffer, &size) != ERROR_SUCCESS)
            return {0, L""};
        return {type, buffer};
    }
    int ValueCount() const {
        HKEY key = nullptr;
        // A key that does not exist counts as having no values.
        if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return 0;
        DWORD values = 0;
        RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                         nullptr);
        RegCloseKey(key);
        return static_cast<int>(values);
    }

    std::wstring path;
};

}  // namespace orv
