#pragma once
// The tooltips of the main window's filters and of LIBRARY: what each
// control does and, for the MODE boxes, which receive modes each admits.
// The keys' tooltips are written with the keys (MainShortcuts).
#include <QString>

class QPushButton;

namespace mv {

struct MainControls;

// The receive modes mode box `box` admits, as the MODE column names them.
QString ModeBoxCoverage(int box);

void SetMainToolTips(const MainControls& c, QPushButton& library);

}  // namespace mv
