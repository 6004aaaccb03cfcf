/*
 * Runs a helper program for a test and returns its exit code and output as text. Execute sends
 * both output streams to files, waits for the program to end and reads them back with ReadText;
 * ParseLines can then split such text by name. The file names are fixed, so runs at the same time
 * need separate folders.
 */
#include "tests/support/process.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

extern char** environ;

namespace TestSupport {

// A file that can't be opened gives empty text, just like an empty file.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

Outcome Execute(const std::vector<std::string>& argv, const std::filesystem::path& folder) {
  const std::string outPath = (folder / "stdout.txt").string();
  const std::string errPath = (folder / "stderr.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> args;
  // These pointers reach into argv's own strings, and argv must hold at least the program name.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  Outcome run;
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    run.err = argv[0] + ": cannot start (" + std::to_string(spawned) + ")";
    return run;
  }
  int status = 0;
  // Reading waits for the exit, since the files are complete only then.
  waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadText(outPath);
  run.err = ReadText(errPath);
  return run;
}

std::map<std::string, std::string> ParseLines(const std::string& text) {
  std::map<std::string, std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const auto space = line.find(' ');
    // Splits at the first space: "a b c" stores "b c" under "a". Lines without a space are
    // skipped, and a repeated name keeps its last text.
    if (space != std::string::npos) lines[line.substr(0, space)] = line.substr(space + 1);
  }
  return lines;
}

}  // namespace TestSupport
