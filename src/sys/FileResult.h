#pragma once
// The outcome of a file operation. Error texts name the file and give the
// system's reason, e.g.
//   Cannot open file "/home/u/a.wav": No such file or directory
#include <string>
#include <string_view>

namespace mv {

struct FileResult {
  bool Ok = false;
  std::string Error;  // empty when Ok
};

// A failure told as `what "path": reason`.
FileResult FileFailure(const char* what, std::string_view path, std::string_view reason);
// The same with the C library's text for the errno value `err`.
FileResult FileFailure(const char* what, std::string_view path, int err);

}  // namespace mv
