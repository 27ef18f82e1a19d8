#pragma once
// The check every command makes before anything is read or written, so
// that no output destroys what the command reads: an output that is a
// recording read or the library (under any name: a link, "./x", a
// descriptor the shell opened on it) is refused whatever --force says; an
// output that already holds a recording is refused unless --force is given,
// as when a shell glob (`--logs *.wav`) put a recording in the place of the
// output, and so is one that holds an SQLite database (another library) or
// anything else than an output of its own kind. "-" is standard output,
// checked for the first rule only: the shell has emptied its file already.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mv {

// What an output holds once written. Without --force an output replaces
// only an empty file or one of its own kind, judged by its first bytes: a
// list by a list, a label file by a label file, a map by a map, a picture
// by a picture; anything else (a text of the user's, a recording, a
// database) is refused with a word.
enum class OutputKind { CsvList, LabelFile, Map, Wav, Picture };

struct OutputName {
  std::string Name;  // as given on the command line
  OutputKind Kind = OutputKind::CsvList;
};

// The kind of output the first bytes `head` of an existing file look like,
// if any: the judge of which file an output may replace.
std::optional<OutputKind> ExistingOutputKind(std::string_view head);

struct OutputPlan {
  std::vector<OutputName> Outputs;
  std::vector<std::string> Recordings;  // the files and folders read
  std::optional<std::string> Library;   // the library searched or indexed
  bool Force = false;                   // an output may replace any file
};

// Gives exit status 2, the reason told on standard error, when an output
// is refused.
std::optional<int> CheckOutputs(const OutputPlan& plan);

}  // namespace mv
