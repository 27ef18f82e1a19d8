#include "platform/qt/QtMessageService.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace mv {
namespace {

void Show(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
  QMessageBox box(icon, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);  // file names and error texts are shown as they are
  box.exec();
}

}  // namespace

void QtMessageService::ShowMessage(QWidget* parent, const QString& text) {
  Show(parent, QMessageBox::NoIcon, text);
}

void QtMessageService::ShowError(QWidget* parent, const QString& text) {
  Show(parent, QMessageBox::Critical, text);
}

}  // namespace mv
