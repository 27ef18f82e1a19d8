#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "ModalDriver.h"
#include "QtPrinters.h"
#include "platform/qt/QtBridge.h"
#include "platform/qt/QtFileDialogs.h"
#include "platform/qt/QtMessages.h"
#include "testing/FakeFileDialogs.h"
#include "testing/FakeMessages.h"

namespace mv {
namespace {

void Touch(const QString& path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// A step that types a name into the file dialog (optionally choosing a
// filter first) and confirms it.
ModalDriver::Step Choose(const QString& path, const QString& nameFilter = {}) {
  return [path, nameFilter](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    if (!nameFilter.isEmpty()) dialog->selectNameFilter(nameFilter);
    dialog->selectFile(path);
    static_cast<QDialog*>(dialog)->accept();  // runs QFileDialog's own accept
  };
}

ModalDriver::Step Cancel() {
  return [](QWidget* modal) {
    auto* dialog = qobject_cast<QDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->reject();
  };
}

ModalDriver::Step Answer(QMessageBox::StandardButton button, QString* text = nullptr) {
  return [button, text](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    if (text) *text = box->text();
    box->button(button)->click();
  };
}

class RealFileDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    csv_.title = "Export";
    csv_.filter = kCsvDialogFilter;
    csv_.defaultExtension = ".csv";
    csv_.confirmOverwrite = true;
    csv_.initialDirectory = PathFromQt(dir_.path());
  }
  QString In(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }

  // Runs one dialog call while the steps answer its modal windows; every
  // step must be used and no other window may appear.
  template <typename Call>
  std::optional<QString> Driven(std::vector<ModalDriver::Step> steps, Call call) {
    ModalDriver driver(std::move(steps));
    const std::optional<std::string> result = call();
    EXPECT_EQ(driver.StepsLeft(), 0u);
    EXPECT_EQ(driver.Unexpected(), 0);
    if (!result) return std::nullopt;
    return PathToQt(*result);
  }
  std::optional<QString> Save(std::vector<ModalDriver::Step> steps) {
    return Driven(std::move(steps), [this] { return dialogs_.SaveFile({}, csv_); });
  }

  QTemporaryDir dir_;
  FileDialogRequest csv_;
  QtFileDialogs dialogs_;
};

TEST_F(RealFileDialogs, SaveShowsTheFiltersAndAddsTheDefaultExtension) {
  QStringList shownFilters;
  QString title;
  const std::optional<QString> chosen = Save({[&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    shownFilters = dialog->nameFilters();
    title = dialog->windowTitle();
    EXPECT_EQ(dialog->selectedNameFilter(), QStringLiteral(".csv (*.csv)"));
    Choose(In("out"))(modal);
  }});
  EXPECT_EQ(chosen, In("out.csv"));
  EXPECT_EQ(shownFilters,
            QStringList({QStringLiteral(".csv (*.csv)"), QString::fromUtf8("すべて (*)")}));
  EXPECT_EQ(title, QStringLiteral("Export"));

  EXPECT_EQ(Save({Choose(In("plain"), QString::fromUtf8("すべて (*)"))}), In("plain"));
  EXPECT_EQ(Save({Choose(In("named.txt"))}), In("named.txt"));
  EXPECT_EQ(Save({Cancel()}), std::nullopt);
}

TEST_F(RealFileDialogs, SaveAsksBeforeReplacingTheNameWithItsExtension) {
  Touch(In("out.csv"));
  QString question;
  // "No" goes back to the dialog, which offers the name again.
  QString offered;
  const std::optional<QString> chosen =
      Save({Choose(In("out")), Answer(QMessageBox::No, &question), [&](QWidget* modal) {
              offered = qobject_cast<QFileDialog*>(modal)->selectedFiles().value(0);
              Choose(In("other"))(modal);
            }});
  EXPECT_EQ(chosen, In("other.csv"));
  EXPECT_TRUE(question.contains(QStringLiteral("out.csv"))) << question.toStdString();
  EXPECT_EQ(offered, In("out.csv"));

  EXPECT_EQ(Save({Choose(In("out")), Answer(QMessageBox::Yes)}), In("out.csv"));

  // Without confirmOverwrite no question comes (Driven fails on any window
  // that no step expects).
  csv_.confirmOverwrite = false;
  EXPECT_EQ(Save({Choose(In("out"))}), In("out.csv"));
}

TEST_F(RealFileDialogs, OpenReturnsTheChosenExistingFileOrNothing) {
  Touch(In("rec.wav"));
  FileDialogRequest wav;
  wav.filter = kRecordingDialogFilter;
  wav.defaultExtension = ".wav";
  wav.initialDirectory = PathFromQt(dir_.path());
  auto open = [&] { return dialogs_.OpenFile({}, wav); };
  QStringList shownFilters;
  auto pick = [&](QWidget* modal) {
    shownFilters = qobject_cast<QFileDialog*>(modal)->nameFilters();
    Choose(In("rec.wav"))(modal);
  };
  const std::optional<QString> chosen = Driven({pick}, open);
  EXPECT_EQ(chosen, In("rec.wav"));
  EXPECT_EQ(shownFilters,
            QStringList({QStringLiteral("*.wav (*.wav)"), QString::fromUtf8("すべて (*)")}));
  EXPECT_EQ(Driven({Cancel()}, open), std::nullopt);
}

// A step that types `name` into the dialog's name edit and presses Return,
// with the dialog active and the keyboard in the edit as for a user. It
// runs once the driver has returned, so that a box the dialog raises in
// turn can be answered by the next step.
ModalDriver::Step TypeName(const QString& name, const QString& nameFilter = {}) {
  return [name, nameFilter](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    QTimer::singleShot(0, dialog, [dialog, name, nameFilter] {
      if (!nameFilter.isEmpty()) dialog->selectNameFilter(nameFilter);
      auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(edit, nullptr);
      QApplication::setActiveWindow(dialog);
      edit->setFocus();
      QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(edit, name);
      QTest::keyClick(edit, Qt::Key_Return);
    });
  };
}

TEST_F(RealFileDialogs, OpenTakesATypedNameWithTheDefaultExtension) {
  struct Case {
    const char* typed;
    std::vector<const char*> files;
    const char* nameFilter;  // "" for the first, "*.wav"
    const char* chosen;      // nullptr: Qt says the file is not found
  };
  const Case cases[] = {
      {"demo", {"demo.wav"}, "", "demo.wav"},
      {"demo.wav", {"demo.wav"}, "", "demo.wav"},
      {"demo", {"demo", "demo.wav"}, "", "demo"},  // the name as typed comes first
      {"demo.WAV", {"demo.WAV"}, "", "demo.WAV"},
      {"demo", {"demo.wav"}, "すべて (*)", nullptr},  // all files: no extension added
  };
  FileDialogRequest wav;
  wav.filter = kRecordingDialogFilter;
  wav.defaultExtension = ".wav";
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const QString folder = In(std::to_string(n++).c_str());
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* file : c.files) Touch(folder + "/" + file);
    wav.initialDirectory = PathFromQt(folder);
    std::vector<ModalDriver::Step> steps{
        TypeName(QString::fromUtf8(c.typed), QString::fromUtf8(c.nameFilter))};
    if (!c.chosen) {
      steps.push_back(Answer(QMessageBox::Ok));  // Qt's "File not found."
      steps.push_back(Cancel());
    }
    const std::optional<QString> chosen =
        Driven(std::move(steps), [&] { return dialogs_.OpenFile({}, wav); });
    if (c.chosen)
      EXPECT_EQ(chosen, folder + "/" + c.chosen);
    else
      EXPECT_EQ(chosen, std::nullopt);
  }
}

