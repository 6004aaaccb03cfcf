#pragma once
// Sequences of material slots, and the materials, property blocks, shader
// properties and kept originals behind a slot.
//
// The sequences are lazy: making one reads nothing; each enumeration starts
// over. A renderer's sequence reads the length of its material list again at
// every step; a hierarchy's sequence takes its list of renderers when the
// enumeration starts.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/rendering/material.hpp"
#include "engine/rendering/renderer.hpp"
#include "engine/rendering/shader.hpp"
#include "framework/components/material_slot.hpp"

namespace Tarnwick::Common::Runtime {

namespace detail {
std::size_t MaterialCount(Engine::Renderer* renderer);
Engine::Material* MaterialAt(const std::vector<Engine::Ref<Engine::Material>>& materials, std::int32_t index);
const Engine::Shader& ShaderOf(const Engine::Material* material);
}  // namespace detail

// (target, 0), (target, 1), ... one per entry of the renderer's shared
// material list.
template <typename T>
class RendererMaterialSlots {
 public:
  explicit RendererMaterialSlots(T* target) : target_(target) {}

  class iterator {
   public:
    using value_type = MaterialSlot<T>;
    using difference_type = std::ptrdiff_t;

    iterator() = default;
    explicit iterator(Engine::Ref<T> target) : target_(target) {}

    MaterialSlot<T> operator*() const { return MaterialSlot<T>(target_.Get(), index_); }
    iterator& operator++() {
      ++index_;
      return *this;
    }
    void operator++(int) { ++*this; }
    // Raises NullReferenceError once the renderer is none.
    friend bool operator==(const iterator& it, std::default_sentinel_t) {
      return static_cast<std::size_t>(it.index_) >= detail::MaterialCount(it.target_.Get());
    }

   private:
    Engine::Ref<T> target_;
    std::int32_t index_ = 0;
  };

  iterator begin() const { return iterator(target_); }
  std::default_sentinel_t end() const { return {}; }

 private:
  Engine::Ref<T> target_;
};

// Every slot of every renderer of type T on the object and its active
// descendants, depth first in child order: (r0, 0), (r0, 1), (r1, 0), ...
template <typename T>
class ChildMaterialSlots {
 public:
  explicit ChildMaterialSlots(const Engine::Component* target) : target_(target) {}

  class iterator {
   public:
    using value_type = MaterialSlot<T>;
    using difference_type = std::ptrdiff_t;

    iterator() = default;
    explicit iterator(std::vector<Engine::Ref<T>> renderers) : renderers_(std::move(renderers)) { Settle(); }

    MaterialSlot<T> operator*() const { return MaterialSlot<T>(renderers_[renderer_].Get(), slot_); }
    iterator& operator++() {
      ++slot_;
      Settle();
      return *this;
    }
    void operator++(int) { ++*this; }
    friend bool operator==(const iterator& it, std::default_sentinel_t) {
      return it.renderer_ >= it.renderers_.size();
    }

   private:
    // Moves on past renderers whose list is used up.
    void Settle() {
      while (renderer_ < renderers_.size() &&
             static_cast<std::size_t>(slot_) >= detail::MaterialCount(renderers_[renderer_].Get())) {
        ++renderer_;
        slot_ = 0;
      }
    }

    std::vector<Engine::Ref<T>> renderers_;
    std::size_t renderer_ = 0;
    std::int32_t slot_ = 0;
  };

  iterator begin() const {
    const Engine::Component* target = target_.Get();
    if (!target) throw Core::Runtime::NullReferenceError("The component to search is none.");
    std::vector<Engine::Ref<T>> renderers;
    for (T* r : target->GetComponentsInChildren<T>(false)) renderers.emplace_back(r);
    return iterator(std::move(renderers));
  }
  std::default_sentinel_t end() const { return {}; }

 private:
  Engine::Ref<const Engine::Component> target_;
};

class MaterialSlotExtensions {
 public:
  MaterialSlotExtensions() = delete;

