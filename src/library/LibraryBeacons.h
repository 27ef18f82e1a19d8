#pragma once
// The beacon messages the indexer found, searched across the library: by
// text in the 15 Hex ID, by country, by protocol family and by the
// date-time of the event before them.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "beacon/BeaconMap.h"
#include "library/LibraryDatabase.h"
#include "platform/Charset.h"

namespace mv {

struct BeaconQuery {
  std::string IdText;  // within the 15 Hex ID, any case; empty: any
  // A country's number (its code) or text within its name, any case.
  std::string Country;
  std::string ProtocolFamily;  // the start of the protocol's name, any case
  std::optional<double> From, To;
};

struct BeaconHit {
  int64_t RecordingId = 0;
  std::string Path;
  int RecordIndex = 0;  // the record's row in the record window, from 0
  int64_t BytePosition = 0;
  std::optional<double> Time;
  std::string HexId, Country, Protocol;
  // What the beacon decoder makes of the message, as --beacons writes it:
  // its Identification, and its Latitude and Longitude (empty without a
  // position). The record's own texts may say otherwise.
  std::string Identification, Latitude, Longitude;
  std::string DetailsCsv;  // the line --beacons writes for it
  // The record's timing and position texts and its message, as the record
  // window has them: what a map of the messages is drawn from.
  std::string TimingText, PositionText, MessageHex;
};

// Calls `onHit` for each matching message: recordings by path, each one's
// messages in record order. Throws SqliteError.
void ForEachBeaconHit(const LibraryDatabase& db, const BeaconQuery& query,
                      const std::function<void(const BeaconHit&)>& onHit);

// "File," and the beacon list's title row; each line the recording's path
// (quoted as the log search quotes it) and the --beacons line. CR LF ends
// every line.
std::string BeaconSearchCsvTitle(Charset cs);
void AppendBeaconSearchCsvLine(std::string& out, const BeaconHit& hit, Charset cs);

// The map entry of a message found, as a recording's own map has it: the
// message decoded again from its bytes, heard at the time of the event
// before it.
BeaconMapEntry BeaconMapEntryOf(const BeaconHit& hit);

}  // namespace mv
