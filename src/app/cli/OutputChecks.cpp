#include "app/cli/OutputChecks.h"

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

}  // namespace

std::optional<int> CheckOutputs(const OutputPlan& plan) {
  std::vector<Input> inputs;
  for (const std::string& file : plan.Recordings)
    if (const std::optional<FileIdentity> id = IdentityOf(file))
      inputs.push_back({&file, "recording", *id});
  if (plan.Library)
    if (const std::optional<FileIdentity> id = IdentityOf(*plan.Library))
      inputs.push_back({&*plan.Library, "library", *id});
  for (const std::string& out : plan.Outputs) {
    const std::optional<FileIdentity> id = out == "-" ? IdentityOf(1) : IdentityOf(out);
    if (!id) continue;
    for (const Input& input : inputs)
      if (*id == input.Identity) {
        std::cerr << "moltravesco-scan: output " << out << " is the same file as the " << input.Kind
                  << ' ' << *input.Name << '\n';
        return 2;
      }
    if (!plan.Force && out != "-" && !DescriptorOfName(out) && BeginsLikeRecording(out)) {
      std::cerr << "moltravesco-scan: " << out << " is a recording; --force replaces it\n";
      return 2;
    }
    // Another library (its imported names, its heard marks) or any other
    // program's database is as much worth keeping as a recording.
    if (!plan.Force && out != "-" && !DescriptorOfName(out) && BeginsLikeDatabase(out)) {
      std::cerr << "moltravesco-scan: " << out << " is a database; --force replaces it\n";
      return 2;
    }
  }
  return std::nullopt;
}

}  // namespace mv
