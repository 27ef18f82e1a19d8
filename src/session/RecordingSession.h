#pragma once
// Everything the program knows about the open recording: the file in
// memory, the record and log tables, which logs the filters show, the
// labels' texts,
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
#include "beacon/BeaconMap.h"
#include "beacon/CospasDecoder.h"
#include "logs/LogBuilder.h"
#include "logs/LogInfo.h"
#include "logs/RxMode.h"
#include "platform/ByteBuffer.h"
#include "recording/ChannelScanner.h"
#include "recording/RawInfo.h"
#include "session/OpenOutcome.h"
#include "session/RecordListRows.h"
#include "session/SessionUi.h"
#include "session/ShownLogRows.h"
#include "session/SoundBytes.h"
#include "sys/SampleBlocks.h"
#include "timeline/SampleEnvelope.h"
#include "view/LogFilter.h"

namespace mv {

class RecordingSession {
 public:
  RecordingSession();
  RecordingSession(const RecordingSession&) = delete;
  RecordingSession& operator=(const RecordingSession&) = delete;

  // The open action once the file's bytes are at hand (OpenRecordingFile
  // reads them): `bytes` become WavStream without a copy. With `blocks`,
  // the scan reads the samples from it rather than from WavStream, which
  // then may be a view that reads the file lazily. Gives Completed,
  // Refused, FailedOnDate, RecordTableFull or LogTableFull.
  OpenOutcome OpenRecording(std::string path, ByteBuffer bytes, SessionUi& ui,
                            SampleBlocks* blocks = nullptr);
  OpenOutcome OpenRecording(std::string path, std::vector<uint8_t> bytes, SessionUi& ui);
  // Lets go of the recording and the tables' texts, as after a refused file.
  void Close();
  // The open recording's file now goes by `path` (RENAME): what is read
  // later, and every name shown or offered, follows it.
  void RecordingRenamed(std::string path) { fileName_ = std::move(path); }

  // Whether the next opens read recordings whole: the record and log tables
  // grow as far as the recording needs, past the 20,000 records and 2,001
  // logs they hold otherwise, and "Over" never stops a scan.
  void SetReadWhole(bool whole) { readWhole_ = whole; }
  bool ReadWhole() const { return readWhole_; }

  // The window's recordings keep no samples in memory: WavStream holds
  // the header, and `sound` brings the bytes of what is played from the
  // file (given after the open, kept until the next). Without it, every
  // byte is in WavStream.
  void PlayFrom(std::unique_ptr<SoundBytes> sound) { sound_ = std::move(sound); }
  // A stretch of the recording played where it lies in WavStream, so that
  // hours of sound cost no copy: `Image` is the recording itself when it
  // starts at the first sample at its own speed, else a copy of the
  // recording's header written just before `From` (From is moved past the
  // first samples to make room), declaring `N` bytes at `speed` times the
  // recorded rate. The first seconds are brought from the file; then
  // KeepSoundAhead brings more as it plays. Only for a recording whose
  // samples are not all in memory (PlayFrom given): nothing else, nor on
  // an error (SoundError() says which).
  struct SoundStretch {
    const uint8_t* Image = nullptr;
    size_t Size = 0;
    int64_t N = 0;
    int64_t From = 0;
  };
  std::optional<SoundStretch> StartSoundStretch(int64_t from, int64_t end, double speed);
  // While that stretch plays: brings the sound a few seconds ahead of the
  // `playedMicroseconds` heard so far and lets go of what lies well
  // behind; false, with SoundError(), when the file cannot give it.
  bool KeepSoundAhead(int64_t playedMicroseconds);
  // Why the last segment or stretch could not be read from the file;
  // empty when it was.
  const std::string& SoundError() const { return soundError_; }

  // --- the open recording, read only ---
  const ByteBuffer& WavStream() const { return wavStream_; }
  // The image of the segment last built for playing.
  const std::vector<uint8_t>& PartWavStream() const { return partWavStream_; }
  // File offset of that segment's first byte, where its sound begins.
  int64_t PartWavStart() const { return partWavStart_; }
  int RawCount() const { return rawCount_; }
  const TRawInfo& RawData(int index) const { return rawData_[static_cast<size_t>(index)]; }
  const TRawInfo& RawData1st() const { return rawData1st_; }
  int LogCount() const { return static_cast<int>(logInfo_.size()); }
  const TLogInfo& LogInfo(int index) const { return logInfo_[static_cast<size_t>(index)]; }
  // The whole log table, LogCount() entries.
  const TLogInfo* Logs() const { return logInfo_.data(); }
  // The logs the filters let through, by their index in the log table, in
  // table order: grid row r (from 1) shows log ShownLogs()[r - 1].
  const std::vector<int>& ShownLogs() const { return shownLogs_; }
  int ShownLogCount() const { return static_cast<int>(shownLogs_.size()); }
  bool SQSkipFlag() const { return sqSkipFlag_; }
  // Logs the full table could not take, and the start time and audio
  // position of the first of them.
  int UnstoredLogs() const { return logsLeftOut_.UnstoredLogs; }
  // The log rows the recording gives read whole, and those the full table
  // left out of them: the logs the table took, joined and dropped, and
  // these add up to the whole. Both 0 unless the table filled.
  int WholeLogCount() const { return wholeLogCount_; }
  int LogsLeftOut() const { return wholeLogCount_ > 0 ? wholeLogCount_ - LogCount() : 0; }
  double FirstUnstoredLogTime() const { return logsLeftOut_.FirstUnstoredTime; }
  int64_t FirstUnstoredLogPos() const { return logsLeftOut_.FirstUnstoredPos; }
  // Where reading stopped when the record table filled ("Over"): the audio
  // position of the last record read; -1 when the recording was read to its
  // end.
  int64_t ReadStopPosition() const { return readStopPosition_; }
  // The bytes of audio the data chunk declares beyond the end of the file
  // (a recording cut short by a full card or a copy that stopped); 0 for a
  // whole one.
  int64_t MissingAudioBytes() const { return missingAudioBytes_; }
  // The level of the samples for the timeline, made by the open action
  // while it scans when asked to beforehand (the companion's lists need
  // none); empty for a refused file.
  void KeepSampleEnvelope(bool keep) { keepEnvelope_ = keep; }
  const SampleEnvelope& Envelope() const { return envelope_; }

