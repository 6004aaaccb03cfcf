#include "binding/tweening/path_module.hpp"

#include "binding/tweening/blackboard.hpp"
#include "engine/errors.hpp"
#include "engine/math.hpp"

namespace Tarnwick::Tweening::Runtime {

ENGINE_REGISTER(PathModule, "Tarnwick.Tweening.Runtime.PathModule", "Tarnwick.Tweening.Runtime",
                .Base<ITweenModule>()
                    .Field("_alignToDirection", &PathModule::_alignToDirection)
                    .Field("_target", &PathModule::_target)
                    .Field("_path", &PathModule::_path))

namespace {
[[maybe_unused]] const bool bound = Blackboard::BindFields(
    PathModule::StaticType(), {{"_target", "transformTarget", ""}, {"_path", "path", ""}});
}  // namespace

PathModule* PathModule::Get(Pellory::PathCreation::PathCreator* path, bool alignToDirection) {
  PathModule* m = GetInstance();
  m->_path = path;
  m->_alignToDirection = alignToDirection;
  // A pooled module keeps the target of its last use; never move that one.
  m->_target = nullptr;
  return m;
}

void PathModule::OnUpdate(float p) {
  Pellory::PathCreation::PathCreator* creator = _path.Get();
  if (!creator) throw Engine::NullReferenceError("PathModule: the path is missing.");
  Engine::Transform* target = _target.Get();
  if (!target) throw Engine::NullReferenceError("PathModule: the target transform is missing.");
  // Path times grow in proportion to the distance along the path, so the time
  // p is the point at that fraction of the length. The end rule clamps: the
  // looping rule would send progress 1 back to the start.
  const Pellory::PathCreation::VertexPath& path = creator->path();
  constexpr auto end = Pellory::PathCreation::EndOfPathInstruction::Stop;
  target->SetPosition(path.GetPointAtTime(p, end));
  if (_alignToDirection) target->SetRotation(Engine::Math::LookRotation(path.GetDirection(p, end)));
}

void PathModule::CopyValuesTo(PathModule& to) const {
  to._path = _path;
  to._alignToDirection = _alignToDirection;
}

}  // namespace Tarnwick::Tweening::Runtime
