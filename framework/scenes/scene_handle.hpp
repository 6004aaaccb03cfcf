#pragma once
// Scene handles: authored stand-ins for the scenes of the build, with the
// identity that saves and level graphs use, passages that level-graph
// connections join, properties that game content attaches, and an optional
// environment scene loaded together with the scene.

#include <string>
#include <vector>

#include "engine/asset.hpp"
#include "framework/core/guid_field.hpp"

namespace Tarnwick::SceneManagement::Runtime {

class SceneHandlePassage;
class SceneHandleProperty;

class SceneHandle : public Engine::Asset, public Engine::ISerializationCallbackReceiver {
  ENGINE_OBJECT(SceneHandle, Engine::Asset)
 public:
  SceneHandle();

  // Authored handles must name their identity.
  void OnBeforeSerialize() override {}
  void OnAfterDeserialize() override { _guid.RequireValue("/fields/_guid"); }

  // The text of the identity (the user-defined id when in use).
  const std::string& GUID() const { return _guid.Value(); }
  // The scene's path as the engine reports scene paths.
  const std::string& Path() const { return _buildPath; }
  // Whether the scene is in the build.
  bool HasReference() const { return _buildHasRefernece; }
  const std::vector<Engine::Ref<SceneHandlePassage>>& Passages() const { return _passages; }

  bool TryGetEnvironment(SceneHandle*& environment) const;

  // The first property that is a T.
  template <typename T>
  bool TryGetProperty(T*& property) const {
    property = nullptr;
    for (const auto& p : _properties)
      if (auto* t = dynamic_cast<T*>(p.Get())) {
        property = t;
        return true;
      }
    return false;
  }
  // Every property that is a T, in list order; the list is filled also when empty.
  template <typename T>
  bool TryGetProperties(std::vector<T*>& properties) const {
    properties.clear();
    for (const auto& p : _properties)
      if (auto* t = dynamic_cast<T*>(p.Get())) properties.push_back(t);
    return !properties.empty();
  }

  Core::Runtime::GUIDField _guid;
  std::string _buildPath;
  bool _buildHasRefernece = false;
  std::vector<Engine::Ref<SceneHandlePassage>> _passages;
  std::vector<Engine::Ref<SceneHandleProperty>> _properties;
  Engine::Ref<SceneHandle> _environment;
};

class SceneHandleMember : public Engine::Asset {
  ENGINE_OBJECT(SceneHandleMember, Engine::Asset)
 public:
  SceneHandle* Handle() const { return _handle.Get(); }

  Engine::Ref<SceneHandle> _handle;

 protected:
  SceneHandleMember() = default;
};

// A named entry or exit of the owning scene.
class SceneHandlePassage final : public SceneHandleMember {
  ENGINE_OBJECT(SceneHandlePassage, SceneHandleMember)
 public:
  SceneHandlePassage() = default;

  // A new passage owned by the handle, named "Entry".
  static SceneHandlePassage* CreateDefault(SceneHandle* handle);
};

// The base of the typed properties that game content attaches to a handle.
class SceneHandleProperty : public SceneHandleMember {
  ENGINE_OBJECT(SceneHandleProperty, SceneHandleMember)
 protected:
  SceneHandleProperty() = default;
};

// A handle's text form in log lines: its name, nothing for none.
std::string ToString(const SceneHandle* handle);

}  // namespace Tarnwick::SceneManagement::Runtime
