#pragma once
// A fresh world on the source tree's content (TW_SOURCE_DIR, else the working
// folder's), with the tween engines running, the pools made as at start-up
// and a main camera, as the benches that use the bundled prefabs need.

#include <cstdlib>
#include <filesystem>

#include "binding/tweening/tween_engines.hpp"
#include "engine/camera.hpp"
#include "engine/content.hpp"
#include "engine/player.hpp"
#include "framework/pooling/pool_object.hpp"

namespace Bench {

inline void StartOnBundledContent() {
  Engine::Statics::ResetAll();
  const char* root = std::getenv("TW_SOURCE_DIR");
  Engine::Content::SetFolder(std::filesystem::path(root ? root : ".") / "content");
  Engine::Asset::CreateInstance<Tarnwick::Tweening::Runtime::TweeningProjectSettings>();
  Tarnwick::Tweening::Runtime::TweenEngines::InitRuntimeEngines();
  Engine::Content::Load<Tarnwick::Pooling::Runtime::PoolingProjectSettings>("settings/pooling")->OnEnable();
  Tarnwick::Pooling::Runtime::PoolingProjectSettings::Init();
  auto* eye = Engine::SceneObject::Create("GameCamera");
  eye->SetTag("MainCamera");
  eye->AddComponent<Engine::Camera>();
}

}  // namespace Bench
