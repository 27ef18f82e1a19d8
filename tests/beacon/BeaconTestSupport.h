#pragma once
// Small helpers shared by the beacon tests.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "beacon/CospasDecoder.h"
#include "beacon/CospasRaw.h"

namespace mv::test {

// "8E 37 ..." or "8E37..." -> message bytes (byte 15 stays 0).
inline TCospasRaw Msg(std::string_view hex) {
  TCospasRaw m{};
  int n = 0, half = 0;
  for (char c : hex) {
    if (n >= 16) break;
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else
      continue;
    m[n] = static_cast<uint8_t>(m[n] << 4 | d);
    if (++half == 2) {
      half = 0;
      ++n;
    }
  }
  return m;
}

inline std::string Hex(const uint8_t* buf, int count) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string s;
  for (int n = 0; n < count; ++n) {
    s += kDigits[buf[n] >> 4];
    s += kDigits[buf[n] & 15];
  }
  return s;
}

inline std::string Hex(const TCospasRaw& m) { return Hex(m.data(), 15); }

// Rewrites both parity fields so that the message is a valid codeword pair:
// the remainder of the information bits followed by zero parity bits.
inline void Encode(TCospasRaw& m) {
  for (int p = 61; p <= 81; ++p)
    if (CospasBit(m, p)) ToggleCospasBit(m, p);
  for (int p = 108; p <= 119; ++p)
    if (CospasBit(m, p)) ToggleCospasBit(m, p);
  uint8_t b1[11], b2[5];
  CospasDecoder::LoadBch1Buf(m, b1);
  CospasDecoder::COSPAS2_BCH1_Calc(b1, 10);
  const uint32_t p1 = CospasDecoder::Bch1Syndrome(b1);
  for (int t = 0; t < 21; ++t)
    if ((p1 >> (20 - t)) & 1) ToggleCospasBit(m, 61 + t);
  CospasDecoder::LoadBch2Buf(m, b2);
  CospasDecoder::COSPAS2_BCH2_Calc(b2, 4);
  const uint32_t p2 = CospasDecoder::Bch2Syndrome(b2);
  for (int t = 0; t < 12; ++t)
    if ((p2 >> (11 - t)) & 1) ToggleCospasBit(m, 108 + t);
}

// A field of a message to build, in the message's own bit numbers.
struct Bits {
  int first;
  int last;
  uint64_t value;
};

// A valid message (both parity fields computed) with the given fields set
// and every other bit 0.
inline std::string Make(std::initializer_list<Bits> fields) {
  TCospasRaw m{};
  for (const Bits& f : fields)
    for (int bit = f.first; bit <= f.last; ++bit)
      if ((f.value >> (f.last - bit)) & 1) ToggleCospasBit(m, bit - 25);
  Encode(m);
  return Hex(m);
}

// The fields of a line of the beacon list.
inline std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> out(1);
  for (char c : line) {
    if (c == ',')
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

// Six-bit modified-Baudot codes of the characters the tests use.
constexpr uint64_t kB1 = 0b011101, kB2 = 0b011001, kB3 = 0b010000, kB4 = 0b001010, kB5 = 0b000001,
                   kB6 = 0b010101, kSpace = 0b100100, kA = 0b111000, kB = 0b110011, kC = 0b101110,
                   kN = 0b100110, kW = 0b111001, kX = 0b110111, kY = 0b110101;

// Characters as one field, `width` bits each, the first leftmost.
inline uint64_t Chars(std::initializer_list<uint64_t> codes, int width = 6) {
  uint64_t v = 0;
  for (uint64_t c : codes) v = (v << width) | c;
  return v;
}

}  // namespace mv::test
