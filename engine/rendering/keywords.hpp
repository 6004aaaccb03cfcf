#pragma once
// A set of shader keywords, in the order they were enabled. Switching a
// keyword that is already in the state asked for changes nothing and
// allocates nothing.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class KeywordSet {
 public:
  void Enable(std::string_view keyword) {
    if (keyword.empty() || IsEnabled(keyword)) return;
    keywords_.emplace_back(keyword);
  }
  void Disable(std::string_view keyword) {
    std::erase_if(keywords_, [&](const std::string& k) { return k == keyword; });
  }
  bool IsEnabled(std::string_view keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
  }
  const std::vector<std::string>& keywords() const { return keywords_; }
  void Set(std::vector<std::string> keywords) {
    keywords_.clear();
    for (auto& k : keywords) Enable(k);
  }

 private:
  std::vector<std::string> keywords_;
};

}  // namespace Engine
