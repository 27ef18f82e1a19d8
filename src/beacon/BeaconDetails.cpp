#include "beacon/BeaconDetails.h"

#include "beacon/BeaconBits.h"
#include "beacon/BeaconProtocolDecoder.h"
#include "beacon/CospasDecoder.h"
#include "beacon/CospasText.h"
#include "beacon/CountryCodes.h"

namespace mv {
namespace {

std::string HexOf(const TCospasRaw& msg) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string s;
  for (size_t n = 0; n < 15; ++n) {
    s += kDigits[msg[n] >> 4];
    s += kDigits[msg[n] & 15];
  }
  return s;
}

int ChangedBits(const TCospasRaw& a, const TCospasRaw& b, int first, int last) {
  int n = 0;
  for (int p = first; p <= last; ++p) n += CospasBit(a, p) != CospasBit(b, p);
  return n;
}

// Puts bits first..last of `from` back into `into`.
void RestoreBits(TCospasRaw& into, const TCospasRaw& from, int first, int last) {
  for (int p = first; p <= last; ++p)
    if (CospasBit(into, p) != CospasBit(from, p)) ToggleCospasBit(into, p);
}

// The corrector does not say what it found, so its work is judged by its
// result: how many bits it changed, and whether the result is a codeword.
// A codeword it could not repair keeps the bits as received.
BeaconCodeStatus Judge(TCospasRaw& corrected, const TCospasRaw& received, int first, int last,
                       uint32_t syndrome) {
  if (syndrome != 0) {
    RestoreBits(corrected, received, first, last);
    return {BeaconCodeStatus::State::Uncorrectable, 0};
  }
  const int changed = ChangedBits(corrected, received, first, last);
  if (changed == 0) return {BeaconCodeStatus::State::Ok, 0};
  return {BeaconCodeStatus::State::Corrected, changed};
}

uint32_t Bch1SyndromeOf(const TCospasRaw& msg) {
  uint8_t buf[11]{};
  CospasDecoder::LoadBch1Buf(msg, buf);
  CospasDecoder::COSPAS2_BCH1_Calc(buf, 10);
  return CospasDecoder::Bch1Syndrome(buf);
}

uint32_t Bch2SyndromeOf(const TCospasRaw& msg) {
  uint8_t buf[5]{};
  CospasDecoder::LoadBch2Buf(msg, buf);
  CospasDecoder::COSPAS2_BCH2_Calc(buf, 4);
  return CospasDecoder::Bch2Syndrome(buf);
}

// Bits 107-112 of a short message under the maritime, radio call sign,
// aviation and serial user protocols: an emergency code flag (bit 107), the
// activation type (bit 108, either value expected) and an emergency code or
// national data (bits 109-112). Without either, both fields stay 0.
void ShortMessageNote(const BeaconBits& b, BeaconDetails& d) {
  if (d.longMessage || !d.userProtocol) return;
  const int code = d.protocolCode;
  if (code != 1 && code != 2 && code != 3 && code != 6) return;
  if (b.Bit(107) == 0 && b.Small(109, 112) == 0) return;
  std::string bits;
  for (int m = 109; m <= 112; ++m) bits += b.Bit(m) ? '1' : '0';
  d.notes.push_back("short message bits 107-112 not at their defaults (" +
                    std::string(b.Bit(107) ? "emergency code " : "national use ") + bits + ")");
}

}  // namespace

BeaconDetails DecodeBeaconDetails(std::string_view hex30) {
  BeaconDetails d;
  const TCospasRaw received = CospasHexToRaw(hex30);
  TCospasRaw msg = received;
  // A decoder of its own: the record path's work buffers stay untouched.
  CospasDecoder corrector;
  corrector.COSPAS2_ErrorCorrect(msg);

  d.bch1 = Judge(msg, received, 0, kBch1Length - 1, Bch1SyndromeOf(msg));
  // The (possibly corrected) format flag decides whether there is a second
  // codeword; a short message's bits 82 on are not protected and not read.
  d.longMessage = CospasBit(msg, 0) == 1;
  if (d.longMessage)
    d.bch2 = Judge(msg, received, kBch2FirstBit, kBch2LastBit, Bch2SyndromeOf(msg));
  else
    RestoreBits(msg, received, kBch2FirstBit, kBch2LastBit);

  d.receivedHex = HexOf(received);
  d.messageHex = HexOf(msg);
  const BeaconBits b(msg);
  d.userProtocol = b.Bit(26) == 1;
  d.countryCode = b.Small(27, 36);
  d.countryName = std::string(CountryCodes::Name(d.countryCode));
  d.hexId = CospasHexId(msg).substr(8);

  const bool secondFieldUsable =
      d.longMessage && d.bch2.state != BeaconCodeStatus::State::Uncorrectable;
  BeaconProtocolDecoder::Decode(msg, secondFieldUsable, d);
  if (d.longMessage && !secondFieldUsable && d.position.present)
    d.position.note = "coarse position only (second codeword uncorrectable)";
  if (d.longMessage && !secondFieldUsable) {
    if (d.family == "User-location")
      d.notes.emplace_back("PDF-2 uncorrectable: no position (this protocol has it in PDF-2 only)");
    else if (d.position.present)
      d.notes.emplace_back("PDF-2 uncorrectable: position from PDF-1 only");
  }
  ShortMessageNote(b, d);
  return d;
}

}  // namespace mv
