#include "app/qt/WindowMemory.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

#include "app/qt/MainWindow.h"
#include "app/qt/RecordWindow.h"
#include "platform/qt/QtBridge.h"

namespace mv {
namespace {

const QString kMainGeometry = QStringLiteral("MainWindow/geometry");
const QString kMainMaximized = QStringLiteral("MainWindow/maximized");
const QString kRecordGeometry = QStringLiteral("RecordWindow/geometry");
const QString kRecordVisible = QStringLiteral("RecordWindow/visible");
const QString kOpenFolder = QStringLiteral("Folders/open");
const QString kTextFolder = QStringLiteral("Folders/text");
const QString kCopyFolder = QStringLiteral("Folders/copy");
const QString kReadWhole = QStringLiteral("Open/readWhole");

// A window goes back where it was only while a screen still shows that
// place: a monitor taken away must not leave it out of reach.
void Place(QWidget& window, const QVariant& stored) {
  const QRect rect = stored.toRect();
  if (!rect.isValid() || !QGuiApplication::screenAt(rect.center())) return;
  window.move(rect.topLeft());
  window.resize(rect.size());
}

// Where the window's frame begins and how big its client area is, as
// Place() puts them back; before maximising for a maximised window.
QRect Where(const QWidget& window) {
  const QRect client = window.isMaximized() ? window.normalGeometry() : window.geometry();
  const QPoint frame = window.pos() - window.geometry().topLeft();
  return {client.topLeft() + frame, client.size()};
}

}  // namespace

WindowMemory::WindowMemory(MainWindow& form, QSettings& settings)
    : form_(form), settings_(settings) {
  QObject::connect(&form_, &MainWindow::Closing, &settings_, [this] { Save(); });
}

void WindowMemory::RestoreBeforeShow() {
  Place(form_, settings_.value(kMainGeometry));
  Place(form_.Records(), settings_.value(kRecordGeometry));
  if (settings_.value(kMainMaximized).toBool())
    form_.setWindowState(form_.windowState() | Qt::WindowMaximized);
  form_.SetFolders({PathFromQt(settings_.value(kOpenFolder).toString()),
                    PathFromQt(settings_.value(kTextFolder).toString()),
                    PathFromQt(settings_.value(kCopyFolder).toString())});
  form_.SetReadWhole(settings_.value(kReadWhole).toBool());
}

void WindowMemory::RestoreAfterShow() {
  if (settings_.value(kRecordVisible).toBool()) form_.OnShowRecords();
  form_.activateWindow();
}

void WindowMemory::Save() {
  settings_.setValue(kMainGeometry, Where(form_));
  settings_.setValue(kMainMaximized, form_.isMaximized());
  settings_.setValue(kRecordGeometry, Where(form_.Records()));
  settings_.setValue(kRecordVisible, form_.Records().isVisible());
  const DialogFolders folders = form_.Folders();
  settings_.setValue(kOpenFolder, PathToQt(folders.open));
  settings_.setValue(kTextFolder, PathToQt(folders.text));
  settings_.setValue(kCopyFolder, PathToQt(folders.copy));
  settings_.setValue(kReadWhole, form_.ReadWhole());
  settings_.sync();
}

}  // namespace mv
