#pragma once
// Runs a program through the shell as a user would, in a folder of the
// test's own, and keeps what it printed and how it ended.
#include <stdio.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "support/TestFiles.h"

namespace mv::testing {

struct CliResult {
  int status = -1;  // the exit status; -1 when a signal ended the program
  std::string out, err;
};

// Runs the shell line `line` in `dir` under LC_ALL=C; standard output is
// kept, standard error goes through a file in `dir` (redirects inside the
// line win over it).
inline CliResult RunShell(const std::filesystem::path& dir, const std::string& line) {
  const std::filesystem::path err = dir / "stderr.txt";
  const std::string cmd =
      "cd '" + dir.string() + "' && export LC_ALL=C && { " + line + " ; } 2>'" + err.string() + "'";
  CliResult r;
  FILE* pipe = ::popen(cmd.c_str(), "r");
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, n);
  const int raw = ::pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.err = Slurp(err);
  return r;
}

// `s` in single quotes for the shell.
inline std::string ShellQuoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace mv::testing
