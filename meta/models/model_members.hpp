#pragma once
// The member table of a typed data-model interface: each member's name in the
// interface and the GUID hash it is bound by (GUIDField's hash of the GUID
// text of the authored member). One table per interface keeps the constants
// in one place; MemberHash looks a name up at compile time, so a name missing
// from the table fails the build.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "binding/models/data_model.hpp"
#include "binding/models/data_model_interface.hpp"
#include "framework/core/guid_field.hpp"

namespace Tarnwick::MVVM::Runtime {

struct ModelMember {
  std::string_view name;
  std::int32_t guidHash;
};

constexpr std::int32_t GuidHash(std::string_view guid) { return Core::Runtime::GUIDField::StringToHashConstexpr(guid); }

template <std::size_t N>
consteval std::int32_t MemberHash(const std::array<ModelMember, N>& members, std::string_view name) {
  for (const ModelMember& member : members)
    if (member.name == name) return member.guidHash;
  throw "no member of that name in the table";
}

// A reference object an interface owns. A copy of the interface gets
// objects of its own, bound to the same members, so that re-pointing one
// interface never moves another's references.
template <typename R>
struct OwnedReference {
  std::shared_ptr<R> object = std::make_shared<R>();

  OwnedReference() = default;
  OwnedReference(const OwnedReference& other) : object(std::make_shared<R>(*other.object)) {}
  OwnedReference& operator=(const OwnedReference& other) {
    *object = *other.object;
    return *this;
  }
  R& operator*() const { return *object; }
  R* operator->() const { return object.get(); }
};

// The base of the game's typed interfaces: the source GUID from the
// interface's kSourceGUID, and CacheMember for owned references.
template <typename Derived>
class TypedModelInterface : public DataModelInterface {
 public:
  std::string GetSourceGUID() const override { return std::string(Derived::kSourceGUID); }

 protected:
  template <typename R>
  void CacheMember(OwnedReference<R>& field, std::int32_t guidHash) {
    DataModelInterface::CacheMember(field.object, guidHash);
  }
};

// The "Model" field of an interface as content authors it:
//   "_gameEvents": {"Model": {"asset": "models/game_events"}}
template <typename I>
Engine::Ref<DataModel> ModelOf(const I& i) {
  return Engine::Ref<DataModel>(i.Model());
}
template <typename I>
void SetModelOf(I& i, Engine::Ref<DataModel> model) {
  i.SetModel(model.Get());
}

}  // namespace Tarnwick::MVVM::Runtime
