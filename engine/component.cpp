#include "engine/component.hpp"

#include <algorithm>
#include <cmath>

#include "engine/internal/world.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/routine.hpp"
#include "engine/world.hpp"

namespace Engine {

ENGINE_REGISTER(Component, "Engine.Component", "Engine")


// --- Component ----------------------------------------------------------------

Component::Component() = default;
Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (object_ && !destroyed()) World::Internal::OnEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed() && object_ && object_->activeInHierarchy();
}

RoutineHandle Component::StartCoroutine(Routine routine) { return Routines::Start(this, std::move(routine)); }
void Component::StopCoroutine(const RoutineHandle& handle) { Routines::Stop(handle); }
void Component::StopAllCoroutines() { Routines::StopAll(this); }

}  // namespace Engine
