/*
 * Conversions between the core's Latin-1 texts and the windows' UTF-16, path splitting on either
 * slash, and font helpers that pick the first installed face and measure text with a screen device
 * context.
 */
#include "app/win32/WinText.h"

namespace mv::win {

std::wstring WideFromLatin1(std::string_view text) {
  std::wstring out(text.size(), L'\0');
  // Latin-1 bytes are the first 256 Unicode code points, so each byte becomes the same-valued wide
  // character; the unsigned cast keeps 0xE9 from sign-extending.
  for (size_t i = 0; i < text.size(); ++i) out[i] = static_cast<unsigned char>(text[i]);
  return out;
}

std::string Latin1FromWide(std::wstring_view text, bool& unmatchable) {
  unmatchable = false;
  std::string out(text.size(), '\0');
  for (size_t i = 0; i < text.size(); ++i) {
    unmatchable |= text[i] > 0xFF;
    // Only the low byte is kept: U+00E9 becomes 0xE9, while U+3042 becomes 0x42 and sets
    // unmatchable.
    out[i] = static_cast<char>(text[i] & 0xFF);
  }
  return out;
}

std::wstring WindowText(HWND window) {
  const int n = GetWindowTextLengthW(window);
  // One extra character for the terminating null GetWindowTextW writes, cut off again below.
  std::wstring text(static_cast<size_t>(n) + 1, L'\0');
  GetWindowTextW(window, text.data(), n + 1);
  text.resize(static_cast<size_t>(n));
  return text;
}

std::wstring FolderOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::wstring NameOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

namespace {

int CALLBACK FoundFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  // Returning zero stops the enumeration at the first matching font.
  return 0;
}

bool HasFace(const wchar_t* face) {
  HDC dc = GetDC(nullptr);
  LOGFONTW lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(lf.lfFaceName, face, LF_FACESIZE);
  bool found = false;
  EnumFontFamiliesExW(dc, &lf, FoundFace, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, dc);
  return found;
}

}  // namespace

HFONT MakeFont(std::initializer_list<const wchar_t*> faces, int pixelHeight, int dpi) {
  LOGFONTW lf{};
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  // Starting from the message font means a list with no installed face still gives the system's
  // face and settings.
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
    lf = metrics.lfMessageFont;
  for (const wchar_t* face : faces) {
    if (!HasFace(face)) continue;
    lstrcpynW(lf.lfFaceName, face, LF_FACESIZE);
    lf.lfCharSet = DEFAULT_CHARSET;
    break;
  }
  // A negative height asks for that character height in pixels; 12 px at 144 dpi gives -18.
  lf.lfHeight = -Scaled(pixelHeight, dpi);
  lf.lfWidth = 0;
  lf.lfWeight = FW_NORMAL;
  lf.lfQuality = CLEARTYPE_QUALITY;
  return CreateFontIndirectW(&lf);
}

SIZE TextSize(HFONT font, const std::wstring& text) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  if (text.empty()) {
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    size.cy = tm.tmHeight;
  }
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return size;
}

}  // namespace mv::win
