#pragma once

#include <span>
#include <string>

#include "base/settings_table.h"

namespace orv {

// The settings file of XScreenSaver's (and Xfce's) settings program for the
// hosted saver, /usr/share/xscreensaver/config/orvandel.xml: a slider for
// each scroll bar and a check box for each check box of the options dialog,
// with the dialog's ranges and defaults, the English labels with the dialog's
// Japanese ones beside them, giving the options that
// `orvandel --root` takes, and a check box for --fps.
//
// A scroll bar's label, Japanese and English, reads "what（low⇔high）", as the
// dialog's do: the slider shows "what" above it and the two ends beside it. A
// label without that form, or no English label, throws std::invalid_argument.
std::string SaverConfigXml(std::span<const SettingSpec> settings);

}  // namespace orv
