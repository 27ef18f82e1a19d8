// The widgets application that window tests need, made once for the whole
// test program and taken down after the last test, before the statics.
#include <gtest/gtest.h>

#include <QApplication>

namespace {

class QtWidgetsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    app_ = new QApplication(argc_, argv_);
    QApplication::setApplicationDisplayName(QStringLiteral("moltravesco-test"));
  }
  void TearDown() override {
    delete app_;
    app_ = nullptr;
  }

 private:
  int argc_ = 1;
  char name_[24] = "moltravesco-test";
  char* argv_[2] = {name_, nullptr};
  QApplication* app_ = nullptr;
};

[[maybe_unused]] ::testing::Environment* const kQtApp =
    ::testing::AddGlobalTestEnvironment(new QtWidgetsEnvironment);

}  // namespace
