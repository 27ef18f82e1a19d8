#include "beacon/BeaconProtocolDecoder.h"

#include <cstdlib>
#include <string>

#include "beacon/BaudotCode.h"
#include "beacon/BeaconBits.h"
#include "beacon/BeaconDetailsText.h"

namespace mv {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

std::string Num(uint64_t v) { return std::to_string(v); }

// The bits of a field as 0s and 1s, as the notes quote them.
std::string Binary(uint64_t v, int width) {
  std::string s;
  for (int n = width - 1; n >= 0; --n) s += ((v >> n) & 1) ? '1' : '0';
  return s;
}

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The MMSI of a ship: the country code is its first three digits, the
// message carries the other six.
std::string Mmsi(int country, uint64_t lastSix) {
  std::string six = std::to_string(lastSix);
  if (six.size() < 6) six.insert(0, 6 - six.size(), '0');
  return std::to_string(country) + six;
}

const char* AuxiliaryDevice(int v) {
  switch (v) {
    case 0: return "none";
    case 1: return "121.5 MHz";
    case 2: return "9 GHz SART";
    default: return "other";
  }
}

// --- positions -------------------------------------------------------------

// A coarse position as magnitudes and hemispheres; the offsets of the
// second data field are added to the magnitudes, as the beacon computes
// them from its rounded coarse position.
struct Coarse {
  int latSeconds = 0;
  int lonSeconds = 0;
  bool south = false;
  bool west = false;
};

// An offset of the second data field: sign bit (1 = plus), minutes, and
// seconds in steps of 4. A seconds field of 15 (60 s) is no valid offset:
// it is how the beacon says it has none (the default value).
struct Offset {
  bool valid = false;
  int seconds = 0;
};

Offset ReadOffset(const BeaconBits& b, int first, int minuteBits) {
  const int last = first + minuteBits + 4;
  const int minutes = b.Small(first + 1, first + minuteBits);
  const int quads = b.Small(last - 3, last);
  if (quads == 15) return {};
  const int s = minutes * 60 + quads * 4;
  return {true, b.Bit(first) ? s : -s};
}

void SetPosition(BeaconPosition& p, const Coarse& c, int latOffset, int lonOffset) {
  p.present = true;
  p.latitudeSeconds = (c.latSeconds + latOffset) * (c.south ? -1 : 1);
  p.longitudeSeconds = (c.lonSeconds + lonOffset) * (c.west ? -1 : 1);
}

std::string Where(int latSeconds, int lonSeconds) {
  return "latitude " + BeaconDecimalDegrees(latSeconds) + " longitude " +
         BeaconDecimalDegrees(lonSeconds);
}

// A refined position past a pole or the date line: the offsets were
// applied to a coarse position at the edge of the range. It is kept as
// computed, and the note says so.
void RefinedRangeNote(BeaconDetails& d) {
  const BeaconPosition& p = d.position;
  if (!p.offsetsApplied) return;
  if (std::abs(p.latitudeSeconds) <= 90 * 3600 && std::abs(p.longitudeSeconds) <= 180 * 3600)
    return;
  d.notes.push_back("position with its offsets out of range (" +
                    Where(p.latitudeSeconds, p.longitudeSeconds) + ")");
}

// Coarse position from the first data field, refined by the two offsets
// read at latFirst and lonFirst when the second field may be read.
void PositionWithOffsets(const BeaconBits& b, const Coarse& c, bool secondFieldUsable, int latFirst,
                         int lonFirst, int minuteBits, BeaconDetails& d) {
  BeaconPosition& p = d.position;
  d.coarse.present = true;
  d.coarse.latitudeSeconds = c.latSeconds * (c.south ? -1 : 1);
  d.coarse.longitudeSeconds = c.lonSeconds * (c.west ? -1 : 1);
  if (!secondFieldUsable) {
    SetPosition(p, c, 0, 0);
    p.note = "coarse position only (no usable second data field)";
    return;
  }
  const Offset lat = ReadOffset(b, latFirst, minuteBits);
  const Offset lon = ReadOffset(b, lonFirst, minuteBits);
  if (!lat.valid || !lon.valid) {
    SetPosition(p, c, 0, 0);
    p.note = "coarse position only (offsets at their default values)";
    return;
  }
  SetPosition(p, c, lat.seconds, lon.seconds);
  p.offsetsApplied = true;
  RefinedRangeNote(d);
}

// `field` names the data field the position was read from, for the note.
bool InRange(const Coarse& c, const char* field, BeaconDetails& d) {
  if (c.latSeconds <= 90 * 3600 && c.lonSeconds <= 180 * 3600) return true;
  d.position.note = "position out of range";
  d.notes.push_back(std::string(field) + " position out of range (" +
                    Where(c.latSeconds * (c.south ? -1 : 1), c.lonSeconds * (c.west ? -1 : 1)) +
                    ")");
  return false;
}

// A minutes field that can hold more than 59 minutes; the position is read
// as coded all the same (the degrees carry on), and the note says so.
void MinutesNote(const char* what, int minutes, BeaconDetails& d) {
  if (minutes >= 60)
    d.notes.push_back(std::string(what) + " minutes field " + std::to_string(minutes) +
                      " out of range");
}

// The fixed bits that open the second field of the standard (1101) and
// national (110) location protocols. A field that passes its check with
// other bits there was not made by the standard's rules; its offsets are
// used all the same, as the note says.
void FixedBitsNote(const BeaconBits& b, bool secondFieldUsable, int last, uint64_t want,
                   BeaconDetails& d) {
  if (!secondFieldUsable || b.Field(107, last) == want) return;
  const int width = last - 107 + 1;
  std::string note = "PDF-2 bits 107-" + std::to_string(last) + " are " +
                     Binary(b.Field(107, last), width) + " not " + Binary(want, width) +
                     " as the standard sets them";
  if (d.position.offsetsApplied)
    note += "; position refined by its offsets all the same";
  else if (d.position.present)
    note += "; position from PDF-1 only";
  d.notes.push_back(note);
}

// Standard location: N/S flag and latitude in quarter degrees (bits
// 65-74), E/W flag and longitude in quarter degrees (bits 75-85); the
// offsets (5-bit minutes) follow the position flags of the second field.
void StandardPosition(const BeaconBits& b, bool secondFieldUsable, BeaconDetails& d) {
  const int lat = b.Small(66, 74), lon = b.Small(76, 85);
  if (lat == 0x1FF || lon == 0x3FF) {
    d.position.note = "no position (default values)";
    return;
  }
  const Coarse c{lat * 900, lon * 900, b.Bit(65) == 1, b.Bit(75) == 1};
  if (InRange(c, "PDF-1", d)) PositionWithOffsets(b, c, secondFieldUsable, 113, 123, 5, d);
}

// National location: degrees and 2-minute steps (bits 59-85); offsets of
// up to 3 minutes (2-bit minutes) at bits 113 and 120.
void NationalPosition(const BeaconBits& b, bool secondFieldUsable, BeaconDetails& d) {
  const int latDeg = b.Small(60, 66), lonDeg = b.Small(73, 80);
  if (latDeg == 0x7F || lonDeg == 0xFF) {
    d.position.note = "no position (default values)";
    return;
  }
  MinutesNote("PDF-1 latitude", b.Small(67, 71) * 2, d);
  MinutesNote("PDF-1 longitude", b.Small(81, 85) * 2, d);
  const Coarse c{latDeg * 3600 + b.Small(67, 71) * 120, lonDeg * 3600 + b.Small(81, 85) * 120,
                 b.Bit(59) == 1, b.Bit(72) == 1};
  if (InRange(c, "PDF-1", d)) PositionWithOffsets(b, c, secondFieldUsable, 113, 120, 2, d);
}

// RLS and ELT(DT) location: half degrees (bits 67-85); offsets of up to
// 15 minutes (4-bit minutes) at bits 115 and 124.
void HalfDegreePosition(const BeaconBits& b, bool secondFieldUsable, BeaconDetails& d) {
  const int lat = b.Small(68, 75), lon = b.Small(77, 85);
  if (lat == 0xFF || lon == 0x1FF) {
    d.position.note = "no position (default values)";
    return;
  }
  const Coarse c{lat * 1800, lon * 1800, b.Bit(67) == 1, b.Bit(76) == 1};
  if (InRange(c, "PDF-1", d)) PositionWithOffsets(b, c, secondFieldUsable, 115, 124, 4, d);
}

// User-location: the whole position is in the second data field, degrees
// and 4-minute steps (bits 108-132), position source in bit 107.
void UserLocationPosition(const BeaconBits& b, bool secondFieldUsable, BeaconDetails& d) {
  if (!secondFieldUsable) {
    d.position.note = "no position (second data field not usable)";
    return;
  }
  d.positionSource = b.Bit(107) ? "internal navigation device" : "external navigation device";
  const int latDeg = b.Small(109, 115), lonDeg = b.Small(121, 128);
  if (latDeg == 0x7F || lonDeg == 0xFF) {
    d.position.note = "no position (default values)";
    return;
  }
  MinutesNote("PDF-2 latitude", b.Small(116, 119) * 4, d);
  MinutesNote("PDF-2 longitude", b.Small(129, 132) * 4, d);
  const Coarse c{latDeg * 3600 + b.Small(116, 119) * 240, lonDeg * 3600 + b.Small(129, 132) * 240,
                 b.Bit(108) == 1, b.Bit(120) == 1};
  if (InRange(c, "PDF-2", d)) SetPosition(d.position, c, 0, 0);
}

// Position source and 121.5 MHz homing flags, bits 111 and 112 of the
// standard and national location protocols.
void SourceAndHoming(const BeaconBits& b, bool secondFieldUsable, BeaconDetails& d) {
  if (!secondFieldUsable) return;
  d.positionSource = b.Bit(111) ? "internal navigation device" : "external navigation device";
  d.homing121 = b.Bit(112) ? "yes" : "no";
  d.auxiliaryDevice = b.Bit(112) ? "121.5 MHz" : "none";
}

// --- identities ------------------------------------------------------------

void SerialWithApproval(BeaconDetails& d, uint64_t serial, uint64_t approval) {
  d.identification = "serial " + Num(serial) + " C/S TA " + Num(approval);
  d.fields.emplace_back("Serial number", Num(serial));
  d.fields.emplace_back("C/S type approval certificate", Num(approval));
  d.beaconNumber = Num(serial);
  d.typeApproval = Num(approval);
}

void OperatorAndSerial(BeaconDetails& d, const std::string& op, uint64_t serial) {
  d.identification = "operator " + op + " serial " + Num(serial);
  d.fields.emplace_back("Aircraft operator designator", op);
  d.fields.emplace_back("Serial number", Num(serial));
  d.beaconNumber = Num(serial);
}

void Address(BeaconDetails& d, const std::string& hex) {
  d.identification = "24-bit address " + hex;
  d.fields.emplace_back("Aircraft 24-bit address", hex);
}

// --- user protocols (bit 26 = 1, code in bits 37-39) -------------------------

// Maritime and call sign protocols number a ship's beacons with one
// modified-Baudot character in bits 76-81.
std::string BeaconNumber(const BeaconBits& b) {
  return std::string(1, BaudotCode::Char6(static_cast<uint32_t>(b.Field(76, 81))));
}

// Serial user: the beacon type (bits 40-42) says how bits 44-73 read, and
// bit 43 whether bits 74-83 hold the C/S type approval certificate number,
// whatever the type. A serial number takes bits 44-63 only: bits 64-73 are
// then all 0 or for national use, and so are bits 74-83 without a
// certificate. The aircraft address and operator types fill bits 44-73 and
// leave bits 74-83, without a certificate, to national use.
void SerialUser(const BeaconBits& b, BeaconDetails& d) {
  const int type = b.Small(40, 42);
  static constexpr const char* kTypes[8] = {"ELT",
                                            "ELT (aircraft operator designator)",
                                            "float-free EPIRB",
                                            "ELT (24-bit address)",
                                            "non-float-free EPIRB",
                                            "spare",
                                            "PLB",
                                            "spare"};
  d.beaconType = kTypes[type];
  const bool hasApproval = b.Bit(43) == 1;
  const bool aircraftIdentity = type == 1 || type == 3;
  if (type == 3) {
    Address(d, b.Hex(44, 67));
    d.fields.emplace_back("Specific ELT number", Num(b.Field(68, 73)));
    d.beaconNumber = Num(b.Field(68, 73));
  } else if (type == 1) {
    OperatorAndSerial(d, BaudotCode::Text6(b.Field(44, 61), 3), b.Field(62, 73));
  } else {
    d.identification = "serial " + Num(b.Field(44, 63));
    d.fields.emplace_back("Serial number", Num(b.Field(44, 63)));
    d.beaconNumber = Num(b.Field(44, 63));
    d.nationalUse = hasApproval ? b.Hex(64, 73) : b.Hex(64, 83);
    d.fields.emplace_back(hasApproval ? "National use (bits 64-73)" : "National use (bits 64-83)",
                          d.nationalUse);
  }
  if (hasApproval) {
    d.typeApproval = Num(b.Field(74, 83));
    d.fields.emplace_back("C/S type approval certificate", d.typeApproval);
    d.identification += " C/S TA " + d.typeApproval;
  } else if (aircraftIdentity) {
    d.nationalUse = b.Hex(74, 83);
    d.fields.emplace_back("National use (bits 74-83)", d.nationalUse);
  }
}

void UserProtocol(const BeaconBits& b, bool secondFieldUsable, BeaconDetails& d) {
  const int code = b.Small(37, 39);
  d.protocolCode = code;
  // The user protocols that carry a position in the second field of a long
  // message; the others keep it for their own data.
  const bool locating = code == 1 || code == 2 || code == 3 || code == 6;
  const bool userLocation = locating && d.longMessage;
  d.family = userLocation ? "User-location" : "User";
  const std::string suffix = userLocation ? " user-location" : " user";
  switch (code) {
    case 2: {  // maritime: MMSI (last six digits) or call sign, 6 characters
      d.protocolName = "Maritime" + suffix;
      d.beaconType = "EPIRB";
      const std::string chars = BaudotCode::Text6(b.Field(40, 75), 6);
      if (chars.find_first_not_of("0123456789") == std::string::npos) {
        d.identification = "MMSI " + Mmsi(d.countryCode, std::stoull(chars));
        d.fields.emplace_back("MMSI", Mmsi(d.countryCode, std::stoull(chars)));
      } else {
        d.identification = "call sign " + Trim(chars);
        d.fields.emplace_back("Radio call sign", Trim(chars));
      }
      d.fields.emplace_back("Specific beacon number", BeaconNumber(b));
      d.beaconNumber = BeaconNumber(b);
      break;
    }
    case 6: {  // radio call sign: 4 characters, then 3 digits of 4 bits
      d.protocolName = "Radio call sign" + suffix;
      d.beaconType = "EPIRB";
      std::string sign = BaudotCode::Text6(b.Field(40, 63), 4);
      for (int m = 64; m <= 75; m += 4) {
        const int digit = b.Small(m, m + 3);
        sign += digit <= 9 ? static_cast<char>('0' + digit) : digit == 10 ? ' ' : '?';
      }
      d.identification = "call sign " + Trim(sign);
      d.fields.emplace_back("Radio call sign", Trim(sign));
      d.fields.emplace_back("Specific beacon number", BeaconNumber(b));
      d.beaconNumber = BeaconNumber(b);
      break;
    }
    case 1: {  // aviation: registration marks, 7 characters
      d.protocolName = "Aviation" + suffix;
      d.beaconType = "ELT";
      const std::string marks = Trim(BaudotCode::Text6(b.Field(40, 81), 7));
      d.identification = "registration " + marks;
      d.fields.emplace_back("Aircraft registration marks", marks);
      d.fields.emplace_back("Specific ELT number", Num(b.Field(82, 83)));
      d.beaconNumber = Num(b.Field(82, 83));
      break;
    }
    case 3:
      SerialUser(b, d);
      d.protocolName = "Serial" + suffix + " (" + d.beaconType + ")";
      break;
    case 0:
      d.protocolName = "Orbitography";
      d.identification = "orbitography data " + b.Hex(40, 85);
      break;
    case 4:
      d.protocolName = "National user";
      d.identification = "national data " + b.Hex(40, 85);
      d.nationalUse = b.Hex(40, 85);
      break;
    case 7:
      d.protocolName = "Test user";
      d.identification = "test data " + b.Hex(40, 85);
      break;
    default:
      d.protocolName = "Spare user protocol";
      d.identification = "data " + b.Hex(40, 85);
      break;
  }
  if (locating) {
    d.auxiliaryDevice = AuxiliaryDevice(b.Small(84, 85));
    d.fields.emplace_back("Auxiliary radio-locating device", d.auxiliaryDevice);
  }
  if (userLocation)
    UserLocationPosition(b, secondFieldUsable, d);
  else if (d.longMessage && secondFieldUsable)
    d.fields.emplace_back("Second data field", b.Hex(107, 132));
}

// --- location protocols (bit 26 = 0, code in bits 37-40) ---------------------

void StandardLocation(const BeaconBits& b, bool secondFieldUsable, BeaconDetails& d) {
  d.family = "Standard location";
  switch (d.protocolCode) {
    case 2:
    case 12: {
      const bool security = d.protocolCode == 12;
      d.protocolName =
          security ? "Standard location ship security" : "Standard location EPIRB (MMSI)";
      d.beaconType = security ? "SSAS" : "EPIRB";
      const std::string mmsi = Mmsi(d.countryCode, b.Field(41, 60));
      d.identification = "MMSI " + mmsi;
      d.fields.emplace_back("MMSI", mmsi);
      if (b.Field(41, 60) > 999999)
        d.notes.push_back("MMSI field " + Num(b.Field(41, 60)) +
                          " above 999999: it cannot be the last six digits of an MMSI");
      if (!security) {
        d.fields.emplace_back("Specific beacon number", Num(b.Field(61, 64)));
        d.beaconNumber = Num(b.Field(61, 64));
      }
      break;
    }
    case 3:
      d.protocolName = "Standard location ELT (24-bit address)";
      d.beaconType = "ELT";
      Address(d, b.Hex(41, 64));
      break;
    case 5:
      d.protocolName = "Standard location ELT (aircraft operator designator)";
      d.beaconType = "ELT";
      OperatorAndSerial(d, BaudotCode::Text5(b.Field(41, 55), 3), b.Field(56, 64));
      break;
    case 4:
    case 6:
    case 7: {
      d.beaconType = d.protocolCode == 4 ? "ELT" : d.protocolCode == 6 ? "EPIRB" : "PLB";
      d.protocolName = "Standard location " + d.beaconType + " (serial)";
      SerialWithApproval(d, b.Field(51, 64), b.Field(41, 50));
      break;
    }
    default:  // 14
      d.protocolName = "Standard location test";
      d.identification = "test data " + b.Hex(41, 64);
      break;
  }
  SourceAndHoming(b, secondFieldUsable, d);
  StandardPosition(b, secondFieldUsable, d);
  FixedBitsNote(b, secondFieldUsable, 110, 0b1101, d);
}

void NationalLocation(const BeaconBits& b, bool secondFieldUsable, BeaconDetails& d) {
  d.family = "National location";
  // 8 ELT, 10 EPIRB, 11 PLB, 15 test
  d.beaconType = d.protocolCode == 8    ? "ELT"
                 : d.protocolCode == 10 ? "EPIRB"
                 : d.protocolCode == 11 ? "PLB"
                                        : "";
  d.protocolName =
      d.beaconType.empty() ? "National location test" : "National location " + d.beaconType;
  d.identification = "national ID " + b.Hex(41, 58);
  d.fields.emplace_back("National identification", b.Hex(41, 58));
  SourceAndHoming(b, secondFieldUsable, d);
  if (secondFieldUsable) {
    d.fields.emplace_back("Additional data flag", b.Bit(110) ? "yes" : "no");
    d.nationalUse = b.Hex(127, 132);
    d.fields.emplace_back("National use (bits 127-132)", d.nationalUse);
  }
  NationalPosition(b, secondFieldUsable, d);
  FixedBitsNote(b, secondFieldUsable, 109, 0b110, d);
}

// RLS: beacon type (bits 41-42), type approval (43-52) and serial (53-66).
void RlsLocation(const BeaconBits& b, bool secondFieldUsable, BeaconDetails& d) {
  d.family = "RLS location";
  d.protocolName = "RLS location";
  static constexpr const char* kTypes[4] = {"ELT", "EPIRB", "PLB", "RLS test"};
  d.beaconType = kTypes[b.Small(41, 42)];
  SerialWithApproval(d, b.Field(53, 66), b.Field(43, 52));
  if (secondFieldUsable) d.fields.emplace_back("RLS data (bits 107-114)", b.Hex(107, 114));
  HalfDegreePosition(b, secondFieldUsable, d);
}

// ELT(DT): the kind of identity (bits 41-42) decides how bits 43-66 read.
void EltDtLocation(const BeaconBits& b, bool secondFieldUsable, BeaconDetails& d) {
  d.family = "ELT(DT) location";
  d.protocolName = "ELT(DT) location";
  d.beaconType = "ELT(DT)";
  switch (b.Small(41, 42)) {
    case 0: Address(d, b.Hex(43, 66)); break;
    case 1: OperatorAndSerial(d, BaudotCode::Text5(b.Field(43, 57), 3), b.Field(58, 66)); break;
    case 2: SerialWithApproval(d, b.Field(53, 66), b.Field(43, 52)); break;
    default: d.identification = "test data " + b.Hex(43, 66); break;
  }
  if (secondFieldUsable) d.fields.emplace_back("ELT(DT) data (bits 107-114)", b.Hex(107, 114));
  HalfDegreePosition(b, secondFieldUsable, d);
}

void LocationProtocol(const BeaconBits& b, bool secondFieldUsable, BeaconDetails& d) {
  d.protocolCode = b.Small(37, 40);
  switch (d.protocolCode) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 12:
    case 14: StandardLocation(b, secondFieldUsable, d); break;
    case 8:
    case 10:
    case 11:
    case 15: NationalLocation(b, secondFieldUsable, d); break;
    case 13: RlsLocation(b, secondFieldUsable, d); break;
    case 9: EltDtLocation(b, secondFieldUsable, d); break;
    default:  // 0 and 1 are not assigned
      d.family = "Spare";
      d.protocolName = "Spare location protocol";
      d.identification = "data " + b.Hex(41, 85);
      break;
  }
}

}  // namespace

void BeaconProtocolDecoder::Decode(const TCospasRaw& msg, bool secondFieldUsable,
                                   BeaconDetails& out) {
  const BeaconBits b(msg);
  if (b.Bit(26))
    UserProtocol(b, secondFieldUsable, out);
  else
    LocationProtocol(b, secondFieldUsable, out);
}

}  // namespace mv
