#include "session/RecordingSession.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <thread>
#include <utility>

#include "beacon/BeaconDetailsText.h"
#include "logs/LogBuilder.h"
#include "output/CsvText.h"
#include "output/LabelText.h"
#include "output/PartWav.h"
#include "platform/DateTime.h"
#include "platform/TextServices.h"
#include "rawview/RawGridText.h"
#include "recording/Container.h"
#include "recording/EventDecoder.h"
#include "recording/HuzuiDecoder.h"
#include "recording/RecordExtractor.h"
#include "recording/SuggestedName.h"
#include "session/SharedScan.h"
#include "view/CellText.h"
#include "view/ElapsedTime.h"
#include "view/LogGridText.h"
#include "view/ShownLogs.h"

namespace mv {
namespace {
// Blocks handed to the scan by a block reader: small enough to stay in the
// processor's cache between being read and being scanned.
constexpr int64_t kScanBlockBytes = int64_t{256} << 10;

// The bytes of sound per second that the format chunk (always the first,
// at byte 12) declares; the receiver's 76,800 when it says none.
int64_t DataBytesPerSecond(const uint8_t* file, int64_t dataStart) {
  if (dataStart < 32) return 76800;
  const uint32_t rate = uint32_t{file[28]} | uint32_t{file[29]} << 8 | uint32_t{file[30]} << 16 |
                        uint32_t{file[31]} << 24;
  return rate > 0 ? rate : 76800;
}

// Why "Invalid file.": what the walk of the container did not find.
std::string RefusalReason(ContainerInfo::Status status) {
  if (status == ContainerInfo::Status::NoData)
    return "The file is a WAV file, but no \"data\" chunk with audio follows its format "
           "chunk; it may have been cut off just after its header.";
  return "The file does not begin as the receiver's recordings do (\"RIFF\", \"WAVE\" and "
         "then the \"fmt \" chunk): it is no WAV recording, or its header is damaged.";
}
}  // namespace

RecordingSession::RecordingSession() : rawData_(kRawCapacity) {
  // A freshly created table is all zero with empty texts.
  for (TRawInfo& r : rawData_) r.Busy = 0;
}

OpenOutcome RecordingSession::OpenRecording(std::string path, std::vector<uint8_t> bytes,
                                            SessionUi& ui) {
  return OpenRecording(std::move(path), ByteBuffer(std::move(bytes)), ui);
}

OpenOutcome RecordingSession::OpenRecording(std::string path, ByteBuffer bytes, SessionUi& ui,
                                            SampleBlocks* blocks) {
  suggestedName_.clear();
  sqSkipFlag_ = false;
  recordTableFull_ = false;
  readStopPosition_ = -1;
  missingAudioBytes_ = 0;
  envelope_.Reset(0);
  RawData_init();
  fileName_ = std::move(path);
  sound_.reset();  // it reads the old file into the old bytes
  soundError_.clear();
  stretchFrom_ = stretchEnd_ = stretchRate_ = brought_ = released_ = 0;
  wavStream_ = std::move(bytes);
  const OpenOutcome outcome = PickupRawData(ui, blocks);
  LogAnalysis();  // ends with the refresh of the shown logs
  if (outcome == OpenOutcome::Completed && UnstoredLogs() > 0) {
    // Every record is listed, yet receptions are missing from the logs:
    // said, so that the list is not taken for the whole recording.
    ui.ShowLimitReached(LogTableFullText(LogsLeftOut()), LogTableFullInformative(ui));
    return OpenOutcome::LogTableFull;
  }
  return outcome;
}

std::string RecordingSession::LogTableFullText(int leftOut) {
  // Every row there, but the last one's reception may go on past it.
  if (leftOut == 0) return "The last log may be cut short: the log table is full";
  return std::to_string(leftOut) + (leftOut == 1 ? " log was" : " logs were") +
         " left out: the log table is full";
}

namespace {

// "12,345": the counts of the message, grouped as its "2,001" is.
std::string Grouped(int64_t n) {
  std::string digits = std::to_string(n);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(size_t(at), ",");
  return digits;
}

}  // namespace

std::string RecordingSession::LogTableFullInformative(const SessionUi& ui) const {
  return "The list holds " + Grouped(LogCount()) + " of the recording's " +
         Grouped(WholeLogCount()) +
         " logs. The log table holds 2,001 logs as they are read, before touching ones are "
         "joined and short ones dropped, and was full from the reception at " +
         FormatDateTime(kDateTimePattern, FirstUnstoredLogTime()) + " (" +
         PositionByte2Time(FirstUnstoredLogPos()) +
         " of the audio) on: the logs from there are not in the list, though every record is. " +
         ui.HowToReadWhole();
}

void RecordingSession::Close() {
  struct Quiet : SessionUi {
    void ShowMessage(const std::string&) override {}
    void ShowError(const std::string&) override {}
  } quiet;
  OpenRecording(std::string(), ByteBuffer(), quiet);
}

void RecordingSession::RawData_init() {
  // A table grown by a recording read whole goes back to its own size.
  if (rawData_.size() > size_t{kRawCapacity}) {
    rawData_.resize(kRawCapacity);
    rawData_.shrink_to_fit();
  }
  std::fill(rawData_.begin(), rawData_.begin() + kRawInitEntries, initRawData_);
  rawCount_ = 0;
}

namespace {

// The samples of a recording read whole (a pipe): handed out where they
// lie in the view.
class ViewBlocks : public SampleBlocks {
 public:
  explicit ViewBlocks(const ByteBuffer& view) : view_(view) {}
  size_t Read(int64_t offset, size_t size, const uint8_t*& data) override {
    const auto at = static_cast<size_t>(offset);
    if (at >= view_.size()) return 0;
    data = view_.data() + at;
    return std::min(size, view_.size() - at);
  }

