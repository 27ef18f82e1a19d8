#include "app/cli/OutputChecks.h"

#include <algorithm>
#include <iostream>
#include <utility>

#include "sys/OutputTargets.h"

namespace mv {
namespace {

struct Input {
  const std::string* Name;
  const char* Kind;  // how the refusal names it
  FileIdentity Identity;
};

const char* KindName(OutputKind kind) {
  switch (kind) {
    case OutputKind::CsvList: return "a CSV list";
    case OutputKind::LabelFile: return "a label file";
    case OutputKind::Map: return "a map";
    case OutputKind::Wav: return "a WAV file";
    case OutputKind::Picture: return "a PNG picture";
  }
  return "";
}

std::string_view FirstLine(std::string_view head) {
  return head.substr(0, head.find_first_of("\r\n"));
}

// "0.214792<TAB>0.999010<TAB>": the start and end seconds of a label line.
bool IsLabelLine(std::string_view line) {
  for (int field = 0; field < 2; ++field) {
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos || tab == 0) return false;
    if (line.substr(0, tab).find_first_not_of("0123456789.") != std::string_view::npos)
      return false;
    line.remove_prefix(tab + 1);
  }
  return true;
}

}  // namespace

std::optional<OutputKind> ExistingOutputKind(std::string_view head) {
  if (head.starts_with("RIFF") && head.size() >= 12 && head.substr(8, 4) == "WAVE")
    return OutputKind::Wav;
  if (head.starts_with("\x89PNG\r\n\x1a\n")) return OutputKind::Picture;
  // Text from here: a zero byte or another control character is none.
  for (const char c : head)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r' && c != '\n')
      return std::nullopt;
  std::string_view text = head;
  if (text.starts_with("\xef\xbb\xbf")) text.remove_prefix(3);
  const std::string_view trimmed =
      text.substr(std::min(text.size(), text.find_first_not_of(" \t\r\n")));
  if ((trimmed.starts_with("<?xml") || trimmed.starts_with("<kml") ||
       trimmed.starts_with("<gpx")) &&
      (text.find("<kml") != std::string_view::npos || text.find("<gpx") != std::string_view::npos))
    return OutputKind::Map;
  if (trimmed.starts_with("{") && text.find("\"FeatureCollection\"") != std::string_view::npos)
    return OutputKind::Map;
  const std::string_view line = FirstLine(text);
  if (IsLabelLine(line)) return OutputKind::LabelFile;
  // A list's title row: its columns apart by commas (or the semicolons of
  // a locale whose decimal mark is the comma).
  if (std::count(line.begin(), line.end(), ',') >= 2 ||
      std::count(line.begin(), line.end(), ';') >= 2)
    return OutputKind::CsvList;
  return std::nullopt;
}

std::optional<int> CheckOutputs(const OutputPlan& plan) {
  std::vector<Input> inputs;
  for (const std::string& file : plan.Recordings)
    if (const std::optional<FileIdentity> id = IdentityOf(file))
      inputs.push_back({&file, "recording", *id});
  if (plan.Library)
    if (const std::optional<FileIdentity> id = IdentityOf(*plan.Library))
      inputs.push_back({&*plan.Library, "library", *id});
  for (const OutputName& output : plan.Outputs) {
    const std::string& out = output.Name;
    const std::optional<FileIdentity> id = out == "-" ? IdentityOf(1) : IdentityOf(out);
    if (!id) continue;
    for (const Input& input : inputs)
      if (*id == input.Identity) {
        std::cerr << "moltravesco-scan: output " << out << " is the same file as the " << input.Kind
                  << ' ' << *input.Name << '\n';
        return 2;
      }
    if (plan.Force || out == "-" || DescriptorOfName(out)) continue;
    // One look at the file's first bytes judges what it holds.
    const std::optional<std::string> head = RegularFileHead(out, 4096);
    if (!head || head->empty()) continue;
    if (HeadIsRecording(*head)) {
      std::cerr << "moltravesco-scan: " << out << " is a recording; --force replaces it\n";
      return 2;
    }
    // Another library (its imported names, its heard marks) or any other
    // program's database is as much worth keeping as a recording.
    if (HeadIsDatabase(*head)) {
      std::cerr << "moltravesco-scan: " << out << " is a database; --force replaces it\n";
      return 2;
    }
    // A text of the user's, a label file in the place of a list, a list in
    // the place of a map: kept unless --force, as the window asks first.
    if (ExistingOutputKind(*head) != output.Kind) {
      std::cerr << "moltravesco-scan: " << out << " is not " << KindName(output.Kind)
                << "; --force replaces it\n";
      return 2;
    }
  }
  return std::nullopt;
}

}  // namespace mv
