// The Windows entry of the command-line programs. Windows hands a program
// its arguments as UTF-16 (wmain), so that a file name such as "é日本.wav"
// arrives whole whatever the ANSI code page; they are passed on as UTF-8,
// the program's own text, to its main, which CMake renames MvMain when it
// builds for Windows. Text the program sends to a console through
// std::cout and std::cerr is shown through WriteConsoleW, so that every
// character appears whatever the console's code page; into a file or a
// pipe the bytes go unchanged, as on Linux.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <iostream>
#include <memory>
#include <streambuf>
#include <string>
#include <vector>

#include "sys/WideText.h"

int MvMain(int argc, char** argv);

namespace {

// Collects a console stream's bytes up to a line end, then writes them as
// UTF-16. A line that is not UTF-8 (a CSV file written in the ANSI code
// page to "-") is read in that code page instead.
class ConsoleBuffer : public std::streambuf {
 public:
  explicit ConsoleBuffer(HANDLE console) : console_(console) {}
  ~ConsoleBuffer() override { sync(); }

 protected:
  int_type overflow(int_type c) override {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    pending_ += char(c);
    if (c == '\n' || pending_.size() >= 4096) sync();
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    for (std::streamsize i = 0; i < n; ++i) overflow(traits_type::to_int_type(s[i]));
    return n;
  }
  int sync() override {
    if (pending_.empty()) return 0;
    const bool utf8 = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, pending_.data(),
                                          int(pending_.size()), nullptr, 0) > 0;
    std::wstring wide;
    if (utf8) {
      wide = mv::WideFromUtf8(pending_);
    } else {
      const int n =
          MultiByteToWideChar(CP_ACP, 0, pending_.data(), int(pending_.size()), nullptr, 0);
      wide.resize(size_t(n));
      MultiByteToWideChar(CP_ACP, 0, pending_.data(), int(pending_.size()), wide.data(), n);
    }
    pending_.clear();
    DWORD written = 0;
    return WriteConsoleW(console_, wide.data(), DWORD(wide.size()), &written, nullptr) ? 0 : -1;
  }

 private:
  HANDLE console_;
  std::string pending_;
};

// Gives `stream` a console buffer when `which` is a console.
void ToConsole(std::ostream& stream, DWORD which) {
  const HANDLE h = GetStdHandle(which);
  DWORD mode = 0;
  if (h == INVALID_HANDLE_VALUE || !GetConsoleMode(h, &mode)) return;
  static std::vector<std::unique_ptr<ConsoleBuffer>> buffers;  // live until exit
  buffers.push_back(std::make_unique<ConsoleBuffer>(h));
  stream.rdbuf(buffers.back().get());
}

}  // namespace

int wmain(int argc, wchar_t** wargv) {
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) args.push_back(mv::Utf8FromWide(wargv[i]));
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Lines end as the program writes them: "\n" stays "\n", and a CSV file
  // written to "-" keeps its CR LF.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  ToConsole(std::cout, STD_OUTPUT_HANDLE);
  ToConsole(std::cerr, STD_ERROR_HANDLE);
  const int status = MvMain(argc, argv.data());
  std::cout.flush();
  std::cerr.flush();
  return status;
}
