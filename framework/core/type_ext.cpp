/*
 * Links constructed generic types to the record of their definition and uses the links to search
 * base chains. RegisterConstructed fills one process-wide table, and IsSubclassOfRawGeneric
 * queries it for each type it walks. Keys and matches go by record address, so a type must keep
 * one record that stays alive.
 */
#include "framework/core/type_ext.hpp"

#include <mutex>
#include <unordered_map>

namespace Tarnwick::Core::Runtime {

namespace {
struct Definitions {
  std::mutex mutex;
  std::unordered_map<const Engine::TypeInfo*, const Engine::TypeInfo*> byConstructed;
};
// Type records live for the process, so this table is never reset.
Definitions& Table() {
  static Definitions* table = new Definitions();
  return *table;
}
}  // namespace

Engine::TypeInfo* TypeExt::NewDefinition() {
  auto* definition = new Engine::TypeInfo();  // lives for the process, like the template
  definition->kind = Engine::TypeKind::Class;
  return definition;
}

void TypeExt::RegisterConstructed(const Engine::TypeInfo& constructed, const Engine::TypeInfo& definition) {
  Definitions& table = Table();
  std::lock_guard lock(table.mutex);
  // Registering the same type again just overwrites its entry.
  table.byConstructed[&constructed] = &definition;
  if (definition.fullName.empty()) {
    // "Ns.Pool<Bullet>" names the definition "Ns.Pool<>".
    auto& named = const_cast<Engine::TypeInfo&>(definition);
    const std::string& full = constructed.fullName;
    // Cutting at the first '<' keeps dots inside the arguments out of the search below:
    // "Ns.Pool<Game.Bullet>" gives full name "Ns.Pool<>" and name "Pool<>".
    const auto open = full.find('<');
    named.fullName = (open == std::string::npos ? full : full.substr(0, open)) + "<>";
    const auto dot = named.fullName.find_last_of(".+");
    named.name = dot == std::string::npos ? named.fullName : named.fullName.substr(dot + 1);
  }
}

const Engine::TypeInfo* TypeExt::GetGenericTypeDefinition(const Engine::TypeInfo& type) {
  Definitions& table = Table();
  // The mutex is not recursive, so this must not be called while RegisterConstructed holds it.
  std::lock_guard lock(table.mutex);
  auto it = table.byConstructed.find(&type);
  return it == table.byConstructed.end() ? nullptr : it->second;
}

bool TypeExt::IsSubclassOfRawGeneric(const Engine::TypeInfo* toCheck, const Engine::TypeInfo& target,
                                     const Engine::TypeInfo** resultType) {
  for (const Engine::TypeInfo* type = toCheck; type; type = type->base) {
    const Engine::TypeInfo* definition = GetGenericTypeDefinition(*type);
    // For a BulletPool derived from Pool<Bullet> and target Pool<>, the first step compares
    // BulletPool itself and fails; the second finds the definition, and resultType becomes
    // Pool<Bullet>.
    if (&target == (definition ? definition : type)) {
      if (resultType) *resultType = type;
      return true;
    }
  }
  if (resultType) *resultType = nullptr;
  return false;
}

}  // namespace Tarnwick::Core::Runtime
