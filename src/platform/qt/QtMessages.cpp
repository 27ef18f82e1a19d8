#include "platform/qt/QtMessages.h"

#include <QGuiApplication>
#include <QMessageBox>

#include "platform/qt/QtBridge.h"

namespace mv {
namespace {

void Show(WindowHandle owner, QMessageBox::Icon icon, const std::string& text,
          const std::string& informative = {}) {
  QMessageBox box(icon, QGuiApplication::applicationDisplayName(), QString::fromStdString(text),
                  QMessageBox::Ok, WidgetOf(owner));
  box.setTextFormat(Qt::PlainText);  // file names and error texts are shown as they are
  if (!informative.empty()) box.setInformativeText(QString::fromStdString(informative));
  box.exec();
}

}  // namespace

void QtMessages::ShowMessage(WindowHandle owner, const std::string& text) {
  Show(owner, QMessageBox::NoIcon, text);
}

void QtMessages::ShowExplained(WindowHandle owner, const std::string& text,
                               const std::string& informative) {
  Show(owner, QMessageBox::NoIcon, text, informative);
}

void QtMessages::ShowError(WindowHandle owner, const std::string& text) {
  Show(owner, QMessageBox::Critical, text);
}

bool QtMessages::Confirm(WindowHandle owner, const std::string& text) {
  QMessageBox box(QMessageBox::Question, QGuiApplication::applicationDisplayName(),
                  QString::fromStdString(text), QMessageBox::Yes | QMessageBox::No,
                  WidgetOf(owner));
  box.setDefaultButton(QMessageBox::No);
  box.setTextFormat(Qt::PlainText);
  return box.exec() == QMessageBox::Yes;
}

}  // namespace mv
