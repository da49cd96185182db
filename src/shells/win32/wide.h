#pragma once

#include <string>
#include <string_view>

namespace orv {

// UTF-8, as the core keeps its text, to and from UTF-16, as Windows wants it.
std::wstring Widen(std::string_view text);
std::string Narrow(std::wstring_view text);

}  // namespace orv
