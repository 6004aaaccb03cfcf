/*
 * Keeps a shared list of enabled virtual cameras in the order they were enabled, and lets the live
 * one place itself and the main camera. Every enabled camera may get LateUpdate, but only the one
 * Live picks applies its pose. The list holds plain pointers it does not own, so the destructor
 * removes the camera as well as OnDisable.
 */
#include "engine/virtual_camera.hpp"

#include <algorithm>

#include "engine/camera.hpp"
#include "engine/math.hpp"
#include "engine/player.hpp"

namespace Engine {

ENGINE_REGISTER(VirtualCamera, "Engine.VirtualCamera", "Engine",
                .Field("follow", &VirtualCamera::follow)
                .Field("lookAt", &VirtualCamera::lookAt)
                .Field("followOffset", &VirtualCamera::followOffset)
                .Field("priority", &VirtualCamera::priority))

namespace {
std::vector<VirtualCamera*>& Enabled() {
  static std::vector<VirtualCamera*> cameras;
  return cameras;
}
}  // namespace

ENGINE_STATIC_RESET([] { Enabled().clear(); })

VirtualCamera::~VirtualCamera() { std::erase(Enabled(), this); }

void VirtualCamera::OnEnable() {
  // The latest enabled goes last, so it wins among equal priorities.
  std::erase(Enabled(), this);
  Enabled().push_back(this);
}

void VirtualCamera::OnDisable() { std::erase(Enabled(), this); }

VirtualCamera* VirtualCamera::Live() {
  VirtualCamera* live = nullptr;
  // Accepting equal priorities lets later entries win: 10, 20, 20 picks the third.
  for (VirtualCamera* c : Enabled())
    if (!c->destroyed() && (!live || c->priority >= live->priority)) live = c;
  return live;
}

void VirtualCamera::Apply() {
  Transform* self = transform();
  const Transform* from = follow.Get();
  const Vector3 position = from ? from->position() + from->rotation() * followOffset : self->position();
  Quaternion rotation = from ? from->rotation() : self->rotation();
  if (const Transform* target = lookAt.Get()) {
    const Vector3 d = target->position() - position;
    // Two points this close give no usable direction, so the rotation chosen above stays.
    if (glm::length(d) > 1e-5f) rotation = Math::LookRotation(d);
  }
  // Written only after all targets are read, so moving this object cannot alter the pose being
  // computed.
  self->SetPositionAndRotation(position, rotation);
  if (Camera* main = Camera::main()) main->transform()->SetPositionAndRotation(position, rotation);
}

void VirtualCamera::LateUpdate() {
  if (Live() == this) Apply();
}

}  // namespace Engine
