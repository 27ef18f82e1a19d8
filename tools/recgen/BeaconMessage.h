#pragma once
// Distress-beacon messages as the receiver passes them on: 30 hexadecimal
// digits, digit pair n being byte n of the 15-byte message, bit 0 the most
// significant bit of byte 0. Bits 0-81 form the first BCH codeword
// (61 data bits, 21 parity bits), bits 82-119 the second (26 + 12).
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace mv {

// Valid long messages of country 227 with both codewords intact: no
// position, two northern/eastern and one southern/western position, a
// coarse position without offsets, a national location protocol (no
// position), other identification bits, a position across the equator,
// the largest field values.
inline constexpr std::array<std::string_view, 8> kValidBeaconMessages = {
    "8E37465E7E7FDFFABD83B783E0F66C", "8E37465E7E235176BE20B7A9452BD6",
    "8E37465E7EA1E8D842493750EF0D36", "8E37465E7E235176BE20B783E0F66C",
    "8E38465E7E235175F5B8B7A9452BD6", "8E37029E7E235171D265F7A9452BD6",
    "8E37465E7E000006F5C2F72820186D", "8E37465E7EFFFFFF85D2B7FFFFF861"};

constexpr int kBeaconBits = 120;
constexpr int kBeaconBch1Bits = 82;  // bits 0..81

// Toggles the given message bits (0..119); other characters are kept as
// written, flipped digits come out upper-case.
std::string FlipBeaconBits(std::string_view hex30, std::initializer_list<int> bits);
std::string FlipBeaconBit(std::string_view hex30, int bit);

// Remainders of the two codewords; 0 for an intact codeword. A pair of
// characters that is not a hexadecimal number counts as byte 0.
uint32_t BeaconBch1Syndrome(std::string_view hex30);
uint32_t BeaconBch2Syndrome(std::string_view hex30);

// True when each non-zero syndrome is that of some error of at most three
// bits (first codeword) or two bits (second codeword), i.e. when the
// program's corrector finds a pattern for it. The second codeword is only
// looked at for long messages (bit 0 set).
bool BeaconCorrectable(std::string_view hex30);

}  // namespace mv
