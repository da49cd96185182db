#pragma once

#include <map>
#include <string>

#include "display/display_objects.h"
#include "show/main_loop.h"
#include "show/show_state.h"
#include "show/virtual_host.h"

namespace orv::test {

// A settings store in memory: absent keys give their defaults.
class MapSettings : public SettingsSource {
public:
    std::map<std::string, std::string> values;
    std::string ReadSetting(const std::string& key, int defaultValue) const override {
        const auto it = values.find(key);
        return it == values.end() ? std::to_string(defaultValue) : it->second;
    }
};

// One show on a virtual clock with a small screen, display objects made as the
// show window's load makes them.
struct ShowFixture {
    explicit ShowFixture(int width = 64, int height = 48) : host(width, height), show(host, settings) {}

    void SetUp() {
        Surface picture1(256, 256);
        SetUpDisplay(show.display, host, picture1);
    }
    void SetUpAndStart() {
        SetUp();
        StartUp(show);
    }

    MapSettings settings;
    VirtualHost host;
    ShowState show;
};

}  // namespace orv::test
