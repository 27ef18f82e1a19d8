#pragma once
// Text between the core and the windows: the core's grid texts are Latin-1
// bytes, its paths UTF-8; the windows speak UTF-16.
#include <windows.h>

#include <initializer_list>
#include <string>
#include <string_view>

namespace mv::win {

std::wstring WideFromLatin1(std::string_view text);
// A typed filter text as the log texts hold theirs; a character beyond
// Latin-1 can be in no log, so `unmatchable` marks such a text.
std::string Latin1FromWide(std::wstring_view text, bool& unmatchable);
// The window's text (a control's caption or an edit's content).
std::wstring WindowText(HWND window);
// The folder part of a path, without its last separator; empty for a bare
// name.
std::wstring FolderOf(const std::wstring& path);
// The name part of a path.
std::wstring NameOf(const std::wstring& path);
// Pixels at 96 dots per inch, at `dpi`.
inline int Scaled(int px, int dpi) { return MulDiv(px, dpi, 96); }
// A font `pixelHeight` pixels high (at 96 dpi) in the first of `faces`
// that the system has, else the system's message font: a face the system
// lacks would be replaced by one without the Japanese glyphs file names
// may need.
HFONT MakeFont(std::initializer_list<const wchar_t*> faces, int pixelHeight, int dpi);
// Width and height of `text` in `font`.
SIZE TextSize(HFONT font, const std::wstring& text);

}  // namespace mv::win
