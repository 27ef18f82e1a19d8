#pragma once
// A part of the program kept in a file of its own and loaded only when it
// is needed: the companion draws timeline pictures with Qt, and loading
// Qt's libraries on every run would cost every list it writes more than
// the list itself.
#include <string>
#include <vector>

namespace mv {

class SharedModule {
 public:
  SharedModule() = default;
  SharedModule(const SharedModule&) = delete;
  SharedModule& operator=(const SharedModule&) = delete;
  // The module stays loaded until the program ends: what it made (Qt's
  // application object among them) may outlive any one call.
  ~SharedModule() = default;

  // Loads the first of `paths` that exists and loads; false with Error()
  // (the last path's reason) when none does.
  bool Load(const std::vector<std::string>& paths);
  // The address of the function `name` exports, or null.
  void* Symbol(const char* name) const;
  const std::string& Error() const { return error_; }

  // The folder of the running program's file, with a trailing separator;
  // empty when the system does not say.
  static std::string ProgramFolder();

 private:
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace mv
