#include "app/win32/WaveOutPlayer.h"

#include <algorithm>
#include <cstdint>

#include "platform/sound/WavImageInfo.h"

namespace mv::win {

void WaveOutPlayer::Play(const uint8_t* image, size_t size) {
  Stop();
  const std::optional<WavImageInfo> info = ReadWavImageInfo(image, size);
  if (!info || info->DataSize == 0) return;
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = info->Channels;
  format.nSamplesPerSec = info->SampleRate;
  format.wBitsPerSample = info->BitsPerSample;
  format.nBlockAlign = static_cast<WORD>(info->Channels * info->BitsPerSample / 8);
  format.nAvgBytesPerSec = info->SampleRate * format.nBlockAlign;
  if (waveOutOpen(&out_, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
    out_ = nullptr;  // no device: nothing plays, as the seam promises
    return;
  }
  header_ = WAVEHDR{};
  header_.lpData = reinterpret_cast<LPSTR>(const_cast<uint8_t*>(image + info->DataOffset));
  // One buffer holds at most 4 GiB less a frame; the recordings are far
  // shorter.
  header_.dwBufferLength = static_cast<DWORD>(
      std::min<size_t>(info->DataSize, UINT32_MAX - UINT32_MAX % format.nBlockAlign));
  waveOutPrepareHeader(out_, &header_, sizeof header_);
  waveOutWrite(out_, &header_, sizeof header_);
  image_ = image;
  bytesPerSecond_ = format.nAvgBytesPerSec;
}

void WaveOutPlayer::Stop() {
  if (!out_) return;
  // Reset returns the buffer at once; after it the device no longer reads
  // the caller's memory.
  waveOutReset(out_);
  waveOutUnprepareHeader(out_, &header_, sizeof header_);
  waveOutClose(out_);
  out_ = nullptr;
  image_ = nullptr;
}

std::optional<SoundProgress> WaveOutPlayer::Progress() const {
  if (!out_ || (header_.dwFlags & WHDR_DONE)) return std::nullopt;
  MMTIME time{};
  time.wType = TIME_BYTES;
  waveOutGetPosition(out_, &time, sizeof time);
  const int64_t bytes = time.wType == TIME_BYTES ? time.u.cb : 0;
  return SoundProgress{image_, bytesPerSecond_ ? bytes * 1000000 / bytesPerSecond_ : 0};
}

}  // namespace mv::win
