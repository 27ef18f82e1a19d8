#include "logs/LogBuilder.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/DateTime.h"
#include "platform/TextServices.h"

namespace mv {
namespace {

const char* const kGroupPlaceholder = "Group:???????";
const char* const kUserPlaceholder = "User:???????";
const char* const kSlotPlaceholder = "Slot:?";

enum class Action { Continue, Start, Convert, Split, Close };

// The state of one walk over the record table.
class LogWalk {
 public:
  // `store` keeps one finished log, or says false when the table is full.
  LogWalk(std::function<bool(const TLogInfo&)> store, bool& sqSkipFlag, RxModeTexts& texts)
      : store_(std::move(store)), sqSkipFlag_(sqSkipFlag), texts_(texts) {
    texts_.Busy2RxMode_Ana.clear();
    texts_.Busy2RxMode_Slot.clear();
    ResetTetraTexts();
  }

  void Record(const TRawInfo& r, int index) {
    switch (r.DataType) {
      case kEventRecordType: Event(r, index); break;
      case kHuzuiTypeD1: D1(r); break;
      case kHuzuiTypeD2:
      case kHuzuiTypeD3: D2D3(r); break;
      case kHuzuiTypeD4: D4(r); break;
      case kHuzuiTypeD5: D5(r); break;
      default: break;  // D6..D9 and anything else carry nothing for the logs
    }
  }

  const LogAnalysisResult& Result() const { return result_; }

 private:
  void ResetTetraTexts() {
    group_ = kGroupPlaceholder;
    user_ = kUserPlaceholder;
    slot_ = kSlotPlaceholder;
  }

  bool IsTetraTtc() const { return w_.RxMode == kRxModeTetraTtc; }

  // Digital access and colour codes, user identities.
  void D1(const TRawInfo& r) {
    if (!IsTetraTtc()) w_.HuzuiInfo += "C:" + r.Info1 + " R:" + r.Info3;
  }

  // Squelch tones and digital codes. An analogue log keeps only the first
  // tone text that arrives while it is open; tones never enter other modes.
  void D2D3(const TRawInfo& r) {
    if (IsTetraTtc()) return;
    const bool isTone = Contains(r.Info1, "CTCSS:") || Contains(r.Info1, "DCS:");
    const bool logHasTone = Contains(w_.HuzuiInfo, "CTCSS:") || Contains(w_.HuzuiInfo, "DCS:");
    if (!isTone || (w_.RxMode == kRxModeAnalog && !logHasTone)) w_.HuzuiInfo += r.Info1;
  }

  // Distress-beacon texts.
  void D4(const TRawInfo& r) {
    if (!w_.HuzuiInfo.empty()) w_.HuzuiInfo += ' ';
    if (!IsTetraTtc()) w_.HuzuiInfo += r.Info2 + " " + r.Info3;
  }

  // TETRA group, user and slot; "GoHome" ends the call.
  void D5(const TRawInfo& r) {
    if (Contains(r.Info1, "GoHome")) {
      ResetTetraTexts();
      return;
    }
    group_ = r.Info2;
    const size_t p = Pos(" Slot", r.Info3);
    if (p != 0) {
      slot_ = r.Info3.substr(p);  // from the blank's successor on
      user_ = r.Info3.substr(0, p - 1);
    } else {
      slot_ = kSlotPlaceholder;
      user_ = kUserPlaceholder;
    }
  }

  void Open(const TRawInfo& r, int32_t rxMode) {
    w_.StartPos = r.Position;
    w_.StartTime = r.Time;
    w_.Freq = r.Freq;
    w_.Level = r.Level;
    w_.RxMode = rxMode;
  }

  void Event(const TRawInfo& r, int index) {
    bool pass = false;
    // The receive mode the record reports, and the mode of the log open now.
    const int32_t recordMode = Busy2RxMode(r, pass, texts_);
    if (index == 0) {
      Open(r, recordMode);
      w_.HuzuiInfo = "Rec Start";
    }
    const int32_t logMode = w_.RxMode;

    Action action;
    if (recordMode == kRxModeNone) {
      action = Action::Close;
      // A T-TC call has ended: its user and slot are shown in brackets in
      // later logs until a new D5 record names them.
      if (logMode == kRxModeTetraTtc && !Contains(user_, "(")) {
        user_ = "(" + user_ + ")";
        slot_ = "(" + slot_ + ")";
      }
    } else if (logMode == kRxModeNone) {
      action = Action::Start;
    } else if (logMode == kRxModeAnalog) {
      action = recordMode == kRxModeAnalog ? Action::Continue : Action::Convert;
    } else {
      // One digital mode after another does not end the log.
      action = recordMode == kRxModeAnalog ? Action::Split : Action::Continue;
    }

    if (w_.Freq != 0 && r.Freq != w_.Freq) action = Action::Split;

    if (recordMode == kRxModeTetraTtc && !Contains(w_.HuzuiInfo, "Group:")) {
      if (!w_.HuzuiInfo.empty()) w_.HuzuiInfo += ' ';
      w_.HuzuiInfo += group_ + " " + user_ + " " + slot_;
    }

    // The record is dated more than a second after what its position in
    // the recording implies: the receiver paused recording meanwhile.
    if (action == Action::Continue || action == Action::Convert) {
      const double implied =
          w_.StartTime +
          static_cast<double>(r.Position - w_.StartPos + kBytesPerSecond) / kBytesPerDay;
      if (implied < r.Time) {
        sqSkipFlag_ = true;
        action = Action::Split;
      }
    }

    if (action == Action::Convert) {
      w_.Level = r.Level;
      w_.RxMode = recordMode;
      RemoveToneText(w_.HuzuiInfo);
    }

    if (action == Action::Close || action == Action::Split) End(r, action, logMode);
    if (action == Action::Start || action == Action::Split) Open(r, recordMode);
  }

