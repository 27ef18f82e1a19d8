#pragma once
// Where the sound of a recording opened without keeping its samples comes
// from: the window reads the bytes of a segment from the file when it is
// played, and those of the whole recording a few seconds ahead of what
// plays, so that memory does not grow with the recording's length.
#include <cstdint>
#include <string>

namespace mv {

class SoundBytes {
 public:
  virtual ~SoundBytes() = default;
  // Makes bytes [from, to) of the session's WavStream hold the file's
  // bytes; false with Error() when the file gave fewer or changed.
  virtual bool Bring(int64_t from, int64_t to) = 0;
  // Lets go of the memory behind [from, to), brought earlier.
  virtual void Release(int64_t from, int64_t to) = 0;
  virtual std::string Error() const = 0;
};

}  // namespace mv
