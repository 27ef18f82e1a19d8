#pragma once
// The check every command makes before anything is read or written, so
// that no output destroys what the command reads: an output that is a
// recording read or the library (under any name: a link, "./x", a
// descriptor the shell opened on it) is refused whatever --force says; an
// output that already holds a recording is refused unless --force is given,
// as when a shell glob (`--logs *.wav`) put a recording in the place of the
// output, and so is one that holds an SQLite database (another library). "-" is standard output,
// checked for the first rule only: the shell has emptied its file already.
#include <optional>
#include <string>
#include <vector>

namespace mv {

struct OutputPlan {
  std::vector<std::string> Outputs;     // as given on the command line
  std::vector<std::string> Recordings;  // the files and folders read
  std::optional<std::string> Library;   // the library searched or indexed
  bool Force = false;                   // an output may replace a recording
};

// Gives exit status 2, the reason told on standard error, when an output
// is refused.
std::optional<int> CheckOutputs(const OutputPlan& plan);

}  // namespace mv
