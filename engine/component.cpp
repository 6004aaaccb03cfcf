/*
 * Implements the component base class and the table that numbers component classes and lists the
 * attached components of each. Adding a component stores its class number and its place in the
 * list, which lets removal work without a search. Enabling is passed on to the world, and
 * coroutine calls go to Routines with the component as owner.
 */
#include "engine/component.hpp"

#include <algorithm>
#include <cmath>
#include <typeindex>
#include <unordered_map>

#include "engine/internal/world.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/routine.hpp"
#include "engine/world.hpp"

namespace Engine {

ENGINE_REGISTER(Component, "Engine.Component", "Engine")


// --- Component ----------------------------------------------------------------

Component::Component() = default;
Component::~Component() { detail::ComponentTypes::Remove(this); }

// --- ComponentTypes -------------------------------------------------------------

namespace detail {
namespace {
// types and attached are both indexed by class number and must grow together. Entry 0 is a
// placeholder, because 0 marks a component that was never attached.
struct TypeTable {
  std::unordered_map<std::type_index, std::uint32_t> ids;
  std::vector<const std::type_info*> types{nullptr};
  std::vector<std::vector<Component*>> attached{1};
};
// Never torn down: components of objects released at exit still leave it.
TypeTable& Types() {
  static TypeTable* table = new TypeTable;
  return *table;
}
}  // namespace

std::uint32_t ComponentTypes::IdOf(const std::type_info& type) {
  TypeTable& t = Types();
  // The next number is the table's size, so the first class gets 1; a known class keeps its number
  // and nothing is added.
  const auto [it, added] = t.ids.try_emplace(std::type_index(type), static_cast<std::uint32_t>(t.types.size()));
  if (added) {
    t.types.push_back(&type);
    t.attached.emplace_back();
  }
  return it->second;
}

std::uint32_t ComponentTypes::Count() { return static_cast<std::uint32_t>(Types().types.size()); }

const std::type_info& ComponentTypes::TypeOf(std::uint32_t id) { return *Types().types.at(id); }

// The reference holds only until a new class is numbered, as that can reallocate the outer vector.
const std::vector<Component*>& ComponentTypes::Attached(std::uint32_t id) { return Types().attached.at(id); }

void ComponentTypes::Add(Component* c) {
  if (c->typeId_ != 0) return;
  // typeid gives the most derived class only once construction is complete, so this must not run
  // from a base constructor. The number is fetched before the list reference is taken, since IdOf
  // may grow the table.
  const std::uint32_t id = IdOf(typeid(*c));
  auto& list = Types().attached[id];
  c->typeId_ = id;
  c->typeSlot_ = static_cast<std::uint32_t>(list.size());
  list.push_back(c);
}

// Fills the gap with the last entry and updates that entry's slot: removing A from [A, B, C]
// leaves [C, B] with C in slot 0, so list order isn't kept. It uses the stored number because in
// the base destructor typeid no longer names the derived class. The slot check makes a second call
// harmless.
void ComponentTypes::Remove(Component* c) {
  if (c->typeId_ == 0) return;
  auto& list = Types().attached[c->typeId_];
  if (c->typeSlot_ < list.size() && list[c->typeSlot_] == c) {
    list[c->typeSlot_] = list.back();
    list[c->typeSlot_]->typeSlot_ = c->typeSlot_;
    list.pop_back();
  }
  // The class number stays: lookups on a component being torn down still cast right.
}
}  // namespace detail

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Without an object, or once destroyed, only the flag changes and the world isn't told.
  if (object_ && !destroyed()) World::Internal::OnEnabledChanged(this);
}

RoutineHandle Component::StartCoroutine(Routine routine) { return Routines::Start(this, std::move(routine)); }
void Component::StopCoroutine(const RoutineHandle& handle) { Routines::Stop(handle); }
void Component::StopAllCoroutines() { Routines::StopAll(this); }

}  // namespace Engine
