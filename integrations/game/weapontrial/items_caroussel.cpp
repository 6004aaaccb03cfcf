/*
 * Spins the trial weapons and reports which one came to the front. Init must run first, since it
 * makes the pool the other steps work on. SetupItems then fills it with a cell per weapon, and
 * StartRotation runs Rotate as a coroutine. Each frame Rotate advances spin_ and hands its angle
 * to UpdateItemsPositions, which places, scales and orders the cells. The pool's active list is
 * the shared state: its order gives a cell its index, and the winner is an index into it, so the
 * list must stay unchanged during a spin.
 */
#include "integrations/game/weapontrial/items_caroussel.hpp"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/time.hpp"
#include "gameplay/ropes/feedback_utility.hpp"
#include "integrations/advertising/advertising.hpp"
#include "integrations/game/weapontrial/try_weapon_menu.hpp"

namespace Game::Scripts::Runtime::WeaponTrial {

ENGINE_REGISTER(ItemsCaroussel, "Game.Scripts.Runtime.WeaponTrial.ItemsCaroussel", "Game.Scripts.Runtime",
                .Field("_carousselElementTemplate", &ItemsCaroussel::_carousselElementTemplate)
                .Field("_elementsParent", &ItemsCaroussel::_elementsParent)
                .Field("_angularSpeedCurve", &ItemsCaroussel::_angularSpeedCurve)
                .Field("_angularSpeed", &ItemsCaroussel::_angularSpeed)
                .Field("_durationRange", &ItemsCaroussel::_durationRange)
                .Field("_elementsScaleRange", &ItemsCaroussel::_elementsScaleRange)
                .Field("_yOffsetRange", &ItemsCaroussel::_yOffsetRange)
                .Field("_spinUpTime", &ItemsCaroussel::_spinUpTime)
                .Field("_radiusRange", &ItemsCaroussel::_radiusRange)
                .Field("_dingleThingyTweenRunner", &ItemsCaroussel::_dingleThingyTweenRunner)
                .Field("_tickHaptic", &ItemsCaroussel::_tickHaptic)
                .Field("_completeHaptic", &ItemsCaroussel::_completeHaptic)
                .Field("_tickSound", &ItemsCaroussel::_tickSound)
                .Field("_completeSound", &ItemsCaroussel::_completeSound)
                .Field("_debugRotation", &ItemsCaroussel::_debugRotation))

using VelmoraSDK::Module::Advertising::VelmoraAdvertising;

namespace {
void Raise(Tarnwick::Core::Runtime::Optional<ItemsCaroussel::AudioEventReference>& sound) {
  if (sound.Enabled && sound.Value.HasReference()) sound.Value.Invoke();
}
void Play(const Tarnwick::Core::Runtime::Optional<Platform::Haptics::HapticPreset>& haptic) {
  if (haptic.Enabled) Ropes::FeedbackUtility::Play(haptic.Value);
}
}  // namespace

bool ItemsCaroussel::ElementDepthComparer::operator()(const CarousselElement* a, const CarousselElement* b) const {
  return a->transform()->localPosition().z > b->transform()->localPosition().z;
}

// Returns a reference, so before Init made a pool it needs an empty list that outlives the call;
// callers can then loop without a null check.
const std::vector<Engine::Ref<CarousselElement>>& ItemsCaroussel::Elements() const {
  static const std::vector<Engine::Ref<CarousselElement>> kNone;
  return pool_ ? pool_->ActiveElements() : kNone;
}

CarousselShape ItemsCaroussel::Shape() const {
  CarousselShape shape;
  shape.elementsScaleRange = _elementsScaleRange;
  shape.yOffsetRange = _yOffsetRange;
  shape.radiusRange = _radiusRange;
  return shape;
}

// Without a template the pool is not made, and SetupItems later returns early. A missing processor
// is only logged here: the pool is still built, and SetupItems leaves it empty.
void ItemsCaroussel::Init(TryWeaponMenu* menu) {
  menu_ = menu;
  processor_ = TryWeaponProcessor::Find();
  if (!processor_) Engine::Debug::LogError("ItemsCaroussel: no weapon trial processor in the scene; no weapon is shown", this);
  CarousselElement* cellTemplate = _carousselElementTemplate.Get();
  if (!cellTemplate) {
    Engine::Debug::LogError("ItemsCaroussel: no cell template; no weapon is shown", this);
    return;
  }
  // On a repeated Init the old pool takes its cells back before it is replaced.
  if (pool_) pool_->ReleaseAll();
  pool_ = std::make_unique<Pool>(cellTemplate, transform());
  // Cells placed by hand under the parent are free cells of the pool.
  if (Engine::Transform* parent = _elementsParent.Get()) {
    // Collected first, so that releasing a cell cannot disturb the walk over the parent's
    // children. The template is left out because it must stay the source of new cells and not be
    // dealt as one.
    std::vector<CarousselElement*> placed;
    for (Engine::Transform* child : parent->children())
      if (auto* cell = child->gameObject()->GetComponent<CarousselElement>(); cell && cell != cellTemplate)
        placed.push_back(cell);
    for (CarousselElement* cell : placed) {
      cell->SetPool(pool_.get());
      pool_->Release(cell);
    }
  }
}

void ItemsCaroussel::SetupItems() {
  if (!pool_) return;
  // Released before the processor is checked: if there is none, the weapons of the last opening
  // still go away and the carousel counts as empty.
  pool_->ReleaseAll();
  TryWeaponProcessor* processor = processor_.Get();
  if (!processor) return;
  Engine::Transform* parent = _elementsParent ? _elementsParent.Get() : transform();
  for (Items::Item* item : processor->GetItems()) {
    CarousselElement* cell = pool_->Get();
    if (!cell) continue;
    cell->transform()->SetParent(parent, false);
    cell->SetItem(item);
    cell->SetOpenState(false);
  }
  // Cells from the pool keep the pose of their last use until a layout places them.
  UpdateItemsPositions(0.f);
}

void ItemsCaroussel::RevealItems() {
  for (const Engine::Ref<CarousselElement>& ref : Elements())
    if (CarousselElement* cell = ref.Get()) cell->SetOpenState(true);
}

void ItemsCaroussel::StartRotation() {
  if (IsRotating()) throw Engine::InvalidOperationError(std::string(kAlreadyRotating));
  if (Elements().empty()) {
    // Nothing to turn and no winner to bring forward.
    Engine::Debug::LogWarning("ItemsCaroussel: no cells to rotate", this);
    return;
  }
  rotation_ = StartCoroutine(Rotate());
}

// Ends the spin without raising RotationEnded; the cells stay at the angle they had reached.
void ItemsCaroussel::StopRotation() {
  if (rotation_) StopCoroutine(rotation_);
  rotation_ = {};
}

// Runs on every frame of a spin. The highlight is taken from all cells in the loop and given to
// the front one afterwards, so at most one cell carries it.
std::pair<CarousselElement*, int> ItemsCaroussel::UpdateItemsPositions(float angleOffset) {
  const std::vector<Engine::Ref<CarousselElement>>& elements = Elements();
  const int count = static_cast<int>(elements.size());
  const CarousselShape shape = Shape();
  CarousselElement* front = nullptr;
  int frontIndex = -1;
  float frontDepth = -1.f;
  drawOrder_.clear();
  for (int i = 0; i < count; ++i) {
    CarousselElement* cell = elements[static_cast<std::size_t>(i)].Get();
    // A destroyed cell is skipped, but i and count still include it, so the others keep their
    // angles and the returned index still fits Elements().
    if (!cell) continue;
    const CellPlacement placement = PlaceCell(i, count, angleOffset, shape);
    cell->transform()->SetLocalPosition(placement.position);
    cell->transform()->SetLocalScale(Engine::Vector3(placement.scale));
    cell->SetHighligthState(false);
    // Strictly greater: of two cells at equal depth the one earlier in the list stays in front.
    if (placement.depth > frontDepth) {
      frontDepth = placement.depth;
      front = cell;
      frontIndex = i;
    }
    drawOrder_.push_back(cell);
  }
  if (front) front->SetHighligthState(true);
  // Stable, so cells at the same depth keep their list order and do not swap places between
  // frames. With local z of -1, 0, 1, 0 for cells 0 to 3 the order becomes 2, 1, 3, 0, and front
  // cell 0 gets the last sibling index.
  std::stable_sort(drawOrder_.begin(), drawOrder_.end(), ElementDepthComparer{});
  for (std::size_t i = 0; i < drawOrder_.size(); ++i) drawOrder_[i]->transform()->SetSiblingIndex(static_cast<int>(i));
  drawOrder_.clear();
  return {front, frontIndex};
}

void ItemsCaroussel::PlayTick() {
  if (auto* runner = _dingleThingyTweenRunner.Get()) runner->Run();
  Play(_tickHaptic);
  Raise(_tickSound);
}

void ItemsCaroussel::PlayComplete() {
  Play(_completeHaptic);
  Raise(_completeSound);
}

Engine::Routine ItemsCaroussel::Rotate() {
  // The spin starts its clock only after this wait, so no part of the duration passes behind an
  // ad.
  co_await Engine::Until([] { return !VelmoraAdvertising::IsVideoAdsShowing(); });
  co_await Engine::EndOfFrame{};
  // The cell count is fixed here for the whole spin. With the default range the duration falls
  // between 2 and 4 seconds.
  spin_.Begin(Engine::Random::Shared().Range(_durationRange.x, _durationRange.y), static_cast<int>(Elements().size()));
  bool completed = false;
  while (spin_.phase() != CarousselSpin::Phase::Ended) {
    // Tested before Advance, so the cue comes on the frame after the one that entered the settle;
    // the flag keeps it from repeating on later settling frames.
    if (spin_.phase() == CarousselSpin::Phase::Settling && !completed) {
      completed = true;
      PlayComplete();
    }
    // Unscaled time, because the menu holds a time lock while it is open and scaled time would not
    // move the spin.
    const bool tick = spin_.Advance(Engine::Time::unscaledDeltaTime(), _angularSpeedCurve, _angularSpeed, _spinUpTime,
                                    Shape());
    UpdateItemsPositions(spin_.Angle());
    if (tick) PlayTick();
    // The final angle is already laid out, so the result is raised in this frame without waiting
    // for another.
    if (spin_.phase() == CarousselSpin::Phase::Ended) break;
    co_await Engine::NextFrame{};
  }
  const int winner = spin_.Winner();
  const std::vector<Engine::Ref<CarousselElement>>& elements = Elements();
  CarousselElement* cell =
      winner >= 0 && winner < static_cast<int>(elements.size()) ? elements[static_cast<std::size_t>(winner)].Get() : nullptr;
  // Cleared before the event, so that a handler sees IsRotating() as false and may start a new
  // rotation.
  rotation_ = {};
  if (cell) RotationEnded.Raise(cell);
}

void ItemsCaroussel::OnDestroy() {
  // The coroutine is stopped first because it reads the pool's cells on each frame.
  StopRotation();
  // The cells go with this object; the pool forgets them.
  if (pool_) pool_->ReleaseAll();
  pool_.reset();
}

}  // namespace Game::Scripts::Runtime::WeaponTrial
