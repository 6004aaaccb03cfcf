/*
 * Keeps a tutorial image over a world point that may move. A stage panel picks its target once,
 * when it is enabled, and passes the target's position to the marker in Update; the marker turns
 * it into screen pixels through the world camera, then into a point in front of the interface
 * camera. Markers and marked elements enter process-wide containers in OnEnable and leave them in
 * OnDisable. Because a stage looks its target up once, the target has to exist before the stage is
 * enabled.
 */
#include "meta/tutorials/aim_tutorials.hpp"

#include <algorithm>

#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/time.hpp"
#include "engine/ui/canvas.hpp"
#include "gameplay/characters/active_ragdoll.hpp"
#include "gameplay/characters/character.hpp"
#include "gameplay/characters/rig_controller.hpp"
#include "gameplay/enemies/enemy.hpp"
#include "gameplay/level/level_section.hpp"
#include "platform/localization/localization.hpp"

namespace Game::Scripts::Runtime::Tutorials {

ENGINE_REGISTER(DynamicAimTutorial, "Game.Scripts.Runtime.Tutorials.DynamicAimTutorial", "Game.Scripts.Runtime",
                .Field("_uiCameraRef", &DynamicAimTutorial::_uiCameraRef)
                .Field("_worldCameraRef", &DynamicAimTutorial::_worldCameraRef)
                .Field("_aimImage", &DynamicAimTutorial::_aimImage))
ENGINE_REGISTER(EnemyAimTutorialStage, "Game.Scripts.Runtime.Tutorials.EnemyAimTutorialStage", "Game.Scripts.Runtime",
                .Field("_dynamicAim", &EnemyAimTutorialStage::_dynamicAim)
                .Field("_targetBone", &EnemyAimTutorialStage::_targetBone))
ENGINE_REGISTER(LevelElementAimTutorialStage, "Game.Scripts.Runtime.Tutorials.LevelElementAimTutorialStage",
                "Game.Scripts.Runtime",
                .Field("_dynamicAim", &LevelElementAimTutorialStage::_dynamicAim)
                .Field("_useStoreId", &LevelElementAimTutorialStage::_useStoreId)
                .Field("_localizationParamsManager", &LevelElementAimTutorialStage::_localizationParamsManager))
ENGINE_REGISTER(LevelElementTutorialPoint, "Game.Scripts.Runtime.Tutorials.LevelElementTutorialPoint",
                "Game.Scripts.Runtime",
                .Field("_overridePosition", &LevelElementTutorialPoint::_overridePosition)
                .Field("_soreByID", &LevelElementTutorialPoint::_soreByID)
                .Field("_term", &LevelElementTutorialPoint::_term))

namespace {

using PointRef = Engine::Ref<LevelElementTutorialPoint>;

std::vector<Engine::Ref<DynamicAimTutorial>>& EnabledMarkers() {
  static std::vector<Engine::Ref<DynamicAimTutorial>> markers;
  return markers;
}

std::vector<PointRef>& PointsWithoutId() {
  static std::vector<PointRef> points;
  return points;
}

std::unordered_map<std::string, PointRef>& PointsById() {
  static std::unordered_map<std::string, PointRef> points;
  return points;
}

// The containers live as long as the process, so they are emptied together here; old entries would
// otherwise still be found after a reset.
ENGINE_STATIC_RESET([] {
  EnabledMarkers().clear();
  PointsWithoutId().clear();
  PointsById().clear();
})

template <typename T>
void Erase(std::vector<Engine::Ref<T>>& list, const T* item) {
  // Matches by address and removes one entry; an item that is not listed changes nothing. The rest
  // keep their order, which FirstPoint and Enabled rely on.
  const auto it = std::find_if(list.begin(), list.end(), [item](const Engine::Ref<T>& r) { return r.Get() == item; });
  if (it != list.end()) list.erase(it);
}

}  // namespace

// --- the marker ---

const std::vector<Engine::Ref<DynamicAimTutorial>>& DynamicAimTutorial::Enabled() { return EnabledMarkers(); }

void DynamicAimTutorial::OnEnable() {
  aimed_ = false;
  EnabledMarkers().emplace_back(this);
}

void DynamicAimTutorial::OnDisable() {
  aimed_ = false;
  Erase(EnabledMarkers(), this);
}

// The flag is needed beside the frame number: aimedFrame_ starts at 0, so in frame 0 the
// comparison alone would report an aim that did not happen.
bool DynamicAimTutorial::AimedThisFrame() const { return aimed_ && aimedFrame_ == Engine::Time::frameCount(); }

Engine::Vector3 DynamicAimTutorial::ScreenPosToWorldPosInRect(const Engine::Vector3& screenPoint) const {
  const Engine::UI::Image* image = _aimImage.Get();
  const Engine::Camera* ui = _uiCameraRef.Reference();
  if (!image) return transform()->position();
  if (!ui) return image->transform()->position();
  // Only x and y of the screen point are used. A canvas with planeDistance 100 gives the point 100
  // units along the ray; without a canvas the distance is 0, the ray's origin.
  const Engine::UI::Canvas* canvas = Engine::UI::Canvas::Of(image->gameObject());
  const float distance = canvas ? canvas->planeDistance : 0.f;
  return ui->ScreenPointToRay(Engine::Vector3(screenPoint.x, screenPoint.y, 0.f)).GetPoint(distance);
}

void DynamicAimTutorial::Aim(const Engine::Vector3& worldPoint) {
  // Recorded before the checks below, so AimedPoint and AimedThisFrame answer even when the image
  // cannot be moved.
  aimedPoint_ = worldPoint;
  aimedFrame_ = Engine::Time::frameCount();
  aimed_ = true;
  const Engine::Camera* world = _worldCameraRef.Reference();
  Engine::UI::Image* image = _aimImage.Get();
  if (!world || !image || !_uiCameraRef.Reference()) {
    // Stages aim in every Update, so the error is logged once per marker; enabling it again does
    // not clear the flag.
    if (!reportedMissing_)
      Engine::Debug::LogError("DynamicAimTutorial: the marker needs a world camera, an interface camera and an "
                              "image; it stays where it is",
                              this);
    reportedMissing_ = true;
    return;
  }
  image->transform()->SetPosition(ScreenPosToWorldPosInRect(world->WorldToScreenPoint(worldPoint)));
}

// --- the enemy stage ---

void EnemyAimTutorialStage::OnEnable() {
  // Dropped first, so that a panel enabled again without a section or enemies does not go on
  // following its old target.
  target_.Reset();
  Level::LevelSection* section = Level::LevelSection::ActiveSection();
  if (!section) return;
  const auto& enemies = section->Enemies();
  if (enemies.empty()) return;
  if (const Characters::Enemy* enemy = enemies.front().Get())
    target_ = enemy->Owner();
}

// Ragdoll, rig and bone are looked up afresh each frame, because the bone can be torn off while
// the panel is open. If one is missing, the image stays at its last place.
void EnemyAimTutorialStage::Update() {
  DynamicAimTutorial* marker = _dynamicAim.Get();
  const Characters::Character* target = target_.Get();
  if (!marker || !target) return;
  const Characters::ActiveRagdoll* ragdoll = target->Ragdoll();
  const Characters::RigController* rig = ragdoll ? ragdoll->PhysicsRig() : nullptr;
  if (!rig) return;
  // The intact bone only: a torn-off one is no longer the enemy's.
  const Characters::Bone* bone = rig->FindBone(static_cast<std::int32_t>(_targetBone));
  if (!bone) return;
  marker->Aim(bone->GetBounds().center);
}

// --- the level element stage ---

LevelElementTutorialPoint* LevelElementAimTutorialStage::Target() const { return target_.Get(); }

void LevelElementAimTutorialStage::OnEnable() {
  target_ = _useStoreId.Enabled ? LevelElementTutorialPoint::FindByID(_useStoreId.Value)
                                : LevelElementTutorialPoint::FirstPoint();
  const LevelElementTutorialPoint* target = target_.Get();
  if (!target) return;
  Platform::Localization::LocalizationParamsManager* params = _localizationParamsManager.Get();
  if (!params) return;
  if (params->parameters.empty()) {
    Engine::Debug::LogError("LevelElementAimTutorialStage: the text has no parameter to name the target", this);
    return;
  }
  // The first parameter is the one filled in, whatever it is called. Its name is copied so that it
  // stays valid while the call changes the parameters.
  const std::string name = params->parameters.front().name;
  params->SetParameterValue(name, target->Name(), true);
}

void LevelElementAimTutorialStage::Update() {
  DynamicAimTutorial* marker = _dynamicAim.Get();
  const LevelElementTutorialPoint* target = target_.Get();
  if (marker && target) marker->Aim(target->Position());
}

// --- the marked level elements ---

const std::vector<PointRef>& LevelElementTutorialPoint::CurrentPoints() { return PointsWithoutId(); }

const std::unordered_map<std::string, PointRef>& LevelElementTutorialPoint::CurrentPointsByID() {
  return PointsById();
}

LevelElementTutorialPoint* LevelElementTutorialPoint::FindByID(const std::string& id) {
  const auto it = PointsById().find(id);
  return it == PointsById().end() ? nullptr : it->second.Get();
}

LevelElementTutorialPoint* LevelElementTutorialPoint::FirstPoint() {
  for (const PointRef& point : PointsWithoutId())
    if (LevelElementTutorialPoint* p = point.Get()) return p;
  return nullptr;
}

void LevelElementTutorialPoint::OnEnable() {
  if (!_soreByID.Enabled) {
    PointsWithoutId().emplace_back(this);
    return;
  }
  // Indexing adds an empty slot for a new id, and a slot whose element is gone also reads as null,
  // so both can be taken. A refused point is not queued: once the holder is disabled, the id stays
  // unlisted until a point with it is enabled.
  PointRef& slot = PointsById()[_soreByID.Value];
  if (LevelElementTutorialPoint* other = slot.Get(); other && other != this) {
    Engine::Debug::LogError("LevelElementTutorialPoint: the id \"" + _soreByID.Value + "\" is taken by " +
                                other->gameObject()->name() + "; this point is not listed",
                            this);
    return;
  }
  slot = this;
}

void LevelElementTutorialPoint::OnDisable() {
  if (!_soreByID.Enabled) {
    Erase(PointsWithoutId(), this);
    return;
  }
  // A refused duplicate gets here too and must not remove the holder. If A holds "door" and B was
  // refused, disabling B finds A in the slot and leaves it; disabling A erases it.
  const auto it = PointsById().find(_soreByID.Value);
  if (it != PointsById().end() && (it->second.Get() == this || !it->second.Get())) PointsById().erase(it);
}

std::string LevelElementTutorialPoint::Name() const {
  if (_term.empty()) return kFallbackName;
  return Platform::Localization::LocalizationManager::GetTranslation(_term);
}

// An enabled override whose transform is unset or gone falls through to the element's own
// position.
Engine::Vector3 LevelElementTutorialPoint::Position() const {
  if (_overridePosition.Enabled)
    if (const Engine::Transform* point = _overridePosition.Value.Get()) return point->position();
  return transform()->position();
}

}  // namespace Game::Scripts::Runtime::Tutorials
