#include "app/cli/RenameCommand.h"

#include <cerrno>
#include <iostream>
#include <set>
#include <string>

#include "app/cli/StderrUi.h"
#include "recording/Container.h"
#include "recording/SuggestedName.h"
#include "sys/FileRename.h"
#include "sys/OutputTargets.h"
#include "sys/RecordingInput.h"

namespace mv {
namespace {

// The renames of a dry run, so that it tells what the real run would meet:
// a name that an earlier file of the run takes, or frees.
class PlannedNames {
 public:
  bool Exists(const std::string& path) const {
    if (taken_.count(path)) return true;
    return !freed_.count(path) && NameExists(path);
  }
  void Rename(const std::string& from, const std::string& to) {
    taken_.erase(from);
    freed_.insert(from);
    freed_.erase(to);
    taken_.insert(to);
  }

 private:
  std::set<std::string> taken_, freed_;
};

}  // namespace

int RunRename(const ScanArguments& o, CliOutput& out) {
  int status = 0;
  PlannedNames planned;
  for (const std::string& path : o.files) {
    auto fail = [&](const std::string& why) {
      std::cerr << "Can not RENAME " << path << ": " << why << '\n';
      status = 1;
    };
    RecordingSession session;
    session.SetReadWhole(o.whole);
    StderrUi ui;
    ui.prefix = path + ": ";
    RecordingInput input(ContainerHeaderComplete);
    const OpenResult opened = OpenRecordingFile(path, input, session, ui);
    if (ReadFailed(opened)) {
      fail(opened.Error);
      continue;
    }
    const std::string& name = session.SuggestedName();
    if (name.empty() && opened.Outcome != OpenOutcome::Refused &&
        opened.Outcome != OpenOutcome::FailedOnDate) {
      // Read through, yet nothing dates it (no record at all, or an
      // undated first one): left as it is rather than named after 1899.
      std::cerr << path << ": no dated record to name it by\n";
      status = 1;
      continue;
    }
    if (name.empty()) {
      fail("no suggested name (the file was refused or could not be read to its end)");
      continue;
    }
    if (name == ExtractFileName(path)) {
      if (!out.Print(path + ": already named\n")) status = 1;
      continue;
    }
    const std::string target = std::string(ExtractFileDir(path)) + name;
    if (o.dryRun) {
      if (IdentityOf(path) != input.Identity()) {
        fail("Cannot rename file \"" + path + "\": it is no longer the file that was read");
        continue;
      }
      if (planned.Exists(target)) {
        fail(RenameFailureText(path, name, EEXIST));
        continue;
      }
      planned.Rename(path, target);
    } else {
      const FileIdentity read = input.Identity();
      const FileResult r = RenameNoReplace(path, name, RenameMethod::Best, &read);
      if (!r.Ok) {
        fail(r.Error);
        continue;
      }
    }
    if (!out.Print(path + " -> " + target + '\n')) status = 1;
  }
  return status;
}

}  // namespace mv
