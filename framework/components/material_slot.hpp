#pragma once
// One material of one renderer: the renderer and the index of the material
// in its list. Through a slot, shader properties of that one material index
// are overridden in the renderer's property block for the index, so shared
// material assets stay untouched; the slot also remembers original values of
// the material so that they can be put back.
//
// Every operation that reaches the renderer raises NullReferenceError for a
// slot without a live renderer, and ArgumentOutOfRangeError for an index
// outside the renderer's material list.

#include <concepts>
#include <cstdint>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "engine/rendering/material_property_block.hpp"
#include "engine/rendering/renderer.hpp"
#include "engine/value.hpp"
#include "framework/core/errors.hpp"

namespace Tarnwick::Common::Runtime {

namespace detail {

// Scratch block for the set operations, so that setting a value every frame
// allocates nothing once the block has grown. Main thread only.
Engine::MaterialPropertyBlock& ScratchBlock();
Engine::Renderer& LiveRenderer(Engine::Renderer* renderer);
// The decimal text of a property id: the key of the original values.
std::string PropertyKey(int propertyID);
[[noreturn]] void ThrowDuplicateKey(const std::string& key);
[[noreturn]] void ThrowMissingKey(const std::string& key);

// Whether a boxed value holds a V (exactly, as the boxed value's type test
// would say), and the V itself.
template <typename V>
struct Unboxer;

template <typename V>
  requires std::is_arithmetic_v<V> || std::same_as<V, std::string>
struct Unboxer<V> {
  static bool Holds(const Engine::Value& v) { return v.Is<V>(); }
  static V Get(const Engine::Value& v) { return v.As<V>(); }
};

template <typename U>
struct Unboxer<Engine::Ref<U>> {
  // A reference that was given an object, of type U unless it has since been
  // destroyed; a reference to nothing holds no U.
  static bool Holds(const Engine::Value& v) {
    if (!v.IsObjectRef()) return false;
    const auto& target = v.As<Engine::ObjectRefValue>().target;
    if (Engine::Object* o = target.Get()) return dynamic_cast<U*>(o) != nullptr;
    return target.IsSet();
  }
  static Engine::Ref<U> Get(const Engine::Value& v) {
    return Engine::Ref<U>(dynamic_cast<U*>(v.As<Engine::ObjectRefValue>().target.Get()));
  }
};

template <typename U>
  requires std::is_base_of_v<Engine::Object, U>
struct Unboxer<U*> {
  static bool Holds(const Engine::Value& v) { return Unboxer<Engine::Ref<U>>::Holds(v); }
  static U* Get(const Engine::Value& v) { return Unboxer<Engine::Ref<U>>::Get(v).Get(); }
};

// Records: colours, vectors and other registered value types.
template <typename V>
  requires(!std::is_arithmetic_v<V> && !std::is_pointer_v<V> && !std::same_as<V, std::string> &&
           (Engine::detail::HasStaticType<V> || Engine::detail::HasExternalType<V>))
struct Unboxer<V> {
  static bool Holds(const Engine::Value& v) { return v.IsRecord() && v.record().type == &Engine::TypeOf<V>(); }
  static V Get(const Engine::Value& v) { return Engine::FromValue<V>(v); }
};

template <>
struct Unboxer<Engine::Value> {
  static bool Holds(const Engine::Value&) { return true; }
  static Engine::Value Get(const Engine::Value& v) { return v; }
};

template <typename V>
Engine::Value Box(const V& value) {
  if constexpr (std::is_same_v<V, Engine::Value>) return value;
  else if constexpr (std::is_pointer_v<V>) return Engine::ToValue(Engine::Ref<std::remove_pointer_t<V>>(value));
  else return Engine::ToValue(value);
}

}  // namespace detail

template <typename T = Engine::Renderer>
class MaterialSlot {
  static_assert(std::is_base_of_v<Engine::Renderer, T>, "a material slot names a material of a renderer");

 public:
  using OriginalMap = std::unordered_map<std::string, Engine::Value>;

