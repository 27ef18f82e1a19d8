#include "platform/sound/QtSoundPlayer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QByteArray>
#include <QMediaDevices>
#include <QTimer>

#include "platform/sound/WavImageInfo.h"

namespace mv {
namespace {

// Output buffer length. 50 ms gave silence on a PulseAudio null sink; a little
// more than the 100 ms that worked leaves room for a busy user-interface thread.
constexpr qint64 kBufferMicroseconds = 200000;

}  // namespace

// One playing sound. Members are destroyed bottom-up: the sink first (it reads
// the buffer), then the buffer, then the view of the caller's memory.
struct QtSoundPlayer::Output {
  const uint8_t* image = nullptr;  // as given to Play(), for Progress()
  QByteArray samples;              // raw view of the caller's memory, no copy
  QBuffer buffer;
  std::unique_ptr<QAudioSink> sink;
};

QtSoundPlayer::QtSoundPlayer() = default;

QtSoundPlayer::~QtSoundPlayer() {
  Stop();
  // No event loop is left to wait for: the outputs go now.
  while (!retired_.empty()) DestroyRetired();
}

void QtSoundPlayer::Play(const uint8_t* image, size_t size) {
  Stop();
  const std::optional<WavImageInfo> info = ReadWavImageInfo(image, size);
  if (!info || info->DataSize == 0) return;

  QAudioFormat format;
  format.setSampleRate(static_cast<int>(info->SampleRate));
  format.setChannelCount(info->Channels);
  format.setSampleFormat(info->BitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);

  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull()) return;  // no sound server or no output: nothing plays

  auto output = std::make_unique<Output>();
  output->image = image;
  output->samples = QByteArray::fromRawData(reinterpret_cast<const char*>(image + info->DataOffset),
                                            static_cast<qsizetype>(info->DataSize));
  // setBuffer reads our view in place; setData would share it too, but this
  // says so plainly.
  output->buffer.setBuffer(&output->samples);
  if (!output->buffer.open(QIODevice::ReadOnly)) return;
  output->sink = std::make_unique<QAudioSink>(device, format);
  output->sink->setBufferSize(static_cast<qsizetype>(format.bytesForDuration(kBufferMicroseconds)));
  output->sink->setVolume(volume_);
  // Pull mode: the sink reads the buffer from the event loop until it is
  // exhausted. The sink's idle state is not acted upon: it arrives while the
  // last samples are still on their way, and the caller's own timer decides
  // when the sound ends.
  output->sink->start(&output->buffer);
  if (output->sink->error() != QAudio::NoError) {
    Retire(std::move(output));
    return;  // results are ignored, as with any player; nothing plays
  }
  // Whatever started meanwhile (nothing should) gives way to this sound,
  // the one the caller now holds as playing.
  if (output_) Retire(std::move(output_));
  output_ = std::move(output);
}

void QtSoundPlayer::SetVolume(double volume) {
  SoundPlayer::SetVolume(volume);
  if (output_ && output_->sink) output_->sink->setVolume(volume);
}

std::optional<SoundProgress> QtSoundPlayer::Progress() const {
  if (!output_ || !output_->sink) return std::nullopt;
  // Idle with the buffer read to its end: the sound has run out.
  const QAudio::State state = output_->sink->state();
  if (state == QAudio::StoppedState || (state == QAudio::IdleState && output_->buffer.atEnd()))
    return std::nullopt;
  return SoundProgress{output_->image, output_->sink->processedUSecs()};
}

void QtSoundPlayer::Stop() {
  // Taken from the player before anything else, so that nothing sees a
  // sound half stopped.
  if (output_) Retire(std::move(output_));
}

void QtSoundPlayer::Retire(std::unique_ptr<Output> output) {
  // stop() drops what the server still holds and stops reading; the buffer
  // then lets go of the caller's memory, which the caller may free as soon
  // as Stop() returns.
  if (output->sink) output->sink->stop();
  output->buffer.close();
  output->buffer.setBuffer(nullptr);
  output->samples = QByteArray();
  output->image = nullptr;
  retired_.push_back(std::move(output));
  if (retired_.size() == 1) QTimer::singleShot(0, &context_, [this] { DestroyRetired(); });
}

void QtSoundPlayer::DestroyRetired() {
  // A sink's destructor runs the event loop, where Stop() may retire more:
  // those are scheduled anew by Retire() and wait for the next round.
  std::vector<std::unique_ptr<Output>> batch;
  batch.swap(retired_);
  batch.clear();
}

}  // namespace mv