  template <typename T>
  static RendererMaterialSlots<T> GetRendererMaterialSlots(T* target) {
    return RendererMaterialSlots<T>(target);
  }
  template <typename T>
  static ChildMaterialSlots<T> GetChildMaterialSlots(const Engine::Component* target) {
    return ChildMaterialSlots<T>(target);
  }

  // The renderer's shared material at SlotIndex.
  template <typename T>
  static Engine::Material* GetSharedMaterial(const MaterialSlot<T>& slot) {
    return detail::MaterialAt(detail::LiveRenderer(slot.Renderer()).sharedMaterials(), slot.SlotIndex());
  }
  // The renderer's own copy at SlotIndex; asking for it gives the renderer
  // its own copies of all its materials.
  template <typename T>
  static Engine::Material* GetMaterial(const MaterialSlot<T>& slot) {
    return detail::MaterialAt(detail::LiveRenderer(slot.Renderer()).materials(), slot.SlotIndex());
  }

  // True and the material when index is below the list's length, else false
  // and none. A negative index raises ArgumentOutOfRangeError.
  static bool TryGetMaterial(const std::vector<Engine::Ref<Engine::Material>>& materials, std::int32_t index,
                             Engine::Material*& material);
  template <typename T>
  static bool TryGetSharedMaterial(const MaterialSlot<T>& slot, Engine::Material*& material) {
    return TryGetMaterial(detail::LiveRenderer(slot.Renderer()).sharedMaterials(), slot.SlotIndex(), material);
  }
  template <typename T>
  static bool TryGetMaterial(const MaterialSlot<T>& slot, Engine::Material*& material) {
    return TryGetMaterial(detail::LiveRenderer(slot.Renderer()).materials(), slot.SlotIndex(), material);
  }

  // A new block filled from the renderer for SlotIndex.
  template <typename T>
  static Engine::MaterialPropertyBlock GetPropertyBlock(const MaterialSlot<T>& slot) {
    Engine::MaterialPropertyBlock block;
    detail::LiveRenderer(slot.Renderer()).GetPropertyBlock(block, slot.SlotIndex());
    return block;
  }
  // Whether the renderer has any block at all, not only for this index.
  template <typename T>
  static bool HasPropertyBlock(const MaterialSlot<T>& slot) {
    return detail::LiveRenderer(slot.Renderer()).HasPropertyBlock();
  }

  // The id of the first property of the shared material's shader whose flags
  // hold every bit of `flags`; -1 when none does.
  template <typename T>
  static int GetPropertyIdByFlag(const MaterialSlot<T>& slot, Engine::ShaderPropertyFlags flags) {
    return PropertyIdByFlag(GetSharedMaterial(slot), flags);
  }
  template <typename T>
  static int GetMainColorNameId(const MaterialSlot<T>& slot) {
    return GetPropertyIdByFlag(slot, Engine::ShaderPropertyFlags::MainColor);
  }
  template <typename T>
  static int GetMainTextureNameId(const MaterialSlot<T>& slot) {
    return GetPropertyIdByFlag(slot, Engine::ShaderPropertyFlags::MainTexture);
  }
  static int PropertyIdByFlag(const Engine::Material* material, Engine::ShaderPropertyFlags flags);

  // The kept value under `property` when it is a V; V's default otherwise. A
  // key never kept raises KeyNotFoundError.
  template <typename V, typename T>
  static V GetCachedOriginalProperty(const MaterialSlot<T>& slot, const std::string& property) {
    auto it = slot.OriginalProperties().find(property);
    if (it == slot.OriginalProperties().end()) detail::ThrowMissingKey(property);
    return detail::Unboxer<V>::Holds(it->second) ? detail::Unboxer<V>::Get(it->second) : V{};
  }
  template <typename V, typename T>
  static bool TryGetCachedOriginalProperty(const MaterialSlot<T>& slot, const std::string& property, V& result) {
    auto it = slot.OriginalProperties().find(property);
    if (it == slot.OriginalProperties().end() || !detail::Unboxer<V>::Holds(it->second)) {
      result = V{};
      return false;
    }
    result = detail::Unboxer<V>::Get(it->second);
    return true;
  }
};

}  // namespace Tarnwick::Common::Runtime