  MaterialSlot() = default;
  MaterialSlot(T* renderer, std::int32_t slotIndex) : renderer_(renderer), slotIndex_(slotIndex) {}

  // None for a slot made without arguments, or once the renderer is destroyed.
  T* Renderer() const { return renderer_.Get(); }
  std::int32_t SlotIndex() const { return slotIndex_; }
  // Original values by the decimal text of the property id.
  const OriginalMap& OriginalProperties() const { return _originalProperties; }

  // Each sets one value in the renderer's block for SlotIndex and keeps the
  // block's other values.
  void SetColor(int propertyID, Engine::Color value) {
    Edit([&](Engine::MaterialPropertyBlock& b) { b.SetColor(propertyID, value); });
  }
  void SetTexture(int propertyID, Engine::Texture* value) {
    Edit([&](Engine::MaterialPropertyBlock& b) { b.SetTexture(propertyID, value); });
  }
  void SetFloat(int propertyID, float value) {
    Edit([&](Engine::MaterialPropertyBlock& b) { b.SetFloat(propertyID, value); });
  }
  void SetInt(int propertyID, int value) {
    Edit([&](Engine::MaterialPropertyBlock& b) { b.SetInt(propertyID, value); });
  }
  void SetVector(int propertyID, Engine::Vector4 value) {
    Edit([&](Engine::MaterialPropertyBlock& b) { b.SetVector(propertyID, value); });
  }

  // The value in the renderer's block for SlotIndex; the kind's zero when unset.
  Engine::Color GetPropertyColor(int propertyID) const { return Block().GetColor(propertyID); }
  Engine::Texture* GetPropertyTexture(int propertyID) const { return Block().GetTexture(propertyID); }
  float GetPropertyFloat(int propertyID) const { return Block().GetFloat(propertyID); }
  int GetPropertyInt(int propertyID) const { return Block().GetInt(propertyID); }
  Engine::Vector4 GetPropertyVector(int propertyID) const { return Block().GetVector(propertyID); }

  // True and the value when the renderer has any block and the block for
  // SlotIndex holds a value of that kind; else false and the kind's zero. An
  // index at or past the end of the material list gives false.
  bool TryGetPropertyColor(int propertyID, Engine::Color& value) const {
    return TryGet(value, Engine::Color::clear(), [&](const Engine::MaterialPropertyBlock& b, Engine::Color& out) {
      if (!b.HasColor(propertyID)) return false;
      out = b.GetColor(propertyID);
      return true;
    });
  }
  bool TryGetPropertyTexture(int propertyID, Engine::Texture*& value) const {
    return TryGet(value, static_cast<Engine::Texture*>(nullptr),
                  [&](const Engine::MaterialPropertyBlock& b, Engine::Texture*& out) {
                    if (!b.HasTexture(propertyID)) return false;
                    out = b.GetTexture(propertyID);
                    return true;
                  });
  }
  bool TryGetPropertyFloat(int propertyID, float& value) const {
    return TryGet(value, 0.f, [&](const Engine::MaterialPropertyBlock& b, float& out) {
      if (!b.HasFloat(propertyID)) return false;
      out = b.GetFloat(propertyID);
      return true;
    });
  }
  bool TryGetPropertyInt(int propertyID, int& value) const {
    return TryGet(value, 0, [&](const Engine::MaterialPropertyBlock& b, int& out) {
      if (!b.HasInt(propertyID)) return false;
      out = b.GetInt(propertyID);
      return true;
    });
  }
  bool TryGetPropertyVector(int propertyID, Engine::Vector4& value) const {
    return TryGet(value, Engine::Vector4(0.f), [&](const Engine::MaterialPropertyBlock& b, Engine::Vector4& out) {
      if (!b.HasVector(propertyID)) return false;
      out = b.GetVector(propertyID);
      return true;
    });
  }

