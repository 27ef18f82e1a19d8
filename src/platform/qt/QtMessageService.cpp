#include "platform/qt/QtMessageService.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace mv {
namespace {

void Show(QWidget* parent, QMessageBox::Icon icon, const QString& text,
          const QString& informative = {}) {
  QMessageBox box(icon, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);  // file names and error texts are shown as they are
  if (!informative.isEmpty()) box.setInformativeText(informative);
  box.exec();
}

}  // namespace

void QtMessageService::ShowMessage(QWidget* parent, const QString& text) {
  Show(parent, QMessageBox::NoIcon, text);
}

void QtMessageService::ShowExplained(QWidget* parent, const QString& text,
                                     const QString& informative) {
  Show(parent, QMessageBox::NoIcon, text, informative);
}

void QtMessageService::ShowError(QWidget* parent, const QString& text) {
  Show(parent, QMessageBox::Critical, text);
}

bool QtMessageService::Confirm(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Question, QGuiApplication::applicationDisplayName(), text,
                  QMessageBox::Yes | QMessageBox::No, parent);
  box.setDefaultButton(QMessageBox::No);
  box.setTextFormat(Qt::PlainText);
  return box.exec() == QMessageBox::Yes;
}

}  // namespace mv
