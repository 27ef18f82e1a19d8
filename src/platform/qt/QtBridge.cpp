#include "platform/qt/QtBridge.h"

#include <QFile>

namespace mv {

std::string PathFromQt(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString PathToQt(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace mv
