// The application object the audio output needs for its event loop, made once
// for the whole test program.

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

class QtAppEnvironment : public ::testing::Environment {
public:
  void SetUp() override { app_ = new QCoreApplication(argc_, argv_); }
  void TearDown() override {
    delete app_;
    app_ = nullptr;
  }

private:
  int argc_ = 1;
  char name_[16] = "sound_test";
  char* argv_[2] = {name_, nullptr};
  QCoreApplication* app_ = nullptr;
};

[[maybe_unused]] ::testing::Environment* const kQtApp =
    ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);

}  // namespace