  // A key already present raises ArgumentError.
  template <typename V>
  void AddOriginalProperty(const std::string& key, const V& value) {
    if (_originalProperties.contains(key)) detail::ThrowDuplicateKey(key);
    _originalProperties.emplace(key, detail::Box(value));
  }
  // Adds only when the key is absent; an entry once added is never replaced.
  template <typename V>
  bool TryAddOriginalProperty(const std::string& key, const V& value) {
    if (_originalProperties.contains(key)) return false;
    _originalProperties.emplace(key, detail::Box(value));
    return true;
  }

  // The value in the shared material (the asset, not the override), kept
  // under the property's decimal key unless one is kept already.
  bool TryCacheOriginalColor(int propertyID) {
    return TryAddOriginalProperty(detail::PropertyKey(propertyID), SharedMaterial().GetColor(propertyID));
  }
  bool TryCacheOriginalTexture(int propertyID) {
    return TryAddOriginalProperty(detail::PropertyKey(propertyID), SharedMaterial().GetTexture(propertyID));
  }

  // Sets the kept original. A property never kept raises KeyNotFoundError;
  // a kept value of another kind sets transparent black (none for textures).
  void ResetColor(int propertyId) {
    const Engine::Value& v = Original(propertyId);
    using U = detail::Unboxer<Engine::Color>;
    SetColor(propertyId, U::Holds(v) ? U::Get(v) : Engine::Color::clear());
  }
  void ResetTexture(int propertyId) {
    const Engine::Value& v = Original(propertyId);
    using U = detail::Unboxer<Engine::Texture*>;
    SetTexture(propertyId, U::Holds(v) ? U::Get(v) : nullptr);
  }
  // Sets the kept original only when one is kept as that kind.
  bool TryResetColor(int propertyId) {
    auto it = _originalProperties.find(detail::PropertyKey(propertyId));
    using U = detail::Unboxer<Engine::Color>;
    if (it == _originalProperties.end() || !U::Holds(it->second)) return false;
    SetColor(propertyId, U::Get(it->second));
    return true;
  }
  bool TryResetTexture(int propertyId) {
    auto it = _originalProperties.find(detail::PropertyKey(propertyId));
    using U = detail::Unboxer<Engine::Texture*>;
    if (it == _originalProperties.end() || !U::Holds(it->second)) return false;
    SetTexture(propertyId, U::Get(it->second));
    return true;
  }

 private:
  Engine::Renderer& Live() const { return detail::LiveRenderer(renderer_.Get()); }

  template <typename F>
  void Edit(F set) {
    Engine::Renderer& r = Live();
    Engine::MaterialPropertyBlock& block = detail::ScratchBlock();
    r.GetPropertyBlock(block, slotIndex_);
    set(block);
    r.SetPropertyBlock(block, slotIndex_);
  }

  const Engine::MaterialPropertyBlock& Block() const {
    Engine::MaterialPropertyBlock& block = detail::ScratchBlock();
    Live().GetPropertyBlock(block, slotIndex_);
    return block;
  }

  template <typename V, typename F>
  bool TryGet(V& value, V zero, F read) const {
    value = zero;
    Engine::Renderer& r = Live();
    if (!r.HasPropertyBlock()) return false;
    if (slotIndex_ >= 0 && static_cast<std::size_t>(slotIndex_) >= r.sharedMaterials().size()) return false;
    if (!read(Block(), value)) {
      value = zero;
      return false;
    }
    return true;
  }

  const Engine::Material& SharedMaterial() const;

  const Engine::Value& Original(int propertyId) const {
    const std::string key = detail::PropertyKey(propertyId);
    auto it = _originalProperties.find(key);
    if (it == _originalProperties.end()) detail::ThrowMissingKey(key);
    return it->second;
  }

  Engine::Ref<T> renderer_;
  std::int32_t slotIndex_ = 0;
  OriginalMap _originalProperties;
};

namespace detail {
const Engine::Material& SharedMaterialAt(const Engine::Renderer& renderer, std::int32_t index);
}

template <typename T>
const Engine::Material& MaterialSlot<T>::SharedMaterial() const {
  return detail::SharedMaterialAt(Live(), slotIndex_);
}

}  // namespace Tarnwick::Common::Runtime
