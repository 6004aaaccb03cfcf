/*
 * Builds members and data models in one expression, so a test states its GUIDs, values and
 * defaults in one place, and collects what listeners report.
 */
#pragma once
// Small builders shared by the data-model tests.

#include <memory>
#include <string>
#include <vector>

#include "binding/models/data_model.hpp"
#include "binding/models/members.hpp"
#include "engine/asset.hpp"

namespace ModelTests {

namespace Runtime = Tarnwick::MVVM::Runtime;
namespace Members = Tarnwick::MVVM::Runtime::Members;

// A member with a fixed GUID text.
template <typename M>
std::shared_ptr<M> Member(const std::string& guid, const std::string& name = "") {
  auto member = std::make_shared<M>();
  member->_guid._guid = guid;
  // With no name given the GUID text serves as the name.
  member->SetName(name.empty() ? guid : name);
  return member;
}

// V is deduced from both arguments, so value and default need the very same type.
template <typename M, typename V>
std::shared_ptr<M> Saved(const std::string& guid, V value, V defaultValue) {
  auto member = Member<M>(guid);
  member->_saveState = true;
  member->SetValueWithoutNotify(value);
  member->_defaultValue = defaultValue;
  return member;
}

inline Runtime::DataModel* Model(const std::string& name, std::vector<std::shared_ptr<Runtime::DataModelMember>> members) {
  auto* model = Engine::Asset::CreateInstance<Runtime::DataModel>();
  model->SetName(name);
  // Members are added in vector order, which the record and JSON tests rely on.
  for (auto& m : members) model->AddMember(std::move(m));
  return model;
}

// Records notifications in order.
struct Calls {
  std::vector<std::string> log;
  void operator()(std::string entry) { log.push_back(std::move(entry)); }
};

}  // namespace ModelTests
