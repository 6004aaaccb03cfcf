/*
 * Shows progress as a row of points, coloured as passed, active or still ahead, and lets a list of
 * processors put icons on them. PointedBar clones the authored processors in Awake, subscribes the
 * clones in OnEnable and releases them in OnDisable. Any request from a processor or its switch
 * first matches the number of points and then repaints. A repaint visits the points from index 0
 * upward, resets each with every processor, colours it, and then runs the processors in use. Their
 * order in the list matters, because BossLevelReceiver picks its icon place by what earlier ones
 * left on the point.
 */
#include "meta/menus/pointed_bar.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/content.hpp"
#include "engine/errors.hpp"
#include "framework/core/coroutine_ext.hpp"
#include "framework/scenes/world_graph.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "gameplay/presentation/boss_marker.hpp"
#include "meta/items/item.hpp"

namespace Game::Scripts::Runtime::Menus {

ENGINE_REGISTER_ENUM(IconPlace, "Game.Scripts.Runtime.Menus.PointBarPoint+IconPlace", "Game.Scripts.Runtime",
                     {"Top", 0}, {"Bottom", 1})
ENGINE_REGISTER(PointBarPoint, "Game.Scripts.Runtime.Menus.PointBarPoint", "Game.Scripts.Runtime",
                .Field("_image", &PointBarPoint::_image)
                .Field("_additionalTopIcon", &PointBarPoint::_additionalTopIcon)
                .Field("_additionalBottomIcon", &PointBarPoint::_additionalBottomIcon))
ENGINE_REGISTER(PointedBarProcessor, "Game.Scripts.Runtime.Menus.PointedBarProcessor", "Game.Scripts.Runtime", )
ENGINE_REGISTER(PointedBarReceiver, "Game.Scripts.Runtime.Menus.PointedBarReceiver", "Game.Scripts.Runtime",
                .Base<PointedBarProcessor>()
                .Field("_isUse", &PointedBarReceiver::_isUse)
                .Field("_targetUseValue", &PointedBarReceiver::_targetUseValue)
                .Field("_icon", &PointedBarReceiver::_icon))
ENGINE_REGISTER(ItemOpeningReceiver, "Game.Scripts.Runtime.Menus.ItemOpeningReceiver", "Game.Scripts.Runtime",
                .Base<PointedBarReceiver>())
ENGINE_REGISTER(BossLevelReceiver, "Game.Scripts.Runtime.Menus.BossLevelReceiver", "Game.Scripts.Runtime",
                .Base<PointedBarReceiver>())
ENGINE_REGISTER(TryWeaponReceiver, "Game.Scripts.Runtime.Menus.TryWeaponReceiver", "Game.Scripts.Runtime",
                .Base<PointedBarReceiver>()
                .Field("_place", &TryWeaponReceiver::_place))
ENGINE_REGISTER(PointedBar, "Game.Scripts.Runtime.Menus.PointedBar", "Game.Scripts.Runtime",
                .Field("_pointsParent", &PointedBar::_pointsParent)
                .Field("_pointsCount", &PointedBar::_pointsCount)
                .Field("_defaultColor", &PointedBar::_defaultColor)
                .Field("_activeColor", &PointedBar::_activeColor)
                .Field("_passedColor", &PointedBar::_passedColor)
                .Field("_leftIcon", &PointedBar::_leftIcon)
                .Field("_rightIcon", &PointedBar::_rightIcon)
                .Field("_leftSprite", &PointedBar::_leftSprite)
                .Field("_rightSprite", &PointedBar::_rightSprite)
                .Field("_progressValue", &PointedBar::_progressValue)
                .Field("_processors", &PointedBar::_processors))

// PointBarPoint

void PointBarPoint::Awake() {
  // An authored image wins; the component on the same object is just the fallback.
  if (!_image.Get()) _image = GetComponent<Engine::UI::Image>();
}

Engine::UI::Image* PointBarPoint::Place(IconPlace place) const {
  switch (place) {
    case IconPlace::Top:
      return _additionalTopIcon.Get();
    case IconPlace::Bottom:
      return _additionalBottomIcon.Get();
  }
  // Reached for a number outside the enum, such as one from bad data. A valid place without an
  // image returns null instead, which callers have to check.
  throw Engine::ArgumentOutOfRangeError("place: " + std::to_string(static_cast<std::int32_t>(place)));
}

void PointBarPoint::SetColor(Engine::Color color) {
  // The bar may colour its points before they woke.
  if (!_image.Get()) _image = GetComponent<Engine::UI::Image>();
  if (Engine::UI::Image* image = _image.Get()) image->SetColor(color);
}

void PointBarPoint::SetAdditionalIcon(IconPlace place, Engine::Sprite* sprite) {
  Engine::UI::Image* image = Place(place);
  if (!image) return;
  image->sprite = sprite;
  // A null sprite both clears the icon and disables its image, so an empty place does not draw a
  // blank rectangle.
  image->SetEnabled(sprite != nullptr);
}

bool PointBarPoint::HasIcon(IconPlace place) const {
  const Engine::UI::Image* image = Place(place);
  // Judged by the sprite and not by the enabled flag, so an image with an authored sprite counts
  // as an icon until it is cleared.
  return image && image->sprite.Get();
}

bool PointBarPoint::TryGetIconPlace(IconPlace& place) const {
  // Top is tried before Bottom, so a point with both icons reports Top. Without an icon the result
  // is false and place is still set, to Top.
  for (IconPlace candidate : {IconPlace::Top, IconPlace::Bottom})
    if (HasIcon(candidate)) {
      place = candidate;
      return true;
    }
  place = IconPlace::Top;
  return false;
}

// PointedBarReceiver

bool PointedBarReceiver::IsUse() const {
  try {
    // Compared with a target value, so a receiver can also be set up to work while its switch is
    // false.
    return _isUse.Value() == _targetUseValue;
  } catch (const std::exception&) {
    return false;  // an unbound switch keeps the receiver off
  }
}

void PointedBarReceiver::CollectDynamicProperties(DynamicProperties& properties) const {
  // Only a switch bound to a property is reported for watching; one holding a plain value has
  // nothing to subscribe to.
  if (_isUse.InPropertyMode() && _isUse.TypedProperty()) properties.push_back(_isUse.TypedProperty());
}

// ItemOpeningReceiver

std::set<int> ItemOpeningReceiver::MarkedIndexes(float progress, float perLevel, int active, int count) {
  // Finds the points where an item opens, given the current progress and the gain per level. Each
  // item takes one whole unit of progress, which k counts. With progress 0.5, gain 0.25, active 2
  // and count 8, point 3 reaches 0.5 + 0.5 = 1 and is marked; the next mark needs another four
  // levels and falls on point 7.
  std::set<int> marked;
  int k = 0;
  // Walks back over the passed points to where progress was last at zero. With progress 0.25, gain
  // 0.25 and active 3, point 2 gives 0.25 and point 1 gives 0, so point 1 is marked. Progress of
  // exactly 0 marks the point just before the active one.
  for (int j = active - 1; j >= 0; --j) {
    const float back = static_cast<float>(active - 1 - j);
    if (progress + static_cast<float>(k) - perLevel * back <= 0.f) {
      marked.insert(j);
      ++k;
    }
  }
  // The count starts again, because items opened behind the active point do not use up progress
  // ahead of it.
  k = 0;
  for (int j = active; j < count; ++j) {
    const float ahead = static_cast<float>(j - active + 1);
    if (progress - static_cast<float>(k) + perLevel * ahead >= 1.f) {
      marked.insert(j);
      ++k;
    }
  }
  return marked;
}

void ItemOpeningReceiver::Subscribe() {
  // The scene is searched only while no opener is held, so later enables reuse the one found; the
  // first result is taken.
  if (!_itemOpener.Get()) {
    std::vector<IItemOpener*> openers = Engine::FindObjectsOfType<IItemOpener>();
    if (!openers.empty()) _itemOpener = InterfaceRef<IItemOpener>(openers.front());
  }
  if (IItemOpener* opener = _itemOpener.Get()) {
    _paramToken = opener->onParamChanged().Add([this] { UpdateRequest(); });
    _filterToken = opener->onItemsFilterChanged().Add([this] { UpdateRequest(); });
  }
  _itemToken = Items::Item::sPersistenStateChanged().Add(
      [this](Items::Item*, Items::ItemPersistentState, Items::ItemPersistentState state) {
        // The event is shared by all items and also reports other changes of state; only a state
        // that is opened can affect the marks.
        if (state.Opened) UpdateRequest();
      });
  _itemSubscribed = true;
}

void ItemOpeningReceiver::Unsubscribe() {
  // An opener that has gone is skipped. The item event is static and outlives this receiver, whose
  // pointer the callback holds, so it is released separately and whether or not an opener exists.
  if (IItemOpener* opener = _itemOpener.Get()) {
    opener->onParamChanged().Remove(_paramToken);
    opener->onItemsFilterChanged().Remove(_filterToken);
  }
  if (_itemSubscribed) Items::Item::sPersistenStateChanged().Remove(_itemToken);
  _itemSubscribed = false;
}

void ItemOpeningReceiver::Process(PointBarPoint& point, int index, int value, int maxValue) {
  // The marks are worked out afresh for every point, so none from an earlier repaint can linger.
  // They stay empty without an opener, without a selector, or when no closed item is left to open.
  _marked.clear();
  const IItemOpener* opener = _itemOpener.Get();
  const Items::ItemsTagSelector* selector = opener ? opener->Selector() : nullptr;
  if (selector && selector->HasAnyClosedItems())
    _marked = MarkedIndexes(opener->OpeningProgress(), opener->AddToItemOpeningProgress(),
                            PointedBar::ActiveIndex(value, maxValue), maxValue);
  if (_marked.count(index)) point.SetAdditionalIcon(IconPlace::Top, _icon.Get());
}

// Clears Top whichever receiver filled it, which is why the bar runs every reset on a point before
// any Process.
void ItemOpeningReceiver::Reset(PointBarPoint& point) { point.SetAdditionalIcon(IconPlace::Top, nullptr); }

// TryWeaponReceiver

void TryWeaponReceiver::Subscribe() {
  std::vector<ITryWeaponProcessor*> processors = Engine::FindObjectsOfType<ITryWeaponProcessor>();
  // Searched anew at each enable, and the handle is emptied when nothing is found, so a processor
  // from an earlier enable is not kept.
  _processor = processors.empty() ? InterfaceRef<ITryWeaponProcessor>() : InterfaceRef(processors.front());
  if (ITryWeaponProcessor* processor = _processor.Get())
    _paramsToken = processor->onUpdatedParams().Add([this] { UpdateRequest(); });
}

void TryWeaponReceiver::Unsubscribe() {
  if (ITryWeaponProcessor* processor = _processor.Get()) processor->onUpdatedParams().Remove(_paramsToken);
}

// BossLevelReceiver

namespace {
// The level chain and the place of the playing level in it, shared by all boss receivers. It is
// rebuilt when point 0 is processed and reused for the points after it.
struct BossLevels {
  std::vector<Engine::Ref<Tarnwick::SceneManagement::Runtime::SceneHandle>> chain;
  int current = -1;
};
BossLevels& SharedBossLevels() {
  static BossLevels levels;
  return levels;
}
}  // namespace

void BossLevelReceiver::ResetSharedState() {
  SharedBossLevels().chain.clear();
  SharedBossLevels().current = -1;
}

void BossLevelReceiver::Process(PointBarPoint& point, int index, int value, int maxValue) {
  using namespace Tarnwick::SceneManagement::Runtime;
  WorldGraphManager* manager = WorldGraphManager::CurrentManager();
  if (!manager) return;
  BossLevels& levels = SharedBossLevels();
  // Relies on the bar visiting its points from index 0 upward: later points read the chain built
  // here, so the scenes are collected once per pass and not once per point.
  if (index == 0) {
    levels.chain.clear();
    levels.current = -1;
    const SceneHandle* playing = WorldGraphManager::Level().Handle();
    for (SceneHandle* handle : LinearResolver::CollectScenes(manager->CurrentGraph())) {
      // The first occurrence wins if the playing level appears in the chain more than once. Null
      // handles are still appended, so positions keep matching the collected list.
      if (handle && handle == playing && levels.current < 0) levels.current = static_cast<int>(levels.chain.size());
      levels.chain.emplace_back(handle);
    }
  }
  // A playing level that is not in the chain gives no position to count from, so no point is
  // marked.
  if (levels.current < 0 || levels.chain.empty()) return;
  const int offset = index - PointedBar::ActiveIndex(value, maxValue);
  // Passed points get no boss icon; only the active point and those after it look into the chain.
  if (offset < 0) return;
  const long long count = static_cast<long long>(levels.chain.size());
  // Wraps past the end of the chain, so the levels repeat: with 5 levels, current 3 and offset 4,
  // 7 becomes 2. The sum is made in a wider type so that it cannot overflow an int.
  const long long at = ((static_cast<long long>(levels.current) + offset) % count + count) % count;
  const SceneHandle* level = levels.chain[static_cast<std::size_t>(at)].Get();
  Level::BossMarker* marker = nullptr;
  // The presence of the marker is what makes a boss level; its contents are not read.
  if (!level || !level->TryGetProperty(marker)) return;
  // Falls back to Bottom so as not to replace an icon already on Top, which works only for
  // receivers that ran earlier on this point. If Bottom is filled as well, it is overwritten.
  point.SetAdditionalIcon(point.HasIcon(IconPlace::Top) ? IconPlace::Bottom : IconPlace::Top, _icon.Get());
}

void BossLevelReceiver::Reset(PointBarPoint& point) {
  IconPlace place = IconPlace::Top;
  // The receiver does not remember which place it used, so it clears the first filled one, Top
  // before Bottom. To reach a boss icon at Bottom, the receiver that owns Top must have been reset
  // before.
  if (point.TryGetIconPlace(place)) point.SetAdditionalIcon(place, nullptr);
}

void TryWeaponReceiver::Process(PointBarPoint& point, int index, int value, int maxValue) {
  const int offset = index - PointedBar::ActiveIndex(value, maxValue);
  const ITryWeaponProcessor* processor = _processor.Get();
  // The level number asked for is one more than the progress value at that point. With value 7 and
  // 5 points the active index is 2, so point 4 has offset 2 and asks about level 10.
  if (offset >= 0 && processor && processor->ShouldOpen(value + offset + 1))
    point.SetAdditionalIcon(_place, _icon.Get());
}

void TryWeaponReceiver::Reset(PointBarPoint& point) { point.SetAdditionalIcon(_place, nullptr); }

// PointedBar

int PointedBar::ActiveIndex(int value, int count) {
  // An empty bar has no active point; returning 0 also avoids the division by zero below.
  if (count <= 0) return 0;
  const float v = static_cast<float>(value);
  const float c = static_cast<float>(count);
  // The remainder is taken with floor, so negative values wrap as well: with 5 points, value 7
  // gives 2, value 5 starts over at 0, and value -1 gives 4.
  const float n = v - std::floor(v / c) * c;
  return static_cast<int>(std::clamp(n, 0.f, c));
}

void PointedBar::Awake() {
  if (Engine::Transform* parent = _pointsParent.Get())
    for (PointBarPoint* point : parent->gameObject()->GetComponentsInChildren<PointBarPoint>(false))
      _points.emplace_back(point);
  // The bar works on clones, so subscriptions and found components are not stored in the authored
  // processors. Empty entries in the list are skipped.
  for (const auto& processor : _processors)
    if (processor) _liveProcessors.push_back(processor->Clone());
}

int PointedBar::ActualCount() const {
  // An enabled and bound count overrides the number of points present; otherwise the bar keeps the
  // points it has.
  if (_pointsCount.Enabled && _pointsCount.Value.HasReference()) return _pointsCount.Value.Value();
  return static_cast<int>(_points.size());
}

void PointedBar::OnEnable() {
  _leftSubscription.Subscribe(_leftSprite, this, [this] { UpdateIcon(_leftIcon, _leftSprite); });
  _rightSubscription.Subscribe(_rightSprite, this, [this] { UpdateIcon(_rightIcon, _rightSprite); });
  _progressSubscription.Subscribe(_progressValue, this, [this] { UpdatePoints(); });
  if (_pointsCount.Enabled) {
    _countSubscription.Subscribe(_pointsCount.Value, this, [this] {
      // A changed count is applied at once, and the whole bar is painted again after the frame
      // wait.
      OnUpdateRequest();
      Tarnwick::Core::Runtime::CoroutineExt::WaitForFrame(*this, [this] { UpdateBar(); });
    });
    // Subscribing covers later changes only, so the present count is applied here, before the
    // first paint.
    MatchPointsCount();
  }
  _requestTokens.clear();
  for (const auto& processor : _liveProcessors) {
    processor->Subscribe();
    // Tokens are stored in the order of _liveProcessors, because OnDisable pairs the two lists by
    // index.
    _requestTokens.push_back(processor->onUpdateRequest.Add(this, [this] { OnUpdateRequest(); }));
  }
  PointedBarProcessor::DynamicProperties properties;
  for (const auto& processor : _liveProcessors) processor->CollectDynamicProperties(properties);
  // Several receivers may share one switch. Members already seen are skipped by the address of
  // their reference, so one change leads to one repaint and not one per receiver.
  std::vector<const void*> members;
  for (const auto& property : properties) {
    auto member = property ? property->Reference() : nullptr;
    if (!member || std::find(members.begin(), members.end(), member.get()) != members.end()) continue;
    members.push_back(member.get());
    _dynamicSubscriptions.emplace_back().Subscribe(*property, this, [this] { OnUpdateRequest(); });
  }
  // Painted after everything is subscribed, which also catches up with changes made while the bar
  // was disabled.
  UpdateBar();
}

void PointedBar::OnDisable() {
  _leftSubscription.Unsubscribe();
  _rightSubscription.Unsubscribe();
  _progressSubscription.Unsubscribe();
  _countSubscription.Unsubscribe();
  for (std::size_t i = 0; i < _liveProcessors.size(); ++i) {
    // The check covers a disable with fewer tokens than processors; the processors themselves are
    // unsubscribed regardless.
    if (i < _requestTokens.size()) _liveProcessors[i]->onUpdateRequest.Remove(_requestTokens[i]);
    _liveProcessors[i]->Unsubscribe();
  }
  _requestTokens.clear();
  // OnEnable only appends to this list, so without clearing it would grow with each enable.
  _dynamicSubscriptions.clear();
}

void PointedBar::OnUpdateRequest() {
  // Points are added or removed first, so that the repaint covers the new row.
  MatchPointsCount();
  UpdatePoints();
}

void PointedBar::UpdateIcon(const Engine::Ref<Engine::UI::Image>& icon,
                            const Tarnwick::MVVM::Runtime::Property<Engine::Ref<Engine::Sprite>>& sprite) {
  Engine::UI::Image* image = icon.Get();
  // An unbound sprite leaves the icon as authored.
  if (image && sprite.HasReference()) image->sprite = sprite.Value();
}

void PointedBar::UpdateBar() {
  UpdateIcon(_leftIcon, _leftSprite);
  UpdateIcon(_rightIcon, _rightSprite);
  UpdatePoints();
}

void PointedBar::MatchPointsCount() {
  const int wanted = ActualCount();
  if (wanted <= 0) return;
  // Handles of vanished points are dropped first: they would distort the count, and the last entry
  // must be alive to serve as the template below.
  std::erase_if(_points, [](const Engine::Ref<PointBarPoint>& p) { return !p.Get(); });
  // Grows by copying the last point under the same parent, so at least one point must exist; an
  // empty bar stays empty. With 3 points and 5 wanted, two copies are appended. They may carry the
  // template's colour and icons until the next repaint.
  while (!_points.empty() && static_cast<int>(_points.size()) < wanted) {
    PointBarPoint* last = _points.back().Get();
    _points.emplace_back(Engine::Instantiate(last, last->transform()->parent()));
  }
  while (static_cast<int>(_points.size()) > wanted) {
    // Surplus points go from the end, so the remaining ones keep their indexes. The whole object
    // is destroyed, not just the component.
    if (PointBarPoint* last = _points.back().Get()) Engine::Destroy(last->gameObject());
    _points.pop_back();
  }
}

void PointedBar::UpdatePoints() {
  if (ActualCount() <= 0 || _points.empty()) return;
  // The points actually present set the cycle length, even where MatchPointsCount could not reach
  // the bound count.
  const int count = static_cast<int>(_points.size());
  const int value = _progressValue.HasReference() ? _progressValue.Value() : 0;
  const int active = ActiveIndex(value, count);
  for (int i = 0; i < count; ++i) {
    PointBarPoint* point = _points[static_cast<std::size_t>(i)].Get();
    if (!point) continue;
    // Processors that are switched off are reset too, or their icons would stay after the switch
    // changes. The resets run in a loop of their own because one receiver's reset could otherwise
    // wipe an icon that another has just placed.
    for (const auto& processor : _liveProcessors) processor->Reset(*point);
    point->SetColor(i == active ? _activeColor : i < active ? _passedColor : _defaultColor);
    for (const auto& processor : _liveProcessors)
      if (processor->IsUse()) processor->Process(*point, i, value, count);
  }
}

}  // namespace Game::Scripts::Runtime::Menus
