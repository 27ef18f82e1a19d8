#pragma once
// The filter panel's controls as both windows have them: the MODE boxes,
// the FREQUENCY and VARIOUS texts with their ALL boxes. Each window builds
// and places its own controls (the main window at fixed places, the
// library window in layouts); this reads them into one LogFilter, keeps a
// text box enabled exactly while its ALL box is unticked, and tells the
// window once per change.
#include <QObject>
#include <array>

#include "view/LogFilter.h"

class QCheckBox;
class QLineEdit;

namespace mv {

class FilterControls : public QObject {
  Q_OBJECT
 public:
  struct Widgets {
    std::array<QCheckBox*, kModeFilterCount> modes{};
    QLineEdit* freqEdit = nullptr;
    QCheckBox* freqAll = nullptr;
    QLineEdit* codeEdit = nullptr;
    QCheckBox* codeAll = nullptr;
  };

  FilterControls(const Widgets& widgets, QObject* parent);

  // What the controls say now.
  LogFilter Read() const;

 signals:
  // A box was ticked or unticked (also from the program), or a text changed.
  void Changed();

 private:
  Widgets w_;
};

}  // namespace mv
