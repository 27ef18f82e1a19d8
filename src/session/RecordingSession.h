#pragma once
// Everything the program knows about the open recording: the file in
// memory, the record and log tables, what both grids and the labels show,
// and the use cases the windows and the command-line companion share (open,
// refresh, the segment to play, the text files to write), so that both
// show and write the same texts. The main window owns one session for the
// whole run; the tables change only through the open action.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "beacon/BeaconDetails.h"
#include "beacon/CospasDecoder.h"
#include "logs/LogInfo.h"
#include "logs/RxMode.h"
#include "platform/ByteBuffer.h"
#include "platform/GridCells.h"
#include "recording/ChannelScanner.h"
#include "recording/RawInfo.h"
#include "session/SessionUi.h"
#include "sys/SampleBlocks.h"
#include "timeline/SampleEnvelope.h"
#include "view/LogFilter.h"

namespace mv {

enum class ScanOutcome {
  Completed,  // every record read, closing record and suggested name made
  Refused,    // not a recording: "Invalid file." shown, nothing stored
  Failed,     // an error ended the scan; the records before it are kept
};

class RecordingSession {
 public:
  RecordingSession();

  // The open action once the dialog has chosen `path` and the file has been
  // read whole into `bytes`, which become WavStream without a copy.
  // With `blocks`, the scan reads the samples from it rather than from
  // WavStream, which then may be a view that reads the file lazily.
  ScanOutcome OpenRecording(std::string path, ByteBuffer bytes, SessionUi& ui,
                            SampleBlocks* blocks = nullptr);
  ScanOutcome OpenRecording(std::string path, std::vector<uint8_t> bytes, SessionUi& ui);

  // --- the open recording, read only ---
  const ByteBuffer& WavStream() const { return wavStream_; }
  // The image of the segment last built for playing.
  const std::vector<uint8_t>& PartWavStream() const { return partWavStream_; }
  // File offset of that segment's first byte, where its sound begins.
  int64_t PartWavStart() const { return partWavStart_; }
  int RawCount() const { return rawCount_; }
  const TRawInfo& RawData(int index) const { return rawData_[index]; }
  const TRawInfo& RawData1st() const { return rawData1st_; }
  int LogCount() const { return logCount_; }
  const TLogInfo& LogInfo(int index) const { return logInfo_[index]; }
  int LogDispCount() const { return logDispCount_; }
  bool SQSkipFlag() const { return sqSkipFlag_; }
  // Logs the full table could not take.
  int UnstoredLogs() const { return unstoredLogs_; }
  // The level of the samples for the timeline, made by the open action
  // while it scans when asked to beforehand (the companion's lists need
  // none); empty for a refused file.
  void KeepSampleEnvelope(bool keep) { keepEnvelope_ = keep; }
  const SampleEnvelope& Envelope() const { return envelope_; }

  // --- what the windows show ---
  const std::string& FileName() const {
    return fileName_;
  }  // full path of the last chosen recording
  const std::string& RenameFileEdit() const { return renameFileEdit_; }  // the suggested name
  const std::string& CountLabel() const { return countLabel_; }
  const std::string& WavSizeLabel() const { return wavSizeLabel_; }
  const std::string& RawCountLabel() const { return rawCountLabel_; }
  const GridCells& LogGrid() const { return logGrid_; }  // main window, 8 columns
  const GridCells& RawGrid() const { return rawGrid_; }  // record window, 10 columns
  // The same cells for the grid views that show them.
  GridCells& LogGridCells() { return logGrid_; }
  GridCells& RawGridCells() { return rawGrid_; }

  // --- filters ---
  const LogFilter& Filter() const { return filter_; }
  void SetFilter(const LogFilter& filter) { filter_ = filter; }
  // Shows the logs the filter admits, in table order, and the count label.
  void Disp_All_LogInfo();
  // The log grid reset: header row, 500 empty rows.
  void StringGrid_init();

  // --- playing ---
  // Builds the image of the logs shown in grid rows top..bottom (from the
  // first one's start to the last one's end) and gives its declared data
  // size (negative when there is nothing to play), or nothing when those
  // rows show no log.
  std::optional<int64_t> LogSegment(int top, int bottom);
  // The image from the record in record-window row top to the one in row
  // bottom; kPartWavNoImage when the rows show no record of the recording.
  int64_t RecordSegment(int top, int bottom);
  // The sound bytes of the whole recording as the player plays WavStream
  // (the samples the file holds), or kPartWavNoImage when it has none.
  int64_t WholeRecordingBytes() const;

  // Builds the image of WavStream[startPos, endPos) in PartWavStream and
  // gives its declared data size (negative when there is nothing to play).
  int64_t PartWav_Build(int64_t startPos, int64_t endPos);

  // --- text files, as EXPORT and "Save this information" write them ---
  // The shown rows of the log grid, title row first.
  std::string LogCsvLines() const;
  // Every row of the record window's grid, title row first.
  std::string RecordCsvLines() const;
  // Every field of each beacon record, in record order, title row first.
  std::string BeaconCsvLines() const;

  // --- beacon records ---
  // The decoded message of the beacon record shown in record-window row
  // `row`; nothing when the row shows no beacon record of the recording.
  std::optional<BeaconDetails> BeaconAt(int row) const;

 private:
  void RawData_init();
  void LogInfo_init();
  ScanOutcome PickupRawData(SessionUi& ui, SampleBlocks* blocks);
  void LogAnalysis();
  template <typename OnRecord>
  void ScanSamples(int64_t begin, int64_t end, SampleBlocks* blocks, OnRecord&& onRecord);
  void StoreRecord(SessionUi& ui);
  void AppendClosingRecord(uint32_t riffSize);
  void GrowRawGrid();

  ByteBuffer wavStream_;                // the whole file, byte for byte
  std::vector<uint8_t> partWavStream_;  // the image of the segment last built
  int64_t partWavStart_ = 0;
  std::unique_ptr<TRawInfo[]> rawData_;  // kRawCapacity entries
  int rawCount_ = 0;
  TRawInfo initRawData_;
  TRawInfo rawData1st_;
  std::unique_ptr<TLogInfo[]> logInfo_;  // kLogCapacity entries
  int logCount_ = 0;
  int logDispCount_ = 0;
  TLogInfo initLogInfo_;
  bool sqSkipFlag_ = false;
  int unstoredLogs_ = 0;
  RxModeTexts modeTexts_;
  ChannelScanner scanner_;  // DataBuf and DataPosition
  CospasDecoder cospas_;    // beacon corrector and its work buffers
  bool keepEnvelope_ = false;
  SampleEnvelope envelope_;

  std::string fileName_;
  std::string renameFileEdit_;
  std::string countLabel_ = "0 / 0 log(s)";
  std::string wavSizeLabel_ = "WavSizeLabel";
  std::string rawCountLabel_ = "RawCountLabel";
  GridCells logGrid_;
  GridCells rawGrid_;
  LogFilter filter_;
};

}  // namespace mv
