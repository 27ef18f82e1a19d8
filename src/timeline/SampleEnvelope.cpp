#include "timeline/SampleEnvelope.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mv {
namespace {

inline int16_t SampleAt(const uint8_t* p) {
  int16_t s;
  std::memcpy(&s, p, 2);
  return s;
}

// Extremes of `count` samples.
inline void Extremes(const uint8_t* p, int64_t count, int16_t& lo, int16_t& hi) {
  int16_t l = lo, h = hi;
  for (int64_t i = 0; i < count; ++i) {
    const int16_t s = SampleAt(p + 2 * i);
    l = s < l ? s : l;
    h = s > h ? s : h;
  }
  lo = l;
  hi = h;
}

#if defined(__SSE2__)
// A whole block, eight samples per instruction in four running extremes
// that do not wait on each other: the envelope then costs little more than
// reading the samples, which the open action's scan reads just after it.
inline SampleRange BlockExtremes(const uint8_t* p) {
  static_assert(SampleEnvelope::kBlockSamples % 32 == 0);
  const auto load = [p](int64_t vec) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * vec));
  };
  __m128i lo0 = load(0), lo1 = load(1), lo2 = load(2), lo3 = load(3);
  __m128i hi0 = lo0, hi1 = lo1, hi2 = lo2, hi3 = lo3;
  for (int64_t v = 4; v < SampleEnvelope::kBlockSamples / 8; v += 4) {
    const __m128i a = load(v), b = load(v + 1), c = load(v + 2), d = load(v + 3);
    lo0 = _mm_min_epi16(lo0, a);
    hi0 = _mm_max_epi16(hi0, a);
    lo1 = _mm_min_epi16(lo1, b);
    hi1 = _mm_max_epi16(hi1, b);
    lo2 = _mm_min_epi16(lo2, c);
    hi2 = _mm_max_epi16(hi2, c);
    lo3 = _mm_min_epi16(lo3, d);
    hi3 = _mm_max_epi16(hi3, d);
  }
  const __m128i lo = _mm_min_epi16(_mm_min_epi16(lo0, lo1), _mm_min_epi16(lo2, lo3));
  const __m128i hi = _mm_max_epi16(_mm_max_epi16(hi0, hi1), _mm_max_epi16(hi2, hi3));
  int16_t l[8], h[8];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(l), lo);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(h), hi);
  SampleRange r{l[0], h[0]};
  for (int j = 1; j < 8; ++j) {
    r.Min = l[j] < r.Min ? l[j] : r.Min;
    r.Max = h[j] > r.Max ? h[j] : r.Max;
  }
  return r;
}
#else
inline SampleRange BlockExtremes(const uint8_t* p) {
  SampleRange r{INT16_MAX, INT16_MIN};
  Extremes(p, SampleEnvelope::kBlockSamples, r.Min, r.Max);
  return r;
}
#endif

}  // namespace

void SampleEnvelope::Reset(int64_t dataStart, int64_t expectedSamples) {
  dataStart_ = dataStart;
  samples_ = 0;
  blocks_.clear();
  if (expectedSamples > 0)
    blocks_.reserve(static_cast<size_t>(expectedSamples / kBlockSamples + 1));
  open_ = {INT16_MAX, INT16_MIN};
  openCount_ = 0;
  pendingByte_ = false;
}

void SampleEnvelope::Add(const uint8_t* bytes, int64_t size) {
  if (size <= 0) return;
  if (pendingByte_) {
    const uint8_t pair[2] = {pending_, bytes[0]};
    pendingByte_ = false;
    AddSamples(pair, 1);
    ++bytes;
    --size;
  }
  AddSamples(bytes, size / 2);
  if (size % 2) {
    pending_ = bytes[size - 1];
    pendingByte_ = true;
  }
}

void SampleEnvelope::AddSamples(const uint8_t* p, int64_t count) {
  samples_ += count;
  // Fill the open block up to its end, then whole blocks, then the rest.
  while (count > 0 && openCount_ > 0) {
    Extremes(p, 1, open_.Min, open_.Max);
    p += 2;
    --count;
    if (++openCount_ == kBlockSamples) CloseBlock();
  }
  while (count >= kBlockSamples) {
    blocks_.push_back(BlockExtremes(p));
    p += 2 * kBlockSamples;
    count -= kBlockSamples;
  }
  Extremes(p, count, open_.Min, open_.Max);
  openCount_ += count;
}

void SampleEnvelope::CloseBlock() {
  blocks_.push_back(open_);
  open_ = {INT16_MAX, INT16_MIN};
  openCount_ = 0;
}

void SampleEnvelope::Finish() {
  if (openCount_ > 0) CloseBlock();
  pendingByte_ = false;
}

void SampleEnvelope::Append(const SampleEnvelope& later) {
  blocks_.insert(blocks_.end(), later.blocks_.begin(), later.blocks_.end());
  samples_ += later.samples_;
  open_ = later.open_;
  openCount_ = later.openCount_;
  pendingByte_ = later.pendingByte_;
  pending_ = later.pending_;
}

SampleEnvelope SampleEnvelope::Of(const uint8_t* file, int64_t begin, int64_t end) {
  SampleEnvelope e;
  e.Reset(begin, (end - begin) / 2);
  e.Add(file + begin, end - begin);
  e.Finish();
  return e;
}

bool SampleEnvelope::RangeOf(int64_t first, int64_t end, SampleRange& out) const {
  first = std::max<int64_t>(first, 0);
  end = std::min(end, samples_);
  if (first >= end) return false;
  const int64_t b0 = first / kBlockSamples;
  const int64_t b1 = std::min((end - 1) / kBlockSamples, BlockCount() - 1);
  if (b0 > b1) return false;
  SampleRange r{INT16_MAX, INT16_MIN};
  for (int64_t b = b0; b <= b1; ++b) {
    const SampleRange& s = blocks_[static_cast<size_t>(b)];
    r.Min = std::min(r.Min, s.Min);
    r.Max = std::max(r.Max, s.Max);
  }
  out = r;
  return true;
}

}  // namespace mv
