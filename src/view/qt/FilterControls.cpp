#include "view/qt/FilterControls.h"

#include <QCheckBox>
#include <QLineEdit>

#include "platform/qt/FilterText.h"

namespace mv {

FilterControls::FilterControls(const Widgets& widgets, QObject* parent)
    : QObject(parent), w_(widgets) {
  // A box set from the program refreshes like a click, and only when its
  // state changes: "toggled" is exactly that.
  for (QCheckBox* box : w_.modes) connect(box, &QCheckBox::toggled, this, &FilterControls::Changed);
  const auto textWithAll = [this](QLineEdit* edit, QCheckBox* all) {
    connect(all, &QCheckBox::toggled, this, [this, edit](bool checked) {
      edit->setEnabled(!checked);
      emit Changed();
    });
    connect(edit, &QLineEdit::textChanged, this, &FilterControls::Changed);
  };
  textWithAll(w_.freqEdit, w_.freqAll);
  textWithAll(w_.codeEdit, w_.codeAll);
}

LogFilter FilterControls::Read() const {
  LogFilter f;
  for (size_t i = 0; i < w_.modes.size(); ++i) f.Mode[i] = w_.modes[i]->isChecked();
  f.FreqAll = w_.freqAll->isChecked();
  f.FreqText = FilterTextBytes(w_.freqEdit->text(), f.FreqTextUnmatchable);
  f.CodeAll = w_.codeAll->isChecked();
  f.CodeText = FilterTextBytes(w_.codeEdit->text(), f.CodeTextUnmatchable);
  return f;
}

}  // namespace mv
