#pragma once
// Text services the program needs: printf-style integer patterns,
// upper-case hexadecimal, and text-to-integer with a default value.
// Texts are byte strings (one byte per character, values 0..255).
#include <cstdint>
#include <string>
#include <string_view>

namespace mv {

// printf-style formatting into a std::string ("%7.7d", "%4.4d.%5.5d", ...).
std::string Fmt(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

// Writes what "%N.Nlld" writes (a minus sign for a negative value, then at
// least `digits` digits) at `out` and gives the end. The grids format
// thousands of numbers per refresh; printf would be most of that work.
char* PutPadded(char* out, long long value, int digits);

// Upper-case hexadecimal with at least `digits` digits, zero-padded.
std::string IntToHex(uint64_t value, int digits);

// The text up to (not including) its first zero byte: a zero byte ends a
// number field the receiver left partly empty.
std::string_view UpToZero(std::string_view text);

// Decimal: optional leading blanks, optional sign, then at least one digit
// and nothing else; the value must fit a signed 32-bit integer. Anything
// else yields `def`. A zero byte ends the text.
int32_t StrToIntDef(std::string_view text, int32_t def);

// Hexadecimal as written after a "$": at least one digit 0-9/a-f/A-F and
// nothing else, at most 32 bits (FFFFFFFF reads as all bits set, i.e. -1).
// Anything else yields `def`. A zero byte ends the text.
int32_t HexToIntDef(std::string_view digits, int32_t def);

// Position of `needle` in `text` counted from 1, or 0 when absent
// (case-sensitive; an empty needle is found at 1).
inline size_t Pos(std::string_view needle, std::string_view text) {
  const size_t p = text.find(needle);
  return p == std::string_view::npos ? 0 : p + 1;
}

// The Latin-1 text (the records' and grids' texts) as UTF-8, for the
// message boxes and windows, which speak UTF-8.
std::string Utf8FromLatin1(std::string_view text);

inline bool Contains(std::string_view text, std::string_view needle) {
  return text.find(needle) != std::string_view::npos;
}

}  // namespace mv
