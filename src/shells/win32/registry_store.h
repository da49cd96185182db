#pragma once

#include <string>
#include <utility>
#include <vector>

#include "show/settings_store.h"

namespace orv {

// The settings store seam on Win32, in the registry: application "Orvandel",
// section "Option" as the key HKEY_CURRENT_USER\Software\Orvandel\Option, one
// REG_SZ value per setting key, holding the stored text.
class RegistryStore : public SettingsStore {
public:
    // The key under HKEY_CURRENT_USER; tests use a key of their own.
    explicit RegistryStore(std::wstring subKey = L"Software\\Orvandel\\Option") : m_subKey(std::move(subKey)) {}

    // The stored text, or the default's decimal text when the key or the value
    // is absent or cannot be read. A value that is not text (REG_DWORD, say)
    // reads as a text that is no number, so that it is treated as an unusable
    // value: the show takes the default, the dialog names it.
    std::string ReadSetting(const std::string& key, int defaultValue) const override;
    // Writes each key as REG_SZ in order, making the key as needed. When a
    // value cannot be written, the values written before it get back what
    // they held (or go, if they were not there), and Failure names the value.
    void WriteSettings(const std::vector<std::pair<std::string, std::string>>& keyTexts) override;

    const std::wstring& SubKey() const { return m_subKey; }

private:
    std::wstring m_subKey;
};

}  // namespace orv
