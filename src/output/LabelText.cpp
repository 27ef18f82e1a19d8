#include "output/LabelText.h"

#include <algorithm>
#include <cstdio>

#include "output/CsvText.h"

namespace mv {
namespace {

constexpr int64_t kBytesPerSecond = 76800;

// Whole microseconds, so that the text does not depend on floating point
// or the locale's decimal separator.
std::string Seconds(int64_t pos, int64_t dataStart) {
  const int64_t bytes = std::max<int64_t>(pos - dataStart, 0);
  const int64_t us = (bytes * 1000000 + kBytesPerSecond / 2) / kBytesPerSecond;
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%06lld", static_cast<long long>(us / 1000000),
                static_cast<long long>(us % 1000000));
  return text;
}

}  // namespace

std::string AudioLabelText(std::span<const AudioLabel> labels, int64_t dataStart) {
  std::string out;
  for (const AudioLabel& l : labels) {
    std::string text = l.Text;
    // A label is one line of three fields: a tab or line break would split
    // it, a NUL or another control character ends or garbles it in an
    // editor, and the blanks a VARIOUS text may end in are no part of it.
    std::replace_if(
        text.begin(), text.end(),
        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == '\x7F'; }, ' ');
    text.erase(text.find_last_not_of(' ') + 1);
    out += Seconds(l.StartPos, dataStart) + '\t' +
           Seconds(std::max(l.EndPos, l.StartPos), dataStart) + '\t' +
           EncodeForCharset(text, Charset::Utf8) + '\n';
  }
  return out;
}

}  // namespace mv
