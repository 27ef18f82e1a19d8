#pragma once
// The WAV image of one byte range of the recording, and the playing-time
// arithmetic that goes with it.
//
// The image is the recording's RIFF header and every chunk before "data",
// copied byte for byte, then "data", the declared data size n and the
// recording's bytes from StartPos up to EndPos - 1. n is EndPos - StartPos
// - 2: the declared data ends one 16-bit sample before the last byte copied.
// The RIFF size, written last, is n + H - 4, H being the offset of the data
// size field.
//
// An image never declares more data than it holds:
//  - EndPos past the end of the recording (the closing "Wav END" record of
//    a cut-short file lies at its declared length minus 2): the bytes that
//    exist are copied and n is what was copied, rounded down to whole
//    16-bit samples. When at least EndPos - StartPos - 2 bytes exist, n
//    stays EndPos - StartPos - 2 exactly, odd or not.
//  - EndPos < StartPos + 2 (one record selected, or two records less than a
//    sample apart): n is 0. Any byte between StartPos and EndPos that
//    exists is still copied.
//  - StartPos before the start or at/after the end of the recording: no
//    byte exists there, nothing is copied, n is 0.
// A recording shorter than 12 bytes, without a "data" chunk, or with a
// chunk running past its end gives no image at all: the image is left
// empty and the result is kPartWavNoImage.
//
// The result is the declared data size n (0 .. bytes copied), so the
// playing time follows what the player actually plays.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mv {

constexpr int64_t kPartWavNoImage = -1;

int64_t PartWav_Build(const uint8_t* wav, size_t wavSize, int64_t startPos, int64_t endPos,
                      std::vector<uint8_t>& image);

// The image's bytes before the sound, for an image written piece by piece
// from the file: `head` holds the recording's first bytes, every chunk
// before "data" among them; `wanted` is EndPos - StartPos (0 when EndPos <=
// StartPos) and `copied` the bytes of it that exist. `image` gets the
// header with n and the RIFF size as PartWav_Build writes them; the copied
// bytes follow it. The result is n, or kPartWavNoImage.
int64_t PartWav_Head(const uint8_t* head, size_t headSize, uint64_t wanted, uint64_t copied,
                     std::vector<uint8_t>& image);

// Playing time of n data bytes at the recording's fixed 76800 bytes per
// second: (n * 10) div 768, truncated toward zero; exact for every n.
int64_t PlayMilliseconds(int64_t n);

// Maximum of the progress bar for a playing time: ms div 200 - 1 (the
// progress timer ticks every 200 ms), but never below 0: a sound shorter
// than 200 ms shows an empty bar rather than a negative range. Clamped to
// the int range.
int ProgressMaximum(int64_t ms);

// Whether a segment of n declared bytes is worth playing: at least one
// millisecond of sound (n >= 77). Segments that are not (n = 0, no image)
// play nothing: the caller stops any sound as usual but leaves the play
// state idle, with no end timer and no progress.
bool SegmentPlayable(int64_t n);

}  // namespace mv
