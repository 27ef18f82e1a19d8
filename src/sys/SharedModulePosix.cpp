#include <dlfcn.h>
#include <unistd.h>

#include <climits>

#include "sys/SharedModule.h"

namespace mv {

bool SharedModule::Load(const std::vector<std::string>& paths) {
  error_ = "no module to load";
  for (const std::string& path : paths) {
    if (access(path.c_str(), F_OK) != 0) {
      error_ = path + ": not found";
      continue;
    }
    // Its own symbols stay its own: a Qt it brings never meets ours.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_) {
      error_.clear();
      return true;
    }
    const char* why = dlerror();
    error_ = why ? why : path + ": cannot be loaded";
  }
  return false;
}

void* SharedModule::Symbol(const char* name) const {
  return handle_ ? dlsym(handle_, name) : nullptr;
}

std::string SharedModule::ProgramFolder() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  const std::string file(path, static_cast<size_t>(n));
  const size_t slash = file.rfind('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

}  // namespace mv