TEST(RealMessageBoxes, ModalWithOkAndTheApplicationName) {
  struct Seen {
    QString title, text;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
  };
  std::vector<Seen> seen;
  auto record = [&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isModal());
    seen.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
    box->button(QMessageBox::Ok)->click();
  };
  ModalDriver driver({record, record});
  QtMessages messages;
  messages.ShowMessage({}, "Invalid file.");
  messages.ShowError({}, "Cannot open <file>");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].title, QStringLiteral("moltravesco-test"));
  EXPECT_EQ(seen[0].text, QStringLiteral("Invalid file."));
  EXPECT_EQ(seen[0].icon, QMessageBox::NoIcon);
  EXPECT_EQ(seen[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  EXPECT_EQ(seen[1].text, QStringLiteral("Cannot open <file>"));
  EXPECT_EQ(seen[1].icon, QMessageBox::Critical);
  EXPECT_EQ(driver.Unexpected(), 0);
}

TEST(Fakes, FileDialogsAnswerFromTheQueueAndRecordTheirOptions) {
  FakeFileDialogs dialogs;
  dialogs.QueueAnswer("/tmp/a.wav");
  dialogs.QueueAnswer(std::nullopt);
  FileDialogRequest request;
  request.filter = "*.wav|*.wav";
  request.initialFileName = "x.wav";
  EXPECT_EQ(dialogs.OpenFile({}, request), "/tmp/a.wav");
  EXPECT_EQ(dialogs.SaveFile({}, request), std::nullopt);
  EXPECT_EQ(dialogs.SaveFile({}, {}), std::nullopt);  // empty queue: cancelled
  ASSERT_EQ(dialogs.Calls().size(), 3u);
  EXPECT_EQ(dialogs.Calls()[0].kind, FakeFileDialogs::Kind::Open);
  EXPECT_EQ(dialogs.Calls()[1].kind, FakeFileDialogs::Kind::Save);
  EXPECT_EQ(dialogs.Calls()[1].request.initialFileName, "x.wav");
  EXPECT_EQ(dialogs.Calls()[2].request.filter, "");
}

TEST(Fakes, MessagesAreRecordedInOrderByKind) {
  FakeMessages messages;
  messages.ShowMessage({}, "Over");
  messages.ShowError({}, "cannot open");
  messages.ShowMessage({}, "Can not RENAME");
  EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Over", "Can not RENAME"}));
  EXPECT_EQ(messages.Errors(), std::vector<std::string>{"cannot open"});
  ASSERT_EQ(messages.All().size(), 3u);
  EXPECT_EQ(messages.All()[1].kind, FakeMessages::Kind::Error);
}

}  // namespace
}  // namespace mv
