#pragma once
// The Windows side of the program's text: paths and arguments are UTF-8
// std::string inside the program and UTF-16 at the system's calls. Built
// for Windows only (WideTextWin.cpp).
#include <string>
#include <string_view>

namespace mv {

// Invalid UTF-8 becomes U+FFFD, as MultiByteToWideChar does.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

// The system's text for an error code (a DWORD), in UTF-8, without the
// final full stop and line break, e.g. "The system cannot find the file
// specified".
std::string SystemErrorText(unsigned long code);

}  // namespace mv