  // A log turned digital loses its squelch-tone text ("DCS:" and a code of
  // three characters, else "CTCSS:" and a tone of five) and the blank after.
  static void RemoveToneText(std::string& text) {
    size_t e = Pos("DCS:", text);
    size_t length = 7;
    if (e == 0) {
      e = Pos("CTCSS:", text);
      length = 11;
    }
    if (e == 0) return;
    const size_t restAt = std::min(text.size(), e - 1 + length);
    std::string_view rest = std::string_view(text).substr(restAt);
    if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    text = text.substr(0, e - 1) + std::string(rest);
  }

  void End(const TRawInfo& r, Action action, int32_t logMode) {
    w_.EndPos = r.Position;
    if (action == Action::Close) {
      w_.EndTime = r.Time;
    } else {
      w_.EndTime = w_.StartTime + static_cast<double>(r.Position - w_.StartPos) / kBytesPerDay;
    }
    if (logMode == kRxModeAnalog) w_.HuzuiInfo = texts_.Busy2RxMode_Ana + " " + w_.HuzuiInfo;
    if (logMode == kRxModeDmr) w_.HuzuiInfo = texts_.Busy2RxMode_Slot + " " + w_.HuzuiInfo;
    if (w_.StartPos != 0) Store();
    w_ = TLogInfo{};
    if (action == Action::Close) {
      texts_.Busy2RxMode_Ana.clear();
      texts_.Busy2RxMode_Slot.clear();
    }
  }

  // A full table stores nothing more, but the walk goes on so that the
  // flags and texts it keeps stay right; the caller learns how many logs
  // were lost.
  void Store() {
    if (store_(w_)) return;
    if (result_.UnstoredLogs++ == 0) {
      result_.FirstUnstoredTime = w_.StartTime;
      result_.FirstUnstoredPos = w_.StartPos;
    }
  }

  std::function<bool(const TLogInfo&)> store_;
  bool& sqSkipFlag_;
  RxModeTexts& texts_;
  TLogInfo w_;  // the log being built from the records read so far
  std::string group_, user_, slot_;
  LogAnalysisResult result_;
};

// Logs of one frequency and mode that touch or overlap become one: each
// log in turn joins the last one kept, or is kept after it. One pass, so
// that tens of thousands of logs cost no more than their count.
void JoinTouchingLogs(TLogInfo* logInfo, int& logCount) {
  if (logCount <= 0) return;
  int kept = 0;  // index of the last log kept, the one that may grow
  for (int i = 1; i < logCount; ++i) {
    TLogInfo& l = logInfo[kept];
    TLogInfo& n = logInfo[i];
    if (n.StartPos - l.EndPos < kJoinGapBytes && n.Freq == l.Freq && n.RxMode == l.RxMode) {
      l.EndPos = n.EndPos;
      l.EndTime = n.EndTime;
      if (l.HuzuiInfo != n.HuzuiInfo) {
        if (!l.HuzuiInfo.empty()) l.HuzuiInfo += ' ';
        l.HuzuiInfo += n.HuzuiInfo;
      }
    } else if (++kept != i) {
      logInfo[kept] = std::move(n);
    }
  }
  logCount = kept + 1;
}

void DropShortLogs(TLogInfo* logInfo, int& logCount) {
  TLogInfo* end = std::remove_if(logInfo, logInfo + logCount, [](const TLogInfo& l) {
    return l.EndPos - l.StartPos < kMinLogBytes;
  });
  logCount = static_cast<int>(end - logInfo);
}

}  // namespace

void LogInfo_init(TLogInfo* logInfo, int& logCount, const TLogInfo& initLogInfo) {
  std::fill(logInfo, logInfo + kLogInitEntries, initLogInfo);
  logCount = 0;
}

LogAnalysisResult LogAnalysis(const TRawInfo* rawData, int rawCount, TLogInfo* logInfo,
                              int& logCount, bool& sqSkipFlag, RxModeTexts& texts) {
  logCount = 0;
  LogWalk walk(
      [&](const TLogInfo& log) {
        if (logCount >= kLogCapacity) return false;
        logInfo[logCount++] = log;
        return true;
      },
      sqSkipFlag, texts);
  for (int i = 0; i < rawCount; ++i) walk.Record(rawData[i], i);
  JoinTouchingLogs(logInfo, logCount);
  DropShortLogs(logInfo, logCount);
  return walk.Result();
}

LogAnalysisResult LogAnalysis(const TRawInfo* rawData, int rawCount, std::vector<TLogInfo>& logs,
                              int capacity, bool& sqSkipFlag, RxModeTexts& texts) {
  logs.clear();
  LogWalk walk(
      [&](const TLogInfo& log) {
        if (capacity != kNoLogCapacity && static_cast<int>(logs.size()) >= capacity) return false;
        logs.push_back(log);
        return true;
      },
      sqSkipFlag, texts);
  for (int i = 0; i < rawCount; ++i) walk.Record(rawData[i], i);
  int count = static_cast<int>(logs.size());
  JoinTouchingLogs(logs.data(), count);
  DropShortLogs(logs.data(), count);
  logs.resize(static_cast<size_t>(count));
  return walk.Result();
}

}  // namespace mv
