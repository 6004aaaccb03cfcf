#pragma once
// What only the content loader sets on an asset.

#include <string>
#include <utility>

#include "engine/asset.hpp"

namespace Engine {

struct Asset::Internal {
  static void SetAssetPath(Asset& asset, std::string path) { asset.assetPath_ = std::move(path); }
};

}  // namespace Engine