 private:
  const ByteBuffer& view_;
};

}  // namespace

template <typename OnRecord>
void RecordingSession::ScanSamples(int64_t begin, int64_t end, SampleBlocks* blocks,
                                   OnRecord&& onRecord) {
  if (!blocks && !keepEnvelope_) {
    scanner_.Scan(wavStream_.data(), begin, end, onRecord);
    return;
  }
  ViewBlocks inView(wavStream_);
  SampleBlocks& reader = blocks ? *blocks : inView;
  // The envelope takes each block with the scan. It goes on to the end
  // when the scan stops early (a full table, an error), which is rethrown
  // once the envelope is complete.
  SampleEnvelope* const envelope = keepEnvelope_ ? &envelope_ : nullptr;
  if (envelope) envelope->Reset(begin, (end - begin) / 2);
  struct Closing {
    SampleEnvelope* envelope;
    ~Closing() {
      if (envelope) envelope->Finish();
    }
  } closing{envelope};
  // A long recording is scanned by two threads when a second processor is
  // there.
  std::unique_ptr<SampleBlocks> second;
  if (blocks && end - begin >= kSharedScanMinBytes && std::thread::hardware_concurrency() >= 2)
    second = blocks->SecondReader();
  if (second) {
    ScanOnTwoThreads(scanner_, reader, *second, begin, end, kScanBlockBytes, onRecord, envelope);
  } else {
    scanner_.Start();
    ScanBlocks(scanner_, reader, begin, end, kScanBlockBytes, onRecord, envelope);
  }
}

OpenOutcome RecordingSession::PickupRawData(SessionUi& ui, SampleBlocks* blocks) {
  const ContainerInfo container = WalkContainer(wavStream_.data(), wavStream_.size());
  wavSizeText_ = IntToHex(DeclaredFileLength(container.RiffSize), 8);
  if (container.status != ContainerInfo::Status::Ok) {
    ui.ShowExplainedMessage("Invalid file.", RefusalReason(container.status));
    // Nothing of the refused file is listed, and nothing of the previous
    // recording may stay listed over it.
    recordCountText_ = std::to_string(rawCount_);  // no record: "0"
    return OpenOutcome::Refused;
  }

  missingAudioBytes_ = container.DeclaredDataEnd - container.DataEnd;
  rawCount_ = 0;
  try {
    ScanSamples(container.DataStart, container.DataEnd, blocks, [&] {
      StoreRecord();
      ui.StillWorking();
      // The table keeps its last entry for the closing record: the scan
      // ends with the record that fills the rest.
      return readWhole_ || rawCount_ < kRawScanLimit;
    });
  } catch (const ConvertError& e) {
    ui.ShowError(e.what());
    // The records read so far stay; the list shows exactly them, and no
    // closing record or suggested name is made from a scan that did not end.
    recordCountText_ = std::to_string(rawCount_);
    return OpenOutcome::FailedOnDate;
  }

  if (recordTableFull_) {
    // What was read is kept, and ends where reading stopped: the records'
    // order may put a late beacon last, so the later of the last two.
    readStopPosition_ = rawData_[static_cast<size_t>(rawCount_ - 1)].Position;
    if (rawCount_ >= 2)
      readStopPosition_ =
          std::max(readStopPosition_, rawData_[static_cast<size_t>(rawCount_ - 2)].Position);
    ui.ShowLimitReached(
        "Over", std::string("The recording holds more than 20,000") +
                    " records. Reading stopped at " + PositionByte2Time(readStopPosition_) +
                    " of the audio; the rest of the file was not read. " + ui.HowToReadWhole());
  }
  AppendClosingRecord(container.RiffSize);
  recordCountText_ = std::to_string(rawCount_);
  rawData1st_ = rawData_[0];
  // The name is the first record's date: a file without records (a song,
  // any WAV not from the receiver) or starting with an undated accompanying
  // record has none to give, and a name made of the zero date would be a lie.
  if (rawCount_ > 0 && rawData1st_.Time != 0)
    suggestedName_ = mv::SuggestedName(fileName_, rawData1st_);
  return recordTableFull_ ? OpenOutcome::RecordTableFull : OpenOutcome::Completed;
}

void RecordingSession::StoreRecord() {
  const int n = rawCount_;
  // Read whole, the table grows; the last entry stays free for the
  // closing record.
  if (static_cast<size_t>(n) + 2 > rawData_.size()) rawData_.resize(rawData_.size() * 3 / 2);
  const uint8_t* buf = scanner_.DataBuf;
  if (buf[0] == '-')
    rawData_[n] = EventData2RawData(buf, scanner_.DataPosition);
  else
    rawData_[n] = HuzuiData2RawData(buf, scanner_.DataPosition, cospas_);
  ReorderLateBeacon(rawData_.data(), n);
  if (n == kRawScanLimit - 1 && !readWhole_) recordTableFull_ = true;
  rawCount_ = n + 1;
}

void RecordingSession::AppendClosingRecord(uint32_t riffSize) {
  // The mode bytes are those the scan's assembly buffer holds last.
  std::optional<TRawInfo> closing = ClosingRecord(
      rawData_.data(), rawCount_, riffSize, scanner_.DataBuf + 38,
      readStopPosition_ >= 0 ? std::optional<int64_t>(readStopPosition_) : std::nullopt);
  if (!closing) return;
  rawData_[rawCount_] = std::move(*closing);
  ++rawCount_;
}

void RecordingSession::LogAnalysis() {
  logsLeftOut_ =
      mv::LogAnalysis(rawData_.data(), rawCount_, logInfo_,
                      readWhole_ ? kNoLogCapacity : kLogCapacity, sqSkipFlag_, modeTexts_);
  wholeLogCount_ = 0;
  if (logsLeftOut_.Overflowed()) {
    // The table counts logs as the walk ends them, before touching ones are
    // joined and short ones dropped: the rows left out are counted on a
    // walk without a bound (a few thousand logs), so that the numbers the
    // user is told add up to what READ WHOLE shows.
    std::vector<TLogInfo> whole;
    bool skip = false;
    RxModeTexts texts;
    mv::LogAnalysis(rawData_.data(), rawCount_, whole, kNoLogCapacity, skip, texts);
    wholeLogCount_ = static_cast<int>(whole.size());
  }
  RefreshShownLogs();
}

void RecordingSession::RefreshShownLogs() {
  shownLogs_ = mv::ShownLogs(logInfo_.data(), LogCount(), filter_);
  countText_ = CountLabelText(ShownLogCount(), LogCount());
}

int RecordingSession::LogAtRow(int row) const {
  if (row < 1 || row > ShownLogCount()) return -1;
  return shownLogs_[static_cast<size_t>(row - 1)];
}

int RecordingSession::RowOfLog(int logIndex) const {
  const auto it = std::lower_bound(shownLogs_.begin(), shownLogs_.end(), logIndex);
  return it != shownLogs_.end() && *it == logIndex ? static_cast<int>(it - shownLogs_.begin()) + 1
                                                   : 0;
}

int64_t RecordingSession::PartWav_Build(int64_t startPos, int64_t endPos) {
  partWavStart_ = startPos;
  soundError_.clear();
  if (!sound_)
    return mv::PartWav_Build(wavStream_.data(), wavStream_.size(), startPos, endPos,
                             partWavStream_);
  // The segment's bytes are read for the image and let go once it is made;
  // the header stays.
  const int64_t dataStart = WalkContainer(wavStream_.data(), wavStream_.size()).DataStart;
  const int64_t from = std::max(startPos, dataStart), to = std::max(endPos, from);
  if (!sound_->Bring(from, to)) {
    soundError_ = sound_->Error();
    partWavStream_.clear();
    return kPartWavNoImage;
  }
  const int64_t n =
      mv::PartWav_Build(wavStream_.data(), wavStream_.size(), startPos, endPos, partWavStream_);
  sound_->Release(from, to);
  return n;
}

std::optional<RecordingSession::SoundStretch> RecordingSession::StartSoundStretch(int64_t from,
                                                                                  int64_t end,
                                                                                  double speed) {
  soundError_.clear();
  if (!sound_) return std::nullopt;
  const ContainerInfo container = WalkContainer(wavStream_.data(), wavStream_.size());
  if (container.status != ContainerInfo::Status::Ok) return std::nullopt;
  const int64_t head = container.DataStart;
  const auto size = static_cast<int64_t>(wavStream_.size());
  // What was brought for an earlier stretch is let go: its pages may hold
  // a header written over the samples.
  sound_->Release(head, size);
  SoundStretch stretch;
  if (from <= head && speed == 1.0) {
    stretch = {wavStream_.data(), wavStream_.size(), WholeRecordingBytes(), head};
  } else {
    // Room for the header before the first sample played; whole samples.
    from = std::max(from, 2 * head);
    from = head + ((from - head) & ~int64_t{1});
    if (from >= size) return std::nullopt;
    uint8_t* const image = wavStream_.data() + (from - head);
    std::copy(wavStream_.data(), wavStream_.data() + head, image);
    const int64_t n = std::max<int64_t>(0, std::min(end - from - 2, size - from));
    const auto le32 = [](uint8_t* at, uint64_t v) {
      for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
    };
    le32(image + head - 4, static_cast<uint64_t>(n));
    le32(image + 4, static_cast<uint64_t>(n + head - 8));
    if (speed != 1.0 && head >= 32) {
      // A higher rate in the header: the samples play faster.
      for (const int at : {24, 28}) {
        const uint32_t v = uint32_t{image[at]} | uint32_t{image[at + 1]} << 8 |
                           uint32_t{image[at + 2]} << 16 | uint32_t{image[at + 3]} << 24;
        le32(image + at, static_cast<uint64_t>(std::llround(v * speed)));
      }
    }
    stretch = {image, static_cast<size_t>(head + std::min(end, size) - from), n, from};
  }
  stretchFrom_ = stretch.From;
  stretchEnd_ = std::min(end, size);
  stretchRate_ = static_cast<int64_t>(
      std::llround(static_cast<double>(DataBytesPerSecond(wavStream_.data(), head)) * speed));
  brought_ = released_ = stretchFrom_;
  if (!KeepSoundAhead(0)) return std::nullopt;
  return stretch;
}

bool RecordingSession::KeepSoundAhead(int64_t playedMicroseconds) {
  if (!sound_ || stretchRate_ == 0) return true;
  const int64_t at = stretchFrom_ + static_cast<int64_t>(static_cast<double>(playedMicroseconds) *
                                                         static_cast<double>(stretchRate_) / 1e6);
  // Ten seconds ahead: the player takes a fifth of a second at a time, and
  // a busy window may be late to call.
  const int64_t ahead = std::min(at + 10 * stretchRate_, stretchEnd_);
  const int64_t from = std::max(at, brought_);
  if (from < ahead) {
    if (!sound_->Bring(from, ahead)) {
      soundError_ = sound_->Error();
      return false;
    }
    brought_ = ahead;
  }
  const int64_t behind = std::min(at - 2 * stretchRate_, brought_);
  if (behind > released_) {
    sound_->Release(released_, behind);
    released_ = behind;
  }
  return true;
}

int64_t RecordingSession::WholeRecordingBytes() const {
  const ContainerInfo container = WalkContainer(wavStream_.data(), wavStream_.size());
  if (container.status != ContainerInfo::Status::Ok) return kPartWavNoImage;
  return container.DataEnd - container.DataStart;
}

std::optional<int64_t> RecordingSession::LogSegment(int top, int bottom) {
  const int first = LogAtRow(top);
  const int last = LogAtRow(bottom);
  if (first < 0 || last < 0) return std::nullopt;
  return PartWav_Build(logInfo_[first].StartPos, logInfo_[last].EndPos);
}

int64_t RecordingSession::RecordSegment(int top, int bottom) {
  // Only rows that show a record of the open recording have positions.
  if (top < 1 || bottom < top || bottom > rawCount_) return kPartWavNoImage;
  return PartWav_Build(rawData_[top - 1].Position, rawData_[bottom - 1].Position);
}

std::string RecordingSession::LogCsvLines() const { return CsvLines(logRows_); }

std::string RecordingSession::LogLabelLines() const {
  const ContainerInfo container = WalkContainer(wavStream_.data(), wavStream_.size());
  std::vector<AudioLabel> labels;
  labels.reserve(shownLogs_.size());
  for (const int log : shownLogs_) {
    const TLogInfo& info = logInfo_[static_cast<size_t>(log)];
    const LogRowTexts cells = LogRowCells(info, sqSkipFlag_);
    std::string text;
    for (const int col : {kLogColStart, kLogColFreq, kLogColMode, kLogColVarious}) {
      const std::string& cell = cells[static_cast<size_t>(col)];
      if (cell.empty()) continue;
      if (!text.empty()) text += ' ';
      text += cell;
    }
    labels.push_back({info.StartPos, info.EndPos, std::move(text)});
  }
  return AudioLabelText(labels, container.DataStart);
}

std::string RecordingSession::RecordCsvLines() const { return CsvLines(recordRows_); }

std::string RecordingSession::BeaconCsvLines() const {
  std::string out = BeaconCsvTitle() + "\r\n";
  for (int i = 0; i < rawCount_; ++i) {
    if (rawData_[i].DataType != kHuzuiTypeD4) continue;
    // Timing and position exactly as the record window shows them.
    const RecordRowTexts row = RecordRowCells(rawData_[i]);
    out += BeaconCsvLine(row[kRawColTiming], row[kRawColPosition],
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
    RecordRowTexts row = RecordRowCells(r);
    out.push_back({lastEvent == 0.0 ? std::string()
                                    : FormatDateTime("yyyy-mm-ddThh:nn:ss", lastEvent, {'-', ':'}),
                   std::move(row[kRawColTiming]), std::move(row[kRawColPosition]),
                   DecodeBeaconDetails(r.Info1)});
  }
  return out;
}

std::optional<BeaconDetails> RecordingSession::BeaconAt(int row) const {
  if (row < 1 || row > rawCount_ || rawData_[row - 1].DataType != kHuzuiTypeD4) return std::nullopt;
  return DecodeBeaconDetails(rawData_[row - 1].Info1);
}

}  // namespace mv
