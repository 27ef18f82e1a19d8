#pragma once
// Everything the main window knows about the open recording: the file in
// memory, the record and log tables, what both grids and the labels show,
// and the open action's steps that do not need a window. The main window
// owns one session for the whole run; the command-line companion runs the
// same steps, so both show and write the same texts.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "beacon/CospasDecoder.h"
#include "logs/LogBuilder.h"
#include "logs/LogInfo.h"
#include "logs/RxMode.h"
#include "platform/ByteBuffer.h"
#include "platform/GridCells.h"
#include "recording/ChannelScanner.h"
#include "recording/RawInfo.h"
#include "view/LogFilter.h"
#include "view/LogGridRefresh.h"
#include "view/LogGridText.h"

namespace mv {

// What the open action asks of the windows while it runs.
class SessionUi {
 public:
  virtual ~SessionUi() = default;
  // The program's own messages ("Invalid file.", "Over"), modal, OK button.
  virtual void ShowMessage(const std::string& text) = 0;
  // An error raised while reading (an unreadable event date).
  virtual void ShowError(const std::string& text) = 0;
};

// Hands the scan the file's bytes a block at a time, for a reader that
// scans each block while it is still in the processor's cache instead of
// running over the whole file in memory a second time (the command-line
// companion). WavStream still holds the whole file for everything else.
class SampleBlocks {
 public:
  virtual ~SampleBlocks() = default;
  // Points `data` at the file's bytes [offset, offset + size), valid until
  // the next call, and gives how many it holds: fewer only at the end of
  // the file or when reading failed (the reader keeps the error).
  virtual size_t Read(int64_t offset, size_t size, const uint8_t*& data) = 0;
};

enum class ScanOutcome {
  Completed,  // every record read, closing record and suggested name made
  Refused,    // not a recording: "Invalid file." shown, nothing stored
  Failed,     // an error ended the scan; the records before it are kept
};

class RecordingSession {
 public:
  RecordingSession();

  // --- the open recording ---
  ByteBuffer WavStream;                // the whole file, byte for byte
  std::vector<uint8_t> PartWavStream;  // the image of the segment last played
  std::unique_ptr<TRawInfo[]> RawData; // kRawCapacity entries
  int RawCount = 0;
  TRawInfo InitRawData;
  TRawInfo RawData1st;
  std::unique_ptr<TLogInfo[]> LogInfo; // kLogCapacity entries
  int LogCount = 0;
  int LogDispCount = 0;
  TLogInfo InitLogInfo;
  bool SQSkipFlag = false;
  int UnstoredLogs = 0;                // logs the full table could not take
  RxModeTexts ModeTexts;
  ChannelScanner Scanner;              // DataBuf and DataPosition
  CospasDecoder Cospas;                // beacon corrector and its work buffers

  // --- what the windows show ---
  std::string FileName;                // full path of the last chosen recording
  std::string RenameFileEdit;          // the suggested name, editable by the user
  std::string CountLabel = "0 / 0 log(s)";
  std::string WavSizeLabel = "WavSizeLabel";
  std::string RawCountLabel = "RawCountLabel";
  GridCells LogGrid;                   // main window, 8 columns
  GridCells RawGrid;                   // record window, 10 columns
  LogFilter Filter;                    // mirror of the filter controls

  // The open action once the dialog has chosen `path` and the file has been
  // read whole into `bytes`, which become WavStream without a copy.
  // With `blocks`, the scan reads the samples from it rather than from
  // WavStream, which then may be a view that reads the file lazily.
  ScanOutcome OpenRecording(std::string path, ByteBuffer bytes, SessionUi& ui,
                            SampleBlocks* blocks = nullptr);
  ScanOutcome OpenRecording(std::string path, std::vector<uint8_t> bytes, SessionUi& ui);

  void RawData_init();
  void LogInfo_init();
  ScanOutcome PickupRawData(SessionUi& ui, SampleBlocks* blocks = nullptr);
  void StringGrid_init();
  void LogAnalysis();
  void Disp_All_LogInfo();

  // Builds the image of WavStream[startPos, endPos) in PartWavStream and
  // gives its declared data size (negative when there is nothing to play).
  int64_t PartWav_Build(int64_t startPos, int64_t endPos);

 private:
  template <typename OnRecord>
  void ScanSamples(int64_t begin, int64_t end, SampleBlocks* blocks, OnRecord&& onRecord);
  void StoreRecord(SessionUi& ui);
  void AppendClosingRecord(uint32_t riffSize);
  void GrowRawGrid();
};

}  // namespace mv
