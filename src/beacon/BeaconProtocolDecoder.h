#pragma once
// The protocol-dependent part of the beacon details: which protocol the
// message uses, whose beacon it is and where it says it is.
#include "beacon/BeaconDetails.h"
#include "beacon/CospasRaw.h"

namespace mv {

class BeaconProtocolDecoder {
 public:
  // Fills family, protocolCode, protocolName, beaconType, identification,
  // fields, position, positionSource, homing121, beaconNumber, typeApproval,
  // nationalUse, auxiliaryDevice and coarse of `out` from the (corrected)
  // message, and adds the notes its protocol fields call for. `secondFieldUsable` is false for
  // short messages and when the second codeword could not be corrected: then nothing is read from
  // message bits 107 to 132.
  static void Decode(const TCospasRaw& msg, bool secondFieldUsable, BeaconDetails& out);
};

}  // namespace mv
