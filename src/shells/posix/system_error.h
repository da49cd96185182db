#pragma once

#include <string>

#include <QString>

namespace orv {

// What the system says about an error number, in the two languages the
// program speaks: English for lines on stderr, Japanese for the dialog's
// messages. The Japanese texts are the C library's own translations.
std::string SystemErrorEnglish(int error);
QString SystemErrorJapanese(int error);

}  // namespace orv
