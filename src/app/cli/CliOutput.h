#pragma once
// Everything the companion writes goes through here. Standard output is
// checked at every write: a full disk or a closed pipe must not pass for a
// name or a list delivered, so the first failure is told on standard error
// ("moltravesco-scan: cannot write to standard output: REASON") and the
// command ends with status 1. A named output is standard output for "-",
// else the file, replaced safely (a descriptor name is written in place).
#include <string>
#include <string_view>

#include "sys/FileReplace.h"

namespace mv {

class CliOutput {
 public:
  // Writes `text` to standard output now; false when it could not be
  // written.
  bool Print(std::string_view text);
  // Writes `bytes` to the output `name`; false, told on standard error,
  // when it could not be written.
  bool Write(const std::string& name, std::string_view bytes);
  // The same for content made while it is written, each piece written as
  // it comes. False too when the source gave up: the source tells why.
  bool WriteStreamed(const std::string& name, const ContentSource& source);
  // Whether any write to standard output failed.
  bool StandardOutputFailed() const { return failed_; }

 private:
  bool failed_ = false;
};

}  // namespace mv
