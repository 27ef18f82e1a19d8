#pragma once
// Every field of a first-generation beacon message, decoded for the detail
// panel and the beacon list export: what the beacon is, who it belongs to,
// where it is and how much of the message had to be repaired.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mv {

// What the correction made of one of the two BCH codewords.
struct BeaconCodeStatus {
  enum class State { Ok, Corrected, Uncorrectable, Absent };
  State state = State::Absent;  // Absent: BCH-2 of a short message
  int correctedBits = 0;        // bits changed, for Corrected
};

// A position as the message encodes it, in whole seconds of arc.
struct BeaconPosition {
  bool present = false;         // false: no position field, or its default values
  int latitudeSeconds = 0;      // north positive
  int longitudeSeconds = 0;     // east positive
  bool offsetsApplied = false;  // the second data field refined the position
  std::string note;             // why there is no position, or what was left out
};

struct BeaconDetails {
  std::string receivedHex;  // the 30 digits as read, upper case
  std::string messageHex;   // after correction (as received where uncorrectable)
  BeaconCodeStatus bch1;
  BeaconCodeStatus bch2;
  bool longMessage = false;   // message bit 25
  bool userProtocol = false;  // message bit 26
  int protocolCode = 0;       // bits 37-39 (user) or 37-40 (location)
  std::string family;         // e.g. "Standard location", "User-location"
  std::string protocolName;   // e.g. "Standard location EPIRB (MMSI)"
  std::string beaconType;     // EPIRB, ELT, PLB, ... where the protocol tells
  int countryCode = 0;
  std::string countryName;     // empty where the code is not assigned
  std::string identification;  // readable, e.g. "MMSI 366123456"
  // Protocol-specific rows (name, value) beside the common ones, in the
  // order of the message: identity parts, devices, position flags.
  std::vector<std::pair<std::string, std::string>> fields;
  BeaconPosition position;
  std::string positionSource;  // "internal"/"external" navigation device, or empty
  std::string homing121;       // "yes"/"no" where the protocol has the flag, or empty
  std::string hexId;           // the 15 Hex ID, 15 digits without prefix

  // The same facts once more in one place each, whatever the protocol
  // calls them, for the columns of the beacon list and its map.
  std::string beaconNumber;     // serial number, specific beacon or ELT number
  std::string typeApproval;     // C/S type approval certificate number, or empty
  std::string nationalUse;      // national-use bits as hexadecimal, or empty
  std::string auxiliaryDevice;  // "none", "121.5 MHz", "9 GHz SART", "other", or empty
  BeaconPosition coarse;        // the first data field's position, before any offset
  // What the message holds that a beacon built to the standard would not
  // send, in words (no commas), in the order found.
  std::vector<std::string> notes;
};

// Decodes a message of 30 hexadecimal digits as a record holds it; a pair
// that is not a hexadecimal number gives byte 0, missing digits count as 0.
BeaconDetails DecodeBeaconDetails(std::string_view hex30);

}  // namespace mv
