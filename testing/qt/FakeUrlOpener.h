#pragma once
// Records the links a window would open and answers as scripted, so that a
// test can play a desktop with or without a program for them.
#include <QList>
#include <QUrl>

#include "rawview/qt/UrlOpener.h"

namespace mv {

class FakeUrlOpener : public UrlOpener {
 public:
  explicit FakeUrlOpener(bool handled) : handled_(handled) {}
  bool OpenUrl(const QUrl& url) override {
    opened_.push_back(url);
    return handled_;
  }
  const QList<QUrl>& Opened() const { return opened_; }

 private:
  bool handled_;
  QList<QUrl> opened_;
};

}  // namespace mv