  // --- what the windows show ---
  // Full path of the last chosen recording.
  const std::string& FileName() const { return fileName_; }
  // The name built from the first record, offered for SAVE AS and RENAME;
  // empty when the scan did not end, or when there is no first record or it
  // carries no date.
  const std::string& SuggestedName() const { return suggestedName_; }
  // "<shown> / <total> log(s)".
  const std::string& CountText() const { return countText_; }
  // The declared file length in hex, and the number of records.
  const std::string& WavSizeText() const { return wavSizeText_; }
  const std::string& RecordCountText() const { return recordCountText_; }
  // The rows of the main grid (8 columns) and of the record window (10).
  const TableRows& LogRows() const { return logRows_; }
  const TableRows& RecordRows() const { return recordRows_; }
  // The log of main-grid row `row` (from 1), or -1 when the row shows none.
  int LogAtRow(int row) const;
  // The main-grid row (from 1) that shows log `logIndex`, or 0 when none does.
  int RowOfLog(int logIndex) const;

  // --- filters ---
  const LogFilter& Filter() const { return filter_; }
  void SetFilter(const LogFilter& filter) { filter_ = filter; }
  // Shows the logs the filter admits, in table order, and the count label.
  void RefreshShownLogs();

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
  // The shown logs' rows, title row first.
  std::string LogCsvLines() const;
  // The shown logs as an audio editors' label file (output/LabelText.h):
  // each log's stretch and its start time, frequency, mode and VARIOUS.
  std::string LogLabelLines() const;
  // Every record's row, title row first.
  std::string RecordCsvLines() const;
  // Every field of each beacon record, in record order, title row first.
  std::string BeaconCsvLines() const;
  // Each beacon record in record order, for the map of their positions;
  // its time is that of the last event record before it, as the library
  // dates beacons.
  std::vector<BeaconMapEntry> BeaconMapEntries() const;

  // --- beacon records ---
  // The decoded message of the beacon record shown in record-window row
  // `row`; nothing when the row shows no beacon record of the recording.
  std::optional<BeaconDetails> BeaconAt(int row) const;

 private:
  void RawData_init();
  OpenOutcome PickupRawData(SessionUi& ui, SampleBlocks* blocks);
  void LogAnalysis();
  template <typename OnRecord>
  void ScanSamples(int64_t begin, int64_t end, SampleBlocks* blocks, OnRecord&& onRecord);
  void StoreRecord();
  void AppendClosingRecord(uint32_t riffSize);
  // The message for logs the full log table could not take: how many, of
  // how many, from when on, and how to read them all.
  static std::string LogTableFullText(int leftOut);
  std::string LogTableFullInformative(const SessionUi& ui) const;

  ByteBuffer wavStream_;               // the whole file, byte for byte
  std::unique_ptr<SoundBytes> sound_;  // brings WavStream's samples when not all there
  std::string soundError_;
  // The stretch that plays: WavStream holds [released_, brought_) of it.
  int64_t stretchFrom_ = 0, stretchEnd_ = 0, stretchRate_ = 0;
  int64_t brought_ = 0, released_ = 0;
  std::vector<uint8_t> partWavStream_;  // the image of the segment last built
  int64_t partWavStart_ = 0;
  std::vector<TRawInfo> rawData_;  // kRawCapacity entries, more when read whole
  int rawCount_ = 0;
  TRawInfo initRawData_;
  TRawInfo rawData1st_;
  std::vector<TLogInfo> logInfo_;  // the logs, at most kLogCapacity unless read whole
  std::vector<int> shownLogs_;
  bool sqSkipFlag_ = false;
  LogAnalysisResult logsLeftOut_;
  int wholeLogCount_ = 0;
  bool readWhole_ = false;
  bool recordTableFull_ = false;
  int64_t readStopPosition_ = -1;
  int64_t missingAudioBytes_ = 0;
  RxModeTexts modeTexts_;
  ChannelScanner scanner_;  // DataBuf and DataPosition
  CospasDecoder cospas_;    // beacon corrector and its work buffers
  bool keepEnvelope_ = false;
  SampleEnvelope envelope_;

  std::string fileName_;
  std::string suggestedName_;
  std::string countText_ = "0 / 0 log(s)";
  std::string wavSizeText_ = "WavSizeLabel";
  std::string recordCountText_ = "RawCountLabel";
  ShownLogRows logRows_{*this};
  RecordListRows recordRows_{*this};
  LogFilter filter_;
};

}  // namespace mv
