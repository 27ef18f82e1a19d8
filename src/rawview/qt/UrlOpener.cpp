#include "rawview/qt/UrlOpener.h"

#include <QDesktopServices>

namespace mv {
namespace {

class DesktopOpener : public UrlOpener {
 public:
  bool OpenUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

}  // namespace

UrlOpener& DesktopUrlOpener() {
  static DesktopOpener opener;
  return opener;
}

}  // namespace mv
