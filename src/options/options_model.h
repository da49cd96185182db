#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/settings_table.h"
#include "show/settings_store.h"

namespace orv {

// What the options dialog `Form2` does with the settings, whatever draws it:
// the load step, the settings it refuses and the messages it shows, and the
// values its buttons set and save. The Qt and the Win32 dialogs both call it;
// they only put the values into their controls and read them back.

// One value per setting, in the order of kSettingsTable.
using SettingValues = std::array<int, std::size(kSettingsTable)>;

// A stored setting that is not a number, or that its control refuses; the
// control shows its default instead.
struct RefusedSetting {
    std::string key;
    std::string text;
};

struct LoadedSettings {
    SettingValues values{};
    std::vector<RefusedSetting> refused;
};

// The load step: every setting read from the store; a text that is not a
// 16-bit number, or one outside its control's range, gives the default and
// is named among the refused. Nothing is written.
LoadedSettings LoadSettings(const SettingsSource& store);

// What the defaults button (`Command3`) and the recommended button
// (`Command4`) set.
SettingValues DefaultValues();
SettingValues RecommendedValues();

// The OK button's save (`Command1`): all six as decimal text in one write;
// raises what the store raises, which leaves the store as it was.
void SaveSettings(SettingsStore& store, const SettingValues& values);

// A setting's control among the controls of its kind: the scroll bars and
// the check boxes each count in the order of the settings table.
size_t ControlIndex(const SettingSpec& setting);
// The setting of the index-th control of a kind.
const SettingSpec& ControlSetting(SettingControl control, size_t index);

// The dialog's caption, and its messages in UTF-8.
inline constexpr std::string_view kOptionsCaption = "Orvandel Ver1.0 Option";
// Names each refused setting with its stored text.
std::string RefusedMessage(const std::vector<RefusedSetting>& refused);
// A save that failed: the store's reason (none: not the store's fault) and
// that nothing was changed.
std::string SaveFailedMessage(std::string_view reason = {});
// A stored text as a message shows it: on one line, every character that is
// not printable (or not UTF-8) replaced, and at most 40 characters.
std::string ShownText(std::string_view stored);

}  // namespace orv
