#pragma once
// Running a helper program from a test (the reference serializer under Mono).

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace TestSupport {

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs a program without a shell; its output goes through files in the folder.
Outcome Execute(const std::vector<std::string>& argv, const std::filesystem::path& folder);

std::string ReadText(const std::filesystem::path& path);

// "<name> <text>" lines, by name.
std::map<std::string, std::string> ParseLines(const std::string& text);

}  // namespace TestSupport
