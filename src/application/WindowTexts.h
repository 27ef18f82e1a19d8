#pragma once
// The windows' own texts that every front end shows, written once (UTF-8).
namespace mv {

inline constexpr const char* kMainWindowTitle = "QUORVEL MOLTRAVESCO";
inline constexpr const char* kRecordWindowTitle = "List of embedded information";
// Said once an open ends without a fault and without a single record, so
// that an empty grid is not taken for a recording of silence.
inline constexpr const char* kNoRecordsMessage =
    "No records: this file does not seem to come from the receiver";

}  // namespace mv
