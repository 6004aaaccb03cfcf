#pragma once
// Saveables: assets with a save identity that turn their state into one
// serialisable value and back, and report whether their last load found a file.

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/asset.hpp"
#include "engine/value.hpp"
#include "framework/saving/save_id.hpp"

namespace Tarnwick::Saving::Runtime {

class SaveSystem;

// An asset that may be stored as a named sub-asset of a parent asset.
class NestedAsset : public Engine::Asset {
  ENGINE_OBJECT(NestedAsset, Engine::Asset)
 public:
  const std::string& selfName() const { return _editorName; }

  std::string _editorName;
};

class NestedAssetParentBase : public Engine::Asset {
  ENGINE_OBJECT(NestedAssetParentBase, Engine::Asset)
 public:
  static constexpr char DEFAULT_NAME_SEPARATOR = '.';
};

template <typename T>
class NestedAssetParent : public NestedAssetParentBase {
 public:
  std::vector<Engine::Ref<T>> _childs;
};

class SaveableBase : public NestedAsset {
  ENGINE_OBJECT(SaveableBase, NestedAsset)
 public:
  // The text form of _saveID unless a subclass fixes its own.
  virtual std::string ID() const { return _saveID.ToString(); }
  // Remembers the save system and registers this saveable with it; false when
  // the id is taken.
  virtual bool Register(Runtime::SaveSystem& saveSystem);
  // Reads the file when there is one, else applies the defaults; returns
  // SuccessfulyLoaded.
  virtual bool Load() = 0;
  virtual void Save() = 0;
  virtual void LoadDefault() = 0;
  virtual void SetLoadState(bool state) { successfulyLoaded_ = state; }
  virtual void DeserializeWithoutType(const Engine::Value& value) = 0;
  virtual Engine::Value SerializeWithoutType() = 0;
  virtual void OnBeforeSerialize() {}
  virtual void OnAfterDeserialize() {}

  // True when the last load found and read a file.
  bool SuccessfulyLoaded() const { return successfulyLoaded_; }
  // The save system this saveable is registered with; none before Register.
  Runtime::SaveSystem* SaveSystem() const;
  // "<asset name> (<full type name>)", for messages.
  std::string ToString() const;

  SaveID _saveID;

 protected:
  // The save system's file operations for this saveable's ID; they throw
  // NullReferenceError when it is not registered.
  bool SaveExistsInSystem() const;
  Engine::Value LoadFileFromSystem() const;
  // Both of the above in one open of the file: none when there is no file.
  std::optional<Engine::Value> LoadFileIfPresentFromSystem() const;
  void SaveFileToSystem(const Engine::Value& graph) const;
  // The save system; NullReferenceError when not registered.
  Runtime::SaveSystem& RequireSaveSystem() const;

 private:
  Engine::Ref<Runtime::SaveSystem> saveSystem_;
  bool successfulyLoaded_ = false;
};

namespace detail {
// Reference types of the payload: a missing object reads as an empty one.
template <typename T>
struct IsReferencePayload : std::false_type {};
template <typename T, typename A>
struct IsReferencePayload<std::vector<T, A>> : std::true_type {};
template <typename T>
struct IsReferencePayload<std::shared_ptr<T>> : std::true_type {};
template <>
struct IsReferencePayload<std::string> : std::true_type {};

template <typename T>
T Unbox(const Engine::Value& value) {
  if constexpr (IsReferencePayload<T>::value) {
    if (value.IsNull()) return T{};
  }
  // A value type cannot be missing: unboxing null throws InvalidCastError.
  return Engine::FromValue<T>(value);
}
}  // namespace detail

// A saveable with a typed payload, written as the root object of its file.
template <typename T>
class Saveable : public SaveableBase {
 public:
  const T& File() const { return _file; }
  T& File() { return _file; }
  void SetFile(T file) { _file = std::move(file); }

  // The payload to write; the default is the stored file.
  virtual T Serialize() { return _file; }
  // Takes a payload that was read; the default stores it.
  virtual void Deserialize(T file) { _file = std::move(file); }

  void Save() override { SaveFileToSystem(SerializeWithoutType()); }

  bool Load() override {
    if (std::optional<Engine::Value> file = LoadFileIfPresentFromSystem()) {
      // A file holding another type fails the cast; the error reaches the caller.
      Deserialize(detail::Unbox<T>(*file));
      SetLoadState(true);
    } else {
      LoadDefault();
      SetLoadState(false);
    }
    return SuccessfulyLoaded();
  }

  Engine::Value SerializeWithoutType() override { return Engine::ToValue(Serialize()); }
  void DeserializeWithoutType(const Engine::Value& value) override { Deserialize(detail::Unbox<T>(value)); }

 protected:
  T _file{};
};

}  // namespace Tarnwick::Saving::Runtime
