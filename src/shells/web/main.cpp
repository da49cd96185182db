// The page's way into the show: plain C functions its script calls.
#include <emscripten.h>

#include <cstdint>
#include <memory>
#include <string>

#include "base/setting_text.h"
#include "base/settings_table.h"
#include "options/options_model.h"
#include "show/host.h"
#include "show/memory_settings.h"
#include "show/show_seed.h"
#include "web/web_show.h"

namespace {

orv::MemorySettings g_settings;
std::unique_ptr<orv::WebShow> g_show;
std::string g_text;

// text as a JSON string.
std::string Json(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            static const char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += c;
        }
    }
    return out + '"';
}

}  // namespace

extern "C" {

// The settings the next orv_start or orv_form_settings reads: none, then a
// text per key given; keys not given read as defaults.
EMSCRIPTEN_KEEPALIVE void orv_clear_settings() { g_settings.values.clear(); }
EMSCRIPTEN_KEEPALIVE void orv_set_setting(const char* key, const char* text) {
    g_settings.WriteSettings({{key, text}});
}

// The options dialog's load step on the settings given, as JSON: the six
// values its controls show, the dialog's message naming the refused ones (or
// ""), and the default and recommended values its buttons set.
EMSCRIPTEN_KEEPALIVE const char* orv_form_settings() {
    const orv::LoadedSettings loaded = orv::LoadSettings(g_settings);
    const auto list = [](const orv::SettingValues& values) {
        std::string out = "[";
        for (const int v : values) out += (out.size() > 1 ? "," : "") + std::to_string(v);
        return out + "]";
    };
    g_text = "{\"values\":" + list(loaded.values) + ",\"defaults\":" + list(orv::DefaultValues()) +
             ",\"recommended\":" + list(orv::RecommendedValues()) +
             ",\"message\":" + Json(loaded.refused.empty() ? std::string() : orv::RefusedMessage(loaded.refused)) + "}";
    return g_text.c_str();
}

// The whole number the show makes of a stored text by the settings file's
// rule (rounded to nearest, ties to even, into 16 bits), or INT32_MIN for a
// text it cannot use, which then reads as the default.
EMSCRIPTEN_KEEPALIVE int orv_setting_integer(const char* text) {
    const auto v = orv::SettingInteger16(text);
    return v ? *v : INT32_MIN;
}

// The settings table as JSON, for the page's form.
EMSCRIPTEN_KEEPALIVE const char* orv_settings_table() {
    g_text = "[";
    for (const orv::SettingSpec& s : orv::kSettingsTable) {
        if (g_text.size() > 1) g_text += ',';
        g_text += "{\"key\":\"" + std::string(s.key) + "\",\"name\":\"" + std::string(s.name) + "\",\"label\":\"" +
                  std::string(s.label) + "\",\"default\":" + std::to_string(s.defaultValue) +
                  ",\"min\":" + std::to_string(s.min) + ",\"max\":" + std::to_string(s.max) +
                  ",\"recommended\":" + std::to_string(s.recommended) + ",\"small\":" + std::to_string(s.smallStep) +
                  ",\"large\":" + std::to_string(s.largeStep) +
                  ",\"check\":" + (s.control == orv::SettingControl::CheckBox ? "true" : "false") + "}";
    }
    g_text += "]";
    return g_text.c_str();
}

// The pause the desktop shells end every frame with.
EMSCRIPTEN_KEEPALIVE int orv_pause_ms() { return orv::kFramePauseMs; }

// Starts the show at width x height device pixels with the address's seed,
// or without one (hasSeed 0) by the seed rule of every shell; frameMs 0 runs
// on the page's clock, more on a virtual one. 1 when it runs.
EMSCRIPTEN_KEEPALIVE int orv_start(int width, int height, int hasSeed, unsigned seed, int frameMs) {
    g_show = std::make_unique<orv::WebShow>(width, height, frameMs, g_settings);
    return g_show->Start(hasSeed ? seed : orv::ShowSeed());
}

// One frame; 0 once the show has ended.
EMSCRIPTEN_KEEPALIVE int orv_frame() { return g_show && g_show->Frame(); }

EMSCRIPTEN_KEEPALIVE void orv_resize(int width, int height) {
    if (g_show) g_show->Resize(width, height);
}

EMSCRIPTEN_KEEPALIVE void orv_resumed() {
    if (g_show) g_show->Resumed();
}

// The show's frame parts so far, in milliseconds (WebShow::PartsMs), for measuring.
EMSCRIPTEN_KEEPALIVE const double* orv_parts_ms() {
    static const double none[5] = {};
    return g_show ? g_show->PartsMs() : none;
}

// Why the show did not start or stopped.
EMSCRIPTEN_KEEPALIVE const char* orv_message() {
    g_text = g_show ? g_show->Message() : std::string();
    return g_text.c_str();
}

}  // extern "C"
