#pragma once
// The services' UTF-8 texts as Qt strings, for Qt window tests that compare
// them with what a widget shows.
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace mv::testing {

inline QString Q(const std::string& text) { return QString::fromStdString(text); }

inline QStringList Q(const std::vector<std::string>& texts) {
  QStringList list;
  for (const std::string& text : texts) list << Q(text);
  return list;
}

}  // namespace mv::testing
