#pragma once
// Hands a link to the program the desktop has for it, behind a seam so
// that tests see what would have been opened without starting anything.
#include <QUrl>

namespace mv {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // False when no program takes links of that kind.
  virtual bool OpenUrl(const QUrl& url) = 0;
};

// The desktop's own (QDesktopServices), for the whole run.
UrlOpener& DesktopUrlOpener();

}  // namespace mv
