#pragma once
// The two BCH codes that protect a first-generation beacon message.
//
// BCH-1 (82,61) covers message buffer bits 0 to 81 and corrects up to three
// bit errors; BCH-2 (38,26) covers bits 82 to 119 (long messages only) and
// corrects up to two. Within a codeword the lowest buffer bit is the
// highest-degree coefficient, so a single error at buffer bit 81 - j
// (resp. 119 - j) has the syndrome x^j mod g, which the tables hold.
#include <array>
#include <cstddef>
#include <cstdint>

namespace mv {

// Generators, highest degree first, leading 1 included.
inline constexpr uint32_t kBch1Generator = 0x26D9E3;  // degree 21
inline constexpr uint32_t kBch2Generator = 0x1539;    // degree 12
inline constexpr int kBch1Degree = 21;
inline constexpr int kBch2Degree = 12;
inline constexpr int kBch1Length = 82;  // buffer bits 0..81
inline constexpr int kBch2Length = 38;  // buffer bits 82..119
inline constexpr int kBch2FirstBit = 82;
inline constexpr int kBch2LastBit = 119;

namespace detail {
// Entry j = x^j mod g, bit n of an entry being the coefficient of x^n.
template <typename T, size_t N>
constexpr std::array<T, N> PowersOfXModulo(uint32_t generator, int degree) {
  std::array<T, N> table{};
  uint32_t r = 1;
  for (size_t j = 0; j < N; ++j) {
    table[j] = static_cast<T>(r);
    r <<= 1;
    if (r & (1u << degree)) r ^= generator;
  }
  return table;
}
}  // namespace detail

inline constexpr std::array<uint32_t, kBch1Length> BCH1SyndromeTable =
    detail::PowersOfXModulo<uint32_t, kBch1Length>(kBch1Generator, kBch1Degree);
inline constexpr std::array<uint16_t, kBch2Length> BCH2SyndromeTable =
    detail::PowersOfXModulo<uint16_t, kBch2Length>(kBch2Generator, kBch2Degree);

static_assert(BCH1SyndromeTable[21] == 0x6D9E3 && BCH1SyndromeTable[60] == 0x15B266 &&
              BCH1SyndromeTable[81] == 0xFE28C);
static_assert(BCH2SyndromeTable[12] == 0x539 && BCH2SyndromeTable[37] == 0xE27);

}  // namespace mv
