#pragma once
// The indexer's progress on standard error, on a terminal only: one line
// rewritten in place, wiped before any other line is printed and at the end.
namespace mv {

class ProgressLine {
 public:
  ProgressLine();
  void Show(int done, int total);
  void Clear();

 private:
  bool shown_;
  bool drawn_ = false;
};

}  // namespace mv
