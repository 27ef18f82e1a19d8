#pragma once
// The sound bytes of a recording, read from its file through the guarded
// reader that opened it: a file cut or rewritten since gives an error,
// never a crash or another recording's sound.
#include <memory>
#include <string>

#include "session/SoundBytes.h"
#include "sys/RecordingInput.h"

namespace mv {

class FileSoundBytes : public SoundBytes {
 public:
  explicit FileSoundBytes(std::unique_ptr<RecordingInput> input) : input_(std::move(input)) {}
  bool Bring(int64_t from, int64_t to) override {
    return input_->Fill(from, to) && input_->Unchanged();
  }
  void Release(int64_t from, int64_t to) override { input_->Forget(from, to); }
  std::string Error() const override { return input_->Error(); }

 private:
  std::unique_ptr<RecordingInput> input_;
};

}  // namespace mv
