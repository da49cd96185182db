/*
 * Keeps settings as values under one registry key of the current user. A read does not throw when
 * the registry refuses: it yields the stored text, the default's digits, or a text in parentheses
 * that cannot pass for a number. A write goes value by value through one open handle, and each old
 * value is saved just before it is overwritten, so a failure part way can be rolled back before
 * Failure is thrown. Both directions open and close the key themselves, so no handle is held
 * between calls.
 */
#include "shells/win32/registry_store.h"

#include "shells/win32/windows_api.h"

#include <cstdio>
#include <vector>

#include "base/failure.h"
#include "shells/win32/wide.h"

namespace orv {

namespace {

// Stored text is a few digits; anything far longer is not a setting.
constexpr DWORD kLongestValue = 4096;

// A type without a case of its own is given by number: type 0 becomes "type 0", which ReadSetting
// returns as "(type 0)".
std::string TypeName(DWORD type) {
    switch (type) {
        case REG_DWORD:
            return "REG_DWORD";
        case REG_QWORD:
            return "REG_QWORD";
        case REG_BINARY:
            return "REG_BINARY";
        case REG_MULTI_SZ:
            return "REG_MULTI_SZ";
        default:
            return "type " + std::to_string(type);
    }
}

}  // namespace

std::string RegistryStore::ReadSetting(const std::string& key, int defaultValue) const {
    const std::string fallback = std::to_string(defaultValue);
    HKEY hkey = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, m_subKey.c_str(), 0, KEY_QUERY_VALUE, &hkey) != ERROR_SUCCESS) return fallback;
    const std::wstring name = Widen(key);
    DWORD type = 0, size = 0;
    // Without a buffer this call reports only the type and the size in bytes, so both are checked
    // before anything is allocated.
    LONG r = RegQueryValueExW(hkey, name.c_str(), nullptr, &type, nullptr, &size);
    std::string result = fallback;
    if (r == ERROR_SUCCESS) {
        if (type != REG_SZ && type != REG_EXPAND_SZ) {
            result = TypeName(type);
            result.insert(0, 1, '(');
            result.push_back(')');
        } else if (size > kLongestValue) {
            result = "(too long)";
        } else {
            // The size is in bytes and may be odd: 5 bytes give 5 / 2 + 1 = 3 characters, or 6
            // bytes, so the buffer has room for what is read.
            std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
            DWORD got = size;
            // The value can change between the two queries. One that has grown makes this query
            // fail and leaves the default; one that has changed its type is caught by the second
            // type test.
            r = RegQueryValueExW(hkey, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &got);
            if (r == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ)) {
                // The stored bytes need not end in a terminator; they end at the first one.
                text.resize(got / sizeof(wchar_t));
                if (const size_t end = text.find(L'\0'); end != std::wstring::npos) text.resize(end);
                result = Narrow(text);
            }
        }
    }
    RegCloseKey(hkey);
    return result;
}

namespace {

// A value as it was before a write, to put back if the write fails part way.
struct Saved {
    std::wstring name;
    bool present = false;
    DWORD type = 0;
    std::vector<BYTE> data;
};

// A value that does not exist comes back with present false, which makes RestoreValue delete it
// instead of setting it. The type is kept with the bytes, so a REG_DWORD that was overwritten by
// text returns as a REG_DWORD.
Saved SaveValue(HKEY hkey, const std::wstring& name) {
    Saved saved{name, false, 0, {}};
    DWORD size = 0;
    if (RegQueryValueExW(hkey, name.c_str(), nullptr, &saved.type, nullptr, &size) != ERROR_SUCCESS) return saved;
    saved.data.resize(size);
    saved.present =
        RegQueryValueExW(hkey, name.c_str(), nullptr, &saved.type, saved.data.data(), &size) == ERROR_SUCCESS;
    saved.data.resize(size);
    return saved;
}

void RestoreValue(HKEY hkey, const Saved& saved) {
    if (saved.present)
        RegSetValueExW(hkey, saved.name.c_str(), 0, saved.type, saved.data.data(),
                       static_cast<DWORD>(saved.data.size()));
    else
        RegDeleteValueW(hkey, saved.name.c_str());
}

}  // namespace

void RegistryStore::WriteSettings(const std::vector<std::pair<std::string, std::string>>& keyTexts) {
    HKEY hkey = nullptr;
    // The query right is there for SaveValue, which reads the old values through this same handle.
    LONG r = RegCreateKeyExW(HKEY_CURRENT_USER, m_subKey.c_str(), 0, nullptr, 0, KEY_SET_VALUE | KEY_QUERY_VALUE,
                             nullptr, &hkey, nullptr);
    if (r != ERROR_SUCCESS)
        throw Failure("the registry key HKEY_CURRENT_USER\\" + Narrow(m_subKey) +
                      " cannot be opened for writing (error " + std::to_string(r) + ")");
    std::vector<Saved> before;
    for (const auto& [key, text] : keyTexts) {
        const std::wstring name = Widen(key), value = Widen(text);
        before.push_back(SaveValue(hkey, name));
        // The size is in bytes and includes the terminator: "12" takes (2 + 1) * 2 = 6.
        r = RegSetValueExW(hkey, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        if (r != ERROR_SUCCESS) {
            // Newest first, so that a key listed twice ends up with its oldest saved value.
            for (auto it = before.rbegin(); it != before.rend(); ++it) RestoreValue(hkey, *it);
            RegCloseKey(hkey);
            throw Failure("the value " + key + " cannot be written to HKEY_CURRENT_USER\\" + Narrow(m_subKey) +
                          " (error " + std::to_string(r) + "); the settings are as they were");
        }
    }
    // The registry writes the values out by itself; closing cannot lose them.
    RegCloseKey(hkey);
}

}  // namespace orv
