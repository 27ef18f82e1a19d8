#pragma once
// Where the library window keeps its index and folder list.
#include <QString>

namespace mv {

// The user's data folder for the program: the generic data location and
// "moltravesco" (~/.local/share/moltravesco), as the README says. Earlier
// versions kept the library one folder deeper, in the application's own
// data folder (~/.local/share/moltravesco/moltravesco); a library found
// there is moved here when there is none here yet.
QString LibraryDataFolder();

}  // namespace mv
