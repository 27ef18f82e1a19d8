#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace mv {

// What the sound player needs to know about an in-memory WAV image: its PCM
// sample format and where the samples lie.
struct WavImageInfo {
  uint16_t Channels = 0;       // 1 or 2
  uint16_t BitsPerSample = 0;  // 8 (unsigned) or 16 (signed)
  uint32_t SampleRate = 0;     // frames per second, above 0
  size_t DataOffset = 0;       // first sample byte, from the image start
  size_t DataSize = 0;         // bytes to play: whole frames, inside the image
};

// Walks the RIFF chunks of `image` (size bytes) and finds the format chunk and
// the data chunk. Gives nothing for an image the player cannot play: not
// RIFF/WAVE, no format chunk before "data", a format other than 8-bit unsigned
// or 16-bit signed integer PCM in 1 or 2 channels, a chunk that runs past the
// image before "data", or no "data" chunk at all. The data size is the one the
// data chunk declares, cut to the bytes the image holds and to whole frames.
// Never reads outside [image, image + size).
std::optional<WavImageInfo> ReadWavImageInfo(const uint8_t* image, size_t size);

}  // namespace mv
