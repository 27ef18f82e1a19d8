#include "platform/sound/NullSinkServer.h"

#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace mv::test {

NullSinkServer::~NullSinkServer() { Stop(false); }

bool NullSinkServer::Start(std::string* why) {
  char pattern[] = "/tmp/mv-sound-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    *why = "cannot make a scratch folder";
    return false;
  }
  base_ = pattern;
  const std::string runtime = base_ + "/run";
  const std::string home = base_ + "/home";
  std::filesystem::create_directory(runtime);
  std::filesystem::create_directory(home);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  // Every sound client of this process, Qt's included, finds the daemon
  // through the runtime folder; nothing may send it elsewhere.
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  setenv("HOME", home.c_str(), 1);
  unsetenv("PULSE_SERVER");
  unsetenv("PULSE_RUNTIME_PATH");
  unsetenv("PULSE_SINK");

  // Not daemonized: the daemon stays this process's child, to be ended by
  // its pid and waited for. Should the test die before it can do so, the
  // daemon leaves by itself 20 s after its last client (the test, the
  // recorder) went away.
  const std::string sink =
      std::string("module-null-sink sink_name=") + kSinkName + " rate=" + std::to_string(kSinkRate);
  const std::string log = base_ + "/pulseaudio.log";
  if (!daemon_.Start({"pulseaudio", "--daemonize=no", "-n", "--exit-idle-time=20",
                      "--load=module-native-protocol-unix", "--load=" + sink},
                     log)) {
    *why = "cannot run pulseaudio (package pulseaudio)";
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    if (!daemon_.Running()) {
      *why = "pulseaudio ended at once:\n" + ReadTextFile(log);
      return false;
    }
    ChildProcess pactl;
    if (!pactl.Start({"pactl", "info"}, base_ + "/pactl.log")) {
      *why = "cannot run pactl (package pulseaudio-utils)";
      return false;
    }
    if (pactl.Wait(5000) == 0) return true;
    if (std::chrono::steady_clock::now() >= deadline) {
      *why = "pulseaudio did not answer within 10 s:\n" + ReadTextFile(log);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

void NullSinkServer::Stop(bool keep_files) {
  // The daemon lingers a second or two after the signal; wait it out so that
  // no process of the test outlives it.
  daemon_.Stop(SIGTERM, 10000);
  if (!base_.empty() && !keep_files) {
    std::error_code ignored;
    std::filesystem::remove_all(base_, ignored);
  }
  base_.clear();
}

}  // namespace mv::test
