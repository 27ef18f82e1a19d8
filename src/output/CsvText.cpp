#include "output/CsvText.h"

#include <cstdint>
#include <cstring>

#include <algorithm>
#include <thread>
#include <utility>

namespace mv {

namespace {

// Below this many rows a second thread costs more than it saves.
constexpr int kRowsForTwoThreads = 4000;

void AppendLines(const TableRows& rows, int from, int to, std::string& text) {
  for (int row = from; row < to; ++row) {
    rows.AppendJoinedRow(row, text);
    text += "\r\n";
  }
}

}  // namespace

std::string CsvLines(const TableRows& rows) {
  std::string text;
  for (int c = 0; c < rows.ColumnCount(); ++c) {
    if (c) text += ',';
    text += rows.Title(c);
  }
  text += "\r\n";
  // Each line is about as long as the titles' line: room for all of them
  // at once, not a copy of the whole text at every doubling.
  const int count = rows.RowCount();
  const size_t lineBytes = text.size();
  text.reserve(lineBytes * (size_t(count) + 1));
  if (count < kRowsForTwoThreads || std::thread::hardware_concurrency() < 2) {
    AppendLines(rows, 0, count, text);
    return text;
  }
  // Tens of thousands of lines (a recording's records): the second half
  // is made on a second processor meanwhile.
  const int half = count / 2;
  std::string later;
  later.reserve(lineBytes * size_t(count - half + 1));
  std::thread thread([&] { AppendLines(rows, half, count, later); });
  AppendLines(rows, 0, half, text);
  thread.join();
  text += later;
  return text;
}

std::string EncodeForCharset(std::string&& latin1Text, Charset cs) {
  if (cs == Charset::Latin1) return std::move(latin1Text);
  const char* const text = latin1Text.data();
  const size_t size = latin1Text.size();
  size_t at = 0;
  for (; at + 8 <= size; at += 8) {
    uint64_t word;
    std::memcpy(&word, text + at, 8);
    if (word & 0x8080808080808080u) break;
  }
  while (at < size && static_cast<unsigned char>(text[at]) < 0x80) ++at;
  if (at == size) return std::move(latin1Text);
  return EncodeForCharset(std::string_view(latin1Text), cs);
}

std::string EncodeForCharset(std::string_view latin1Text, Charset cs) {
  if (cs == Charset::Latin1) return std::string(latin1Text);
  // Lists are ASCII but for a rare name: runs of ASCII are found eight
  // bytes at a time and copied whole.
  const char* const text = latin1Text.data();
  const size_t size = latin1Text.size();
  std::string out;
  out.reserve(size);
  size_t at = 0;
  while (at < size) {
    size_t run = at;
    for (; run + 8 <= size; run += 8) {
      uint64_t word;
      std::memcpy(&word, text + run, 8);
      if (word & 0x8080808080808080u) break;
    }
    while (run < size && static_cast<unsigned char>(text[run]) < 0x80) ++run;
    out.append(text + at, run - at);
    if (run == size) break;
    const auto c = static_cast<unsigned char>(text[run]);
    if (cs == Charset::Utf8) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += '?';
    }
    at = run + 1;
  }
  return out;
}

}  // namespace mv
