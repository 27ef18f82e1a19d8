#include "session/RecordingSession.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "beacon/BeaconDetailsText.h"
#include "logs/LogBuilder.h"
#include "output/CsvText.h"
#include "output/PartWav.h"
#include "platform/DateTime.h"
#include "platform/TextServices.h"
#include "rawview/RawGridText.h"
#include "recording/Container.h"
#include "recording/EventDecoder.h"
#include "recording/HuzuiDecoder.h"
#include "recording/RecordExtractor.h"
#include "recording/SuggestedName.h"
#include "view/LogGridRefresh.h"
#include "view/LogGridText.h"

namespace mv {
namespace {
// Blocks handed to the scan by a block reader: small enough to stay in the
// processor's cache between being read and being scanned.
constexpr int64_t kScanBlockBytes = int64_t{256} << 10;
}  // namespace

RecordingSession::RecordingSession()
    : rawData_(std::make_unique<TRawInfo[]>(kRawCapacity)),
      logInfo_(std::make_unique<TLogInfo[]>(kLogCapacity)),
      logGrid_(kLogGridColCount, kLogGridInitRows),
      rawGrid_(kRawGridColumns, kRawGridInitialRows) {
  // A freshly created table is all zero with empty texts.
  for (int i = 0; i < kRawCapacity; ++i) rawData_[i].Busy = 0;
  StringGrid_init();
  RawStringGrid_init_cells(rawGrid_);
}

ScanOutcome RecordingSession::OpenRecording(std::string path, std::vector<uint8_t> bytes,
                                            SessionUi& ui) {
  return OpenRecording(std::move(path), ByteBuffer(std::move(bytes)), ui);
}

ScanOutcome RecordingSession::OpenRecording(std::string path, ByteBuffer bytes, SessionUi& ui,
                                            SampleBlocks* blocks) {
  renameFileEdit_.clear();
  sqSkipFlag_ = false;
  envelope_.Reset(0);
  RawData_init();
  fileName_ = std::move(path);
  RawStringGrid_init_cells(rawGrid_);
  wavStream_ = std::move(bytes);
  const ScanOutcome outcome = PickupRawData(ui, blocks);
  StringGrid_init();
  LogInfo_init();
  LogAnalysis();  // ends with the refresh of the log grid
  return outcome;
}

void RecordingSession::RawData_init() {
  std::fill(rawData_.get(), rawData_.get() + kRawInitEntries, initRawData_);
  rawCount_ = 0;
}

void RecordingSession::LogInfo_init() { mv::LogInfo_init(logInfo_.get(), logCount_, initLogInfo_); }

template <typename OnRecord>
void RecordingSession::ScanSamples(int64_t begin, int64_t end, SampleBlocks* blocks,
                                   OnRecord&& onRecord) {
  if (!blocks && !keepEnvelope_) {
    scanner_.Scan(wavStream_.data(), begin, end, onRecord);
    return;
  }
  // The envelope takes each block just before the scan does, so the
  // samples are read from memory once for both. It goes on to the end when
  // the scan stops early (a full table, an error), which is rethrown once
  // the envelope is complete.
  if (keepEnvelope_) envelope_.Reset(begin, (end - begin) / 2);
  std::exception_ptr error;
  bool scanning = true;
  scanner_.Start();
  for (int64_t pos = begin; pos < end;) {
    const uint8_t* block = nullptr;
    const int64_t want = std::min(kScanBlockBytes, end - pos);  // even: whole samples
    int64_t got = want;
    if (blocks) {
      if (!scanning && !keepEnvelope_) break;
      const size_t given = blocks->Read(pos, static_cast<size_t>(want), block);
      got = static_cast<int64_t>(given) & ~int64_t{1};
      if (got <= 0) break;
    } else {
      block = wavStream_.data() + pos;
    }
    if (keepEnvelope_) envelope_.Add(block, got);
    if (scanning) {
      try {
        scanning = scanner_.Feed(block, pos, got, onRecord);
      } catch (...) {
        error = std::current_exception();
        scanning = false;
      }
    }
    pos += got;
  }
  if (keepEnvelope_) envelope_.Finish();
  if (error) std::rethrow_exception(error);
}

ScanOutcome RecordingSession::PickupRawData(SessionUi& ui, SampleBlocks* blocks) {
  const ContainerInfo container = WalkContainer(wavStream_.data(), wavStream_.size());
  wavSizeLabel_ = IntToHex(DeclaredFileLength(container.RiffSize), 8);
  if (container.status != ContainerInfo::Status::Ok) {
    ui.ShowMessage("Invalid file.");
    // Nothing of the refused file is listed, and nothing of the previous
    // recording may stay listed over it.
    RawStringGrid_SetRowCount(rawGrid_, rawCountLabel_, 0);
    return ScanOutcome::Refused;
  }

  rawCount_ = 0;
  try {
    ScanSamples(container.DataStart, container.DataEnd, blocks, [&] {
      StoreRecord(ui);
      ui.StillWorking();
      // The table keeps its last entry for the closing record: the scan
      // ends with the record that fills the rest.
      return rawCount_ < kRawScanLimit;
    });
  } catch (const ConvertError& e) {
    ui.ShowError(e.what());
    // The records read so far stay; the list shows exactly them, and no
    // closing record or suggested name is made from a scan that did not end.
    RawStringGrid_SetRowCount(rawGrid_, rawCountLabel_, rawCount_);
    return ScanOutcome::Failed;
  }

  AppendClosingRecord(container.RiffSize);
  RawStringGrid_SetRowCount(rawGrid_, rawCountLabel_, rawCount_);
  rawData1st_ = rawData_[0];
  renameFileEdit_ = SuggestedName(fileName_, rawData1st_);
  return ScanOutcome::Completed;
}

void RecordingSession::StoreRecord(SessionUi& ui) {
  const int n = rawCount_;
  const uint8_t* buf = scanner_.DataBuf;
  if (buf[0] == '-')
    rawData_[n] = EventData2RawData(buf, scanner_.DataPosition);
  else
    rawData_[n] = HuzuiData2RawData(buf, scanner_.DataPosition, cospas_);
  Disp_1_RawData(rawGrid_, n + 1, rawData_[n]);
  if (ReorderLateBeacon(rawData_.get(), n)) {
    Disp_1_RawData(rawGrid_, n, rawData_[n - 1]);
    Disp_1_RawData(rawGrid_, n + 1, rawData_[n]);
  }
  if (n == kRawScanLimit - 1) ui.ShowMessage("Over");
  rawCount_ = n + 1;
  GrowRawGrid();
}

void RecordingSession::GrowRawGrid() {
  if (rawCount_ >= rawGrid_.RowCount() - 10) rawGrid_.SetRowCount(rawGrid_.RowCount() + 200);
}

void RecordingSession::AppendClosingRecord(uint32_t riffSize) {
  // The mode bytes are those the scan's assembly buffer holds last.
  std::optional<TRawInfo> closing =
      ClosingRecord(rawData_.get(), rawCount_, riffSize, scanner_.DataBuf + 38);
  if (!closing) return;
  rawData_[rawCount_] = std::move(*closing);
  Disp_1_RawData(rawGrid_, rawCount_ + 1, rawData_[rawCount_]);
  ++rawCount_;
  GrowRawGrid();
}

void RecordingSession::StringGrid_init() { StringGrid_init_cells(logGrid_); }

void RecordingSession::LogAnalysis() {
  unstoredLogs_ =
      mv::LogAnalysis(rawData_.get(), rawCount_, logInfo_.get(), logCount_, sqSkipFlag_, modeTexts_)
          .UnstoredLogs;
  Disp_All_LogInfo();
}

void RecordingSession::Disp_All_LogInfo() {
  logDispCount_ = mv::Disp_All_LogInfo(logGrid_, logInfo_.get(), logCount_, filter_, sqSkipFlag_);
  countLabel_ = CountLabelText(logDispCount_, logCount_);
}

int64_t RecordingSession::PartWav_Build(int64_t startPos, int64_t endPos) {
  partWavStart_ = startPos;
  return mv::PartWav_Build(wavStream_.data(), wavStream_.size(), startPos, endPos, partWavStream_);
}

int64_t RecordingSession::WholeRecordingBytes() const {
  const ContainerInfo container = WalkContainer(wavStream_.data(), wavStream_.size());
  if (container.status != ContainerInfo::Status::Ok) return kPartWavNoImage;
  return container.DataEnd - container.DataStart;
}

std::optional<int64_t> RecordingSession::LogSegment(int top, int bottom) {
  if (top < 1 || top > logDispCount_ || bottom < 1 || bottom > logDispCount_) return std::nullopt;
  const int first = logGrid_.Object(top);
  const int last = logGrid_.Object(bottom);
  if (first < 0 || first >= logCount_ || last < 0 || last >= logCount_) return std::nullopt;
  return PartWav_Build(logInfo_[first].StartPos, logInfo_[last].EndPos);
}

int64_t RecordingSession::RecordSegment(int top, int bottom) {
  // Only rows that show a record of the open recording have positions.
  if (top < 1 || bottom < top || bottom > rawCount_) return kPartWavNoImage;
  return PartWav_Build(rawData_[top - 1].Position, rawData_[bottom - 1].Position);
}

std::string RecordingSession::LogCsvLines() const { return CsvLines(logGrid_, 0, logDispCount_); }

std::string RecordingSession::RecordCsvLines() const {
  return CsvLines(rawGrid_, 0, rawGrid_.RowCount() - 1);
}

std::string RecordingSession::BeaconCsvLines() const {
  std::string out = BeaconCsvTitle() + "\r\n";
  for (int i = 0; i < rawCount_; ++i) {
    if (rawData_[i].DataType != kHuzuiTypeD4) continue;
    // Timing and position exactly as the record window shows them.
    out += BeaconCsvLine(rawGrid_.Cell(kRawColTiming, i + 1), rawGrid_.Cell(kRawColPosition, i + 1),
                         DecodeBeaconDetails(rawData_[i].Info1));
    out += "\r\n";
  }
  return out;
}

std::vector<BeaconMapEntry> RecordingSession::BeaconMapEntries() const {
  std::vector<BeaconMapEntry> out;
  double lastEvent = 0.0;
  for (int i = 0; i < rawCount_; ++i) {
    const TRawInfo& r = rawData_[i];
    if (r.DataType == kEventRecordType && r.Time != 0.0) lastEvent = r.Time;
    if (r.DataType != kHuzuiTypeD4) continue;
    // xsd:dateTime, whatever separators the user's locale has.
    out.push_back({lastEvent == 0.0 ? std::string()
                                    : FormatDateTime("yyyy-mm-ddThh:nn:ss", lastEvent, {'-', ':'}),
                   rawGrid_.Cell(kRawColTiming, i + 1), rawGrid_.Cell(kRawColPosition, i + 1),
                   DecodeBeaconDetails(r.Info1)});
  }
  return out;
}

std::optional<BeaconDetails> RecordingSession::BeaconAt(int row) const {
  if (row < 1 || row > rawCount_ || rawData_[row - 1].DataType != kHuzuiTypeD4) return std::nullopt;
  return DecodeBeaconDetails(rawData_[row - 1].Info1);
}

}  // namespace mv
