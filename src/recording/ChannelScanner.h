#pragma once
// The channel the receiver hides in its samples: bit 0 of a 16-bit sample
// marks a sample that carries a byte, bits 1..8 hold the byte. Records are
// runs of marked samples: event records "--" of 41 bytes and
// accompanying-information records "D1".."D9" of 40 bytes, each ending
// with a carriage return.
#include <bit>
#include <cstdint>
#include <cstring>

namespace mv {

static_assert(std::endian::native == std::endian::little,
              "the unmarked-sample skip reads samples as little-endian words");

class ChannelScanner {
 public:
  static constexpr int kEventLength = 41;  // "--" records, carriage return included
  static constexpr int kHuzuiLength = 40;  // "D1".."D9" records
  // The record being assembled, from its first byte; zeroed whenever a
  // record is begun. The closing record reuses what the last run left here.
  uint8_t DataBuf[49] = {};
  // File offset of the marked sample that began the current run.
  int64_t DataPosition = 0;

  // Scans the whole samples of file[begin, end) and calls onRecord() for
  // every complete record (DataBuf holds it, DataPosition its offset).
  // onRecord returns false to end the scan at once.
  template <typename OnRecord>
  void Scan(const uint8_t* file, int64_t begin, int64_t end, OnRecord&& onRecord) {
    Start();
    Feed(file + begin, begin, end - begin, onRecord);
  }

  // The same scan over a file that arrives in blocks: Start(), then Feed()
  // every block in file order, each holding whole samples and starting at
  // file offset `offset`. A record may span blocks. Feed gives false when
  // onRecord ended the scan.
  void Start() {
    state_ = State::Idle;
    length_ = 0;
  }
  template <typename OnRecord>
  bool Feed(const uint8_t* block, int64_t offset, int64_t size, OnRecord&& onRecord);

 private:
  enum class State { Idle, SecondChar, KindDigit, Body, Discard };

  // Steps over unmarked samples from p (at most to stop), several at a time.
  static const uint8_t* SkipUnmarked(const uint8_t* p, const uint8_t* stop);

  void Begin(uint8_t c) {
    std::memset(DataBuf, 0, sizeof DataBuf);
    DataBuf[0] = c;
    length_ = 1;
  }

  State state_ = State::Idle;
  int length_ = 0;
};

inline const uint8_t* ChannelScanner::SkipUnmarked(const uint8_t* p, const uint8_t* stop) {
  constexpr uint64_t kMarkers = 0x0001000100010001ull;  // bit 0 of four samples
  const auto word = [](const uint8_t* q) {
    uint64_t w;
    std::memcpy(&w, q, 8);
    return w;
  };
  // Between records nearly every sample is unmarked: test 64 samples per
  // step, then four, then one. The step is eight 16-byte vectors ORed
  // together (registers every 64-bit x86 processor has), so that a block
  // still in the cache goes by at the speed the cache gives it, not at one
  // word per instruction.
  using Lanes = uint64_t __attribute__((vector_size(16)));
  const auto lanes = [](const uint8_t* q) {
    Lanes v;
    std::memcpy(&v, q, sizeof v);
    return v;
  };
  while (stop - p >= 128) {
    const Lanes any = (lanes(p) | lanes(p + 16) | lanes(p + 32) | lanes(p + 48)) |
                      (lanes(p + 64) | lanes(p + 80) | lanes(p + 96) | lanes(p + 112));
    if (((any[0] | any[1]) & kMarkers) != 0) break;
    p += 128;
  }
  while (stop - p >= 8) {
    if (word(p) & kMarkers) break;
    p += 8;
  }
  while (p < stop && !(p[0] & 1)) p += 2;
  return p;
}

template <typename OnRecord>
bool ChannelScanner::Feed(const uint8_t* block, int64_t offset, int64_t size, OnRecord&& onRecord) {
  State state = state_;
  const uint8_t* p = block;
  const uint8_t* const stop = block + (size & ~int64_t{1});
  bool go = true;

  while (p < stop) {
    if (state == State::Idle) {
      p = SkipUnmarked(p, stop);
      if (p >= stop) break;
    }
    const bool marked = p[0] & 1;
    const uint8_t c = static_cast<uint8_t>((p[0] >> 1) | (p[1] << 7));
    const int64_t at = offset + (p - block);
    p += 2;
    if (!marked) {
      state = State::Idle;
      continue;
    }
    switch (state) {
      case State::Idle:
        Begin(c);
        DataPosition = at;
        state = c == '-' ? State::SecondChar : c == 'D' ? State::KindDigit : State::Discard;
        break;
      case State::SecondChar:
        DataBuf[length_++] = c;
        state = c == '-' ? State::Body : State::Discard;
        break;
      case State::KindDigit:
        if (c >= '1' && c <= '9') {
          DataBuf[length_++] = c;
          state = State::Body;
        } else {
          state = State::Discard;
        }
        break;
      case State::Body: {
        DataBuf[length_++] = c;
        const int full = DataBuf[0] == '-' ? kEventLength : kHuzuiLength;
        if (length_ == full) {
          if (c != 13) {
            state = State::Discard;
          } else {
            state = State::Idle;
            go = onRecord();
          }
        }
        break;
      }
      case State::Discard:
        // A new record may begin inside a broken run; it keeps the offset
        // of the run's first sample.
        if (c == '-') {
          Begin(c);
          state = State::SecondChar;
        } else if (c == 'D') {
          Begin(c);
          state = State::KindDigit;
        }
        break;
    }
    if (!go) break;
  }
  state_ = state;
  return go;
}

}  // namespace mv
