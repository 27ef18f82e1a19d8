#pragma once
// What the open action says while it runs is held until the window shows
// the new recording: a message box never stands over the previous file's
// logs under the new file's name. The wait cursor gives way to the arrow
// while the messages are read.
#include <QString>
#include <string>
#include <vector>

#include "session/SessionUi.h"

class QWidget;

namespace mv {

class BusyCursor;
class Messages;

class OpenMessages : public SessionUi {
 public:
  // `readWholeKey` names the key of READ WHOLE, for the messages that say
  // how to read a recording whole.
  OpenMessages(QWidget& window, Messages& messages, BusyCursor& busy, QString readWholeKey);

  void ShowMessage(const std::string& text) override;
  void ShowExplainedMessage(const std::string& text, const std::string& informative) override;
  void ShowError(const std::string& text) override;
  std::string HowToReadWhole() const override;
  void StillWorking() override;

  // Shows what was said, in order, once the window is up to date; the
  // file's name goes under each reason.
  void ShowSaid(const QString& fileName);

 private:
  enum class Kind { Message, Error };
  struct Said {
    Kind kind;
    std::string text, informative;
  };
  QWidget& window_;
  Messages& messages_;
  BusyCursor& busy_;
  QString readWholeKey_;
  std::vector<Said> said_;
};

}  // namespace mv
