#pragma once
// Answers modal dialogs while they run: each time a new modal widget shows,
// the next step is called with it. Steps must close the widget. A modal
// widget with no step left is rejected and counted as unexpected, so a test
// never hangs on a box it did not foresee.
#include <QObject>
#include <QTimer>
#include <functional>
#include <vector>

class QWidget;

class ModalDriver : public QObject {
 public:
  using Step = std::function<void(QWidget* modal)>;
  explicit ModalDriver(std::vector<Step> steps);

  size_t StepsRun() const { return next_; }
  size_t StepsLeft() const { return steps_.size() - next_; }
  int Unexpected() const { return unexpected_; }

 private:
  void Poll();

  std::vector<Step> steps_;
  size_t next_ = 0;
  int unexpected_ = 0;
  QTimer timer_;
};
