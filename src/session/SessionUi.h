#pragma once
// What the open action asks of the windows (or the companion's standard
// error) while it runs.
#include <string>

namespace mv {

class SessionUi {
 public:
  virtual ~SessionUi() = default;
  // The program's own messages ("Invalid file.", "Over"), modal, OK button.
  virtual void ShowMessage(const std::string& text) = 0;
  // The same with an informative text beside it: why, and what to do.
  virtual void ShowExplainedMessage(const std::string& text, const std::string& informative) {
    (void)informative;
    ShowMessage(text);
  }
  // A table's limit met ("Over", receptions left out), said with where and
  // how to read it all; an explained message unless the front end says
  // more of it.
  virtual void ShowLimitReached(const std::string& text, const std::string& informative) {
    ShowExplainedMessage(text, informative);
  }
  // How the user of this front end reads a recording whole, past the
  // tables' limits: the last sentence of the messages that say a limit
  // was met.
  virtual std::string HowToReadWhole() const {
    return "Read the recording whole to see all of it.";
  }
  // An error raised while reading (an unreadable event date).
  virtual void ShowError(const std::string& text) = 0;
  // Called after each record found while the scan runs, for a window that
  // shows it is busy; nothing by default.
  virtual void StillWorking() {}
};

}  // namespace mv
