#include "sys/FileResult.h"

#include <cstring>

#include "sys/SystemHalves.h"

namespace mv {

FileResult FileFailure(const char* what, std::string_view path, std::string_view reason) {
  std::string text = what;
  text += " \"";
  text += path;
  text += "\": ";
  text += reason;
  return {false, std::move(text)};
}

FileResult FileFailure(const char* what, std::string_view path, int err) {
  return FileFailure(what, path, std::string_view(std::strerror(err)));
}

bool HasZeroByte(std::string_view s) { return s.find('\0') != std::string_view::npos; }

}  // namespace mv
