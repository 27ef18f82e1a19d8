#include "app/RecordingSession.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "output/PartWav.h"
#include "platform/DateTime.h"
#include "platform/TextServices.h"
#include "rawview/RawGridText.h"
#include "recording/Container.h"
#include "recording/EventDecoder.h"
#include "recording/HuzuiDecoder.h"
#include "recording/SuggestedName.h"

namespace mv {
namespace {
// A beacon record that follows an idle event record this closely (two event
// records' worth of samples) belongs before it: the receiver reports the
// beacon after the end of the reception it came in.
constexpr int64_t kBeaconReorderDistance = 164;
// Blocks handed to the scan by a block reader: small enough to stay in the
// processor's cache between being read and being scanned.
constexpr int64_t kScanBlockBytes = int64_t{256} << 10;
}  // namespace

RecordingSession::RecordingSession()
    : RawData(std::make_unique<TRawInfo[]>(kRawCapacity)),
      LogInfo(std::make_unique<TLogInfo[]>(kLogCapacity)),
      LogGrid(8, 500),
      RawGrid(kRawGridColumns, kRawGridInitialRows) {
  // A freshly created table is all zero with empty texts.
  for (int i = 0; i < kRawCapacity; ++i) RawData[i].Busy = 0;
  StringGrid_init();
  RawStringGrid_init_cells(RawGrid);
}

ScanOutcome RecordingSession::OpenRecording(std::string path, std::vector<uint8_t> bytes,
                                            SessionUi& ui) {
  return OpenRecording(std::move(path), ByteBuffer(std::move(bytes)), ui);
}

ScanOutcome RecordingSession::OpenRecording(std::string path, ByteBuffer bytes, SessionUi& ui,
                                            SampleBlocks* blocks) {
  RenameFileEdit.clear();
  SQSkipFlag = false;
  RawData_init();
  FileName = std::move(path);
  RawStringGrid_init_cells(RawGrid);
  WavStream = std::move(bytes);
  const ScanOutcome outcome = PickupRawData(ui, blocks);
  StringGrid_init();
  LogInfo_init();
  LogAnalysis();  // ends with the refresh of the log grid
  return outcome;
}

void RecordingSession::RawData_init() {
  std::fill(RawData.get(), RawData.get() + 1001, InitRawData);
  RawCount = 0;
}

void RecordingSession::LogInfo_init() { mv::LogInfo_init(LogInfo.get(), LogCount, InitLogInfo); }

template <typename OnRecord>
void RecordingSession::ScanSamples(int64_t begin, int64_t end, SampleBlocks* blocks,
                                   OnRecord&& onRecord) {
  if (!blocks) {
    Scanner.Scan(WavStream.data(), begin, end, onRecord);
    return;
  }
  Scanner.Start();
  for (int64_t pos = begin; pos < end;) {
    const uint8_t* block = nullptr;
    const int64_t want = std::min(kScanBlockBytes, end - pos);  // even: whole samples
    const size_t given = blocks->Read(pos, static_cast<size_t>(want), block);
    const int64_t got = static_cast<int64_t>(given) & ~int64_t{1};
    if (got <= 0 || !Scanner.Feed(block, pos, got, onRecord)) return;
    pos += got;
  }
}

ScanOutcome RecordingSession::PickupRawData(SessionUi& ui, SampleBlocks* blocks) {
  const ContainerInfo container = WalkContainer(WavStream.data(), WavStream.size());
  WavSizeLabel = IntToHex(DeclaredFileLength(container.RiffSize), 8);
  if (container.status != ContainerInfo::Status::Ok) {
    ui.ShowMessage("Invalid file.");
    // Nothing of the refused file is listed, and nothing of the previous
    // recording may stay listed over it.
    RawStringGrid_SetRowCount(RawGrid, RawCountLabel, 0);
    return ScanOutcome::Refused;
  }

  RawCount = 0;
  try {
    ScanSamples(container.DataStart, container.DataEnd, blocks, [&] {
      StoreRecord(ui);
      // The table keeps its last entry for the closing record: the scan
      // ends with the record that fills the rest.
      return RawCount < kRawScanLimit;
    });
  } catch (const ConvertError& e) {
    ui.ShowError(e.what());
    // The records read so far stay; the list shows exactly them, and no
    // closing record or suggested name is made from a scan that did not end.
    RawStringGrid_SetRowCount(RawGrid, RawCountLabel, RawCount);
    return ScanOutcome::Failed;
  }

  AppendClosingRecord(container.RiffSize);
  RawStringGrid_SetRowCount(RawGrid, RawCountLabel, RawCount);
  RawData1st = RawData[0];
  RenameFileEdit = SuggestedName(FileName, RawData1st);
  return ScanOutcome::Completed;
}

void RecordingSession::StoreRecord(SessionUi& ui) {
  const int n = RawCount;
  const uint8_t* buf = Scanner.DataBuf;
  if (buf[0] == '-')
    RawData[n] = EventData2RawData(buf, Scanner.DataPosition);
  else
    RawData[n] = HuzuiData2RawData(buf, Scanner.DataPosition, Cospas);
  Disp_1_RawData(RawGrid, n + 1, RawData[n]);

  if (buf[0] == 'D' && buf[1] == '4' && n > 0 &&
      RawData[n - 1].DataType == kEventRecordType && RawData[n - 1].Busy == 0 &&
      RawData[n].Position - RawData[n - 1].Position <= kBeaconReorderDistance) {
    std::swap(RawData[n - 1], RawData[n]);
    Disp_1_RawData(RawGrid, n, RawData[n - 1]);
    Disp_1_RawData(RawGrid, n + 1, RawData[n]);
  }
  if (n == kRawScanLimit - 1) ui.ShowMessage("Over");
  RawCount = n + 1;
  GrowRawGrid();
}

void RecordingSession::GrowRawGrid() {
  if (RawCount >= RawGrid.RowCount() - 10) RawGrid.SetRowCount(RawGrid.RowCount() + 200);
}

void RecordingSession::AppendClosingRecord(uint32_t riffSize) {
  if (RawCount <= 0) return;
  int baseIndex = -1;
  for (int i = RawCount - 1; i >= 0; --i) {
    if (RawData[i].DataType == kEventRecordType && RawData[i].Busy != 0) {
      baseIndex = i;
      break;
    }
  }
  if (baseIndex < 0) return;
  const TRawInfo base = RawData[baseIndex];

  // The end of the audio: the last sample of a file of the declared length.
  Scanner.DataPosition = int64_t{riffSize} + 6;
  uint8_t* buf = Scanner.DataBuf;
  buf[0] = '-';
  buf[1] = '-';
  const double closingTime =
      base.Time + static_cast<double>(Scanner.DataPosition - base.Position) / kBytesPerDay;
  const std::string when = FormatDateTime("yyyymmddhhnnss", closingTime);
  std::memcpy(buf + 12, when.data(), std::min<size_t>(when.size(), 14));
  std::memset(buf + 30, '0', 8);

  TRawInfo closing = EventData2RawData(buf, Scanner.DataPosition);
  closing.Freq = base.Freq;
  closing.Level = base.Level;
  closing.Info1 = "Wav END";
  RawData[RawCount] = std::move(closing);
  Disp_1_RawData(RawGrid, RawCount + 1, RawData[RawCount]);
  ++RawCount;
  GrowRawGrid();
}

void RecordingSession::StringGrid_init() { StringGrid_init_cells(LogGrid); }

void RecordingSession::LogAnalysis() {
  UnstoredLogs = mv::LogAnalysis(RawData.get(), RawCount, LogInfo.get(), LogCount, SQSkipFlag, ModeTexts)
                     .UnstoredLogs;
  Disp_All_LogInfo();
}

void RecordingSession::Disp_All_LogInfo() {
  LogDispCount = mv::Disp_All_LogInfo(LogGrid, LogInfo.get(), LogCount, Filter, SQSkipFlag);
  CountLabel = CountLabelText(LogDispCount, LogCount);
}

int64_t RecordingSession::PartWav_Build(int64_t startPos, int64_t endPos) {
  return mv::PartWav_Build(WavStream.data(), WavStream.size(), startPos, endPos, PartWavStream);
}

}  // namespace mv
