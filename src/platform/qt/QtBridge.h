#pragma once
// Between the Qt windows and the toolkit-neutral services: a window as the
// services' owner handle, and a path as they take it (the file system's
// bytes, as QFile encodes names), and back.
#include <QString>
#include <string>

#include "platform/WindowHandle.h"

class QWidget;

namespace mv {

inline WindowHandle HandleOf(QWidget* widget) { return WindowHandle{widget}; }
inline QWidget* WidgetOf(WindowHandle handle) { return static_cast<QWidget*>(handle.Native); }

std::string PathFromQt(const QString& path);
QString PathToQt(const std::string& path);

}  // namespace mv
