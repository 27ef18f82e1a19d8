#include "app/qt/OpenMessages.h"

#include <utility>

#include "platform/Messages.h"
#include "platform/TextServices.h"
#include "platform/qt/BusyCursor.h"
#include "platform/qt/QtBridge.h"

namespace mv {

OpenMessages::OpenMessages(QWidget& window, Messages& messages, BusyCursor& busy,
                           QString readWholeKey)
    : window_(window), messages_(messages), busy_(busy), readWholeKey_(std::move(readWholeKey)) {}

void OpenMessages::ShowMessage(const std::string& text) {
  said_.push_back({Kind::Message, text, {}});
}

void OpenMessages::ShowExplainedMessage(const std::string& text, const std::string& informative) {
  said_.push_back({Kind::Message, text, informative});
}

void OpenMessages::ShowError(const std::string& text) { said_.push_back({Kind::Error, text, {}}); }

std::string OpenMessages::HowToReadWhole() const {
  return "Tick READ WHOLE (" + readWholeKey_.toStdString() +
         ") and open the recording again to read all of it.";
}

void OpenMessages::StillWorking() { busy_.Poll(); }

void OpenMessages::ShowSaid(const QString& fileName) {
  if (said_.empty()) return;
  busy_.Pause();
  for (const Said& s : said_) {
    const std::string text = Utf8FromLatin1(s.text);
    if (s.kind == Kind::Error)
      messages_.ShowError(HandleOf(&window_), text);
    else if (s.informative.empty())
      messages_.ShowMessage(HandleOf(&window_), text);
    else
      // The file's name under the reason: the title bar of a small box
      // cuts it, and the label behind the box may not be read.
      messages_.ShowExplained(HandleOf(&window_), text,
                              Utf8FromLatin1(s.informative) + "\nFile: " + fileName.toStdString());
  }
  said_.clear();
}

}  // namespace mv
