#pragma once
// Assets loaded by name at run time: "resources/<path>.json" under the
// content folder. A missing file is no error (the caller decides); a broken
// one is logged as the content error it is.

#include <string_view>

#include "engine/asset.hpp"

namespace Engine {

class Resources {
 public:
  static Asset* Load(std::string_view path);
  template <typename T>
  static T* Load(std::string_view path) {
    return dynamic_cast<T*>(Load(path));
  }
  static bool Exists(std::string_view path);
};

}  // namespace Engine
