#include "app/cli/CliOutput.h"

#include <cstdint>
#include <cstring>
#include <iostream>
#include <span>

namespace mv {

bool CliOutput::Print(std::string_view text) {
  const int err = WriteToDescriptor(
      1, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  if (err == 0) return true;
  if (!failed_)
    std::cerr << "moltravesco-scan: cannot write to standard output: " << std::strerror(err)
              << '\n';
  failed_ = true;
  return false;
}

bool CliOutput::Write(const std::string& name, std::string_view bytes) {
  if (name == "-") return Print(bytes);
  const FileResult r = WriteFileAtomically(name, bytes);
  if (!r.Ok) std::cerr << r.Error << '\n';
  return r.Ok;
}

bool CliOutput::WriteStreamed(const std::string& name, const ContentSource& source) {
  if (name == "-") {
    bool written = true;
    const bool made = source([&](std::span<const uint8_t> piece) {
      written = Print(std::string_view(reinterpret_cast<const char*>(piece.data()), piece.size()));
      return written;
    });
    return made && written;
  }
  const FileResult r = WriteFileStreamed(name, source);
  if (!r.Error.empty()) std::cerr << r.Error << '\n';
  return r.Ok;
}

}  // namespace mv
