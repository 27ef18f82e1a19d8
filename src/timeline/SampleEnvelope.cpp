#include "timeline/SampleEnvelope.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define MV_ENVELOPE_AVX2 1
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
// The lowest of the eight samples of `lo` and the highest of those of
// `hi`, halving the lanes three times: a loop over the lanes in memory
// took longer than the whole block's comparisons.
inline SampleRange Across(__m128i lo, __m128i hi) {
  lo = _mm_min_epi16(lo, _mm_srli_si128(lo, 8));
  hi = _mm_max_epi16(hi, _mm_srli_si128(hi, 8));
  lo = _mm_min_epi16(lo, _mm_srli_si128(lo, 4));
  hi = _mm_max_epi16(hi, _mm_srli_si128(hi, 4));
  lo = _mm_min_epi16(lo, _mm_srli_si128(lo, 2));
  hi = _mm_max_epi16(hi, _mm_srli_si128(hi, 2));
  return {static_cast<int16_t>(_mm_cvtsi128_si32(lo) & 0xFFFF),
          static_cast<int16_t>(_mm_cvtsi128_si32(hi) & 0xFFFF)};
}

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
  return Across(_mm_min_epi16(_mm_min_epi16(lo0, lo1), _mm_min_epi16(lo2, lo3)),
                _mm_max_epi16(_mm_max_epi16(hi0, hi1), _mm_max_epi16(hi2, hi3)));
}
#else
inline SampleRange BlockExtremes(const uint8_t* p) {
  SampleRange r{INT16_MAX, INT16_MIN};
  Extremes(p, SampleEnvelope::kBlockSamples, r.Min, r.Max);
  return r;
}
#endif

#ifdef MV_ENVELOPE_AVX2
// The same with 32-byte registers, where the processor has them (nearly
// every one of the last ten years): half the instructions, and the
// envelope's share of the open action halves with them.
__attribute__((target("avx2"))) inline __m256i LoadAvx2(const uint8_t* p, int64_t vec) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * vec));
}

__attribute__((target("avx2"))) SampleRange BlockExtremesAvx2(const uint8_t* p) {
  static_assert(SampleEnvelope::kBlockSamples % 64 == 0);
  __m256i lo0 = LoadAvx2(p, 0), lo1 = LoadAvx2(p, 1), lo2 = LoadAvx2(p, 2), lo3 = LoadAvx2(p, 3);
  __m256i hi0 = lo0, hi1 = lo1, hi2 = lo2, hi3 = lo3;
  for (int64_t v = 4; v < SampleEnvelope::kBlockSamples / 16; v += 4) {
    const __m256i a = LoadAvx2(p, v), b = LoadAvx2(p, v + 1), c = LoadAvx2(p, v + 2),
                  d = LoadAvx2(p, v + 3);
    lo0 = _mm256_min_epi16(lo0, a);
    hi0 = _mm256_max_epi16(hi0, a);
    lo1 = _mm256_min_epi16(lo1, b);
    hi1 = _mm256_max_epi16(hi1, b);
    lo2 = _mm256_min_epi16(lo2, c);
    hi2 = _mm256_max_epi16(hi2, c);
    lo3 = _mm256_min_epi16(lo3, d);
    hi3 = _mm256_max_epi16(hi3, d);
  }
  const __m256i lo = _mm256_min_epi16(_mm256_min_epi16(lo0, lo1), _mm256_min_epi16(lo2, lo3));
  const __m256i hi = _mm256_max_epi16(_mm256_max_epi16(hi0, hi1), _mm256_max_epi16(hi2, hi3));
  return Across(_mm_min_epi16(_mm256_castsi256_si128(lo), _mm256_extracti128_si256(lo, 1)),
                _mm_max_epi16(_mm256_castsi256_si128(hi), _mm256_extracti128_si256(hi, 1)));
}

using BlockExtremesFunction = SampleRange (*)(const uint8_t*);

SampleRange BlockExtremesPortable(const uint8_t* p) { return BlockExtremes(p); }

// Chosen once, by what the processor has.
const BlockExtremesFunction kBlockExtremes = [] {
  __builtin_cpu_init();  // this may run before the runtime's own constructors
  return __builtin_cpu_supports("avx2") ? BlockExtremesAvx2 : BlockExtremesPortable;
}();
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
#ifdef MV_ENVELOPE_AVX2
    blocks_.push_back(kBlockExtremes(p));
#else
    blocks_.push_back(BlockExtremes(p));
#endif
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
