/*
 * Looks up a member of the interface's current model by GUID hash, for the derived interfaces that
 * point their references at the result.
 */
#include "binding/models/data_model_interface.hpp"

#include <fmt/format.h>

#include "engine/log.hpp"

namespace Tarnwick::MVVM::Runtime {

std::shared_ptr<DataModelMember> DataModelInterface::FindMember(std::int32_t guidHash,
                                                                const DataModelMemberReference& reference) {
  DataModel* model = _model.Get();
  if (!model) return nullptr;
  std::shared_ptr<DataModelMember> member;
  // A miss resets member to null, so after the log the caller's reference is cleared.
  if (!model->MembersCache().TryGetMember(guidHash, member))
    Engine::Debug::LogError(fmt::format("<b>{0}</b>: Can't restore reference to member with guid hash {1} ({2})",
                                        "DataModelInterface", guidHash, reference.ToString()));
  return member;
}

}  // namespace Tarnwick::MVVM::Runtime
