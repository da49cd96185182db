#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "show/settings_store.h"

namespace orv {

// A settings store in memory: the headless runner's --setting pairs, and the
// stored settings of tests and benchmarks. A key set twice keeps the later
// text; a key never set reads as its default.
class MemorySettings : public SettingsStore {
public:
    MemorySettings() = default;
    explicit MemorySettings(const std::vector<std::pair<std::string, std::string>>& keyTexts) {
        WriteSettings(keyTexts);
    }

    std::string ReadSetting(const std::string& key, int defaultValue) const override {
        const auto it = values.find(key);
        return it != values.end() ? it->second : std::to_string(defaultValue);
    }
    void WriteSettings(const std::vector<std::pair<std::string, std::string>>& keyTexts) override {
        for (const auto& [key, text] : keyTexts) values[key] = text;
    }

    std::map<std::string, std::string> values;
};

}  // namespace orv
