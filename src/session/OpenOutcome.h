#pragma once
// How opening a recording ended. The windows, the companion and the library
// decide what to show, what to write and how to exit from this value; the
// messages shown on the way are for the user only.
namespace mv {

enum class OpenOutcome {
  Completed,        // every record read; closing record and suggested name made when dated
  Refused,          // not a recording: "Invalid file." shown, nothing stored
  FailedOnDate,     // an unreadable event date ended the scan; the records before it are kept
  RecordTableFull,  // "Over": the record table filled before the end of the file
  LogTableFull,     // every record read, but some receptions found no room in the log table
  FileChanged,      // the file changed or was cut while it was read
  Unreadable,       // the file could not be opened or read at all; nothing changed
};

}  // namespace mv
