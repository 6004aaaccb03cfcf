#pragma once
// The segmented progress bar of the menus: a row of points, one per level of
// a cycle, coloured passed, active or ahead by an integer progress value,
// with an icon at each end. Receivers (PointedBarProcessor) add small icons
// above or below single points: the levels where the item-opening progress
// completes an item (ItemOpeningReceiver) and where the weapon trial is
// offered (TryWeaponReceiver).

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "binding/models/member_reference.hpp"
#include "binding/models/value_provider.hpp"
#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/rendering/sprite.hpp"
#include "engine/ui/image.hpp"
#include "framework/core/optional.hpp"
#include "meta/common/member_subscription.hpp"
#include "meta/menus/item_opening_seams.hpp"

namespace Game::Scripts::Runtime::Menus {

enum class IconPlace : std::int32_t { Top = 0, Bottom = 1 };
ENGINE_ENUM_TYPE(IconPlace)

class PointBarPoint : public Engine::Component {
  ENGINE_OBJECT(PointBarPoint, Engine::Component)
 public:
  PointBarPoint() = default;

  void SetColor(Engine::Color color);
  // Shows the sprite at the place; none hides the place's image. Throws
  // ArgumentOutOfRangeError for a place outside IconPlace.
  void SetAdditionalIcon(IconPlace place, Engine::Sprite* sprite);
  bool HasIcon(IconPlace place) const;
  // The first place (Top, then Bottom) holding a sprite; false and Top when none does.
  bool TryGetIconPlace(IconPlace& place) const;

  void Awake() override;

  // Authored.
  Engine::Ref<Engine::UI::Image> _image;
  Engine::Ref<Engine::UI::Image> _additionalTopIcon;
  Engine::Ref<Engine::UI::Image> _additionalBottomIcon;

 private:
  Engine::UI::Image* Place(IconPlace place) const;
};

class PointedBarProcessor {
  ENGINE_TYPE(PointedBarProcessor)
 public:
  using DynamicProperties = std::vector<std::shared_ptr<Tarnwick::MVVM::Runtime::Property<>>>;

  virtual ~PointedBarProcessor() = default;
  virtual const Engine::TypeInfo& GetType() const = 0;

  virtual bool IsUse() const = 0;
  virtual void Subscribe() = 0;
  virtual void Unsubscribe() = 0;
  // index: the point's place in the bar; value: the progress; maxValue: the number of points.
  virtual void Process(PointBarPoint& point, int index, int value, int maxValue) = 0;
  virtual void Reset(PointBarPoint& point) = 0;
  virtual void CollectDynamicProperties(DynamicProperties& properties) const = 0;
  // A new receiver with the same authored fields, not subscribed: copies of
  // one prefab share their content instances, so each bar works on its own.
  virtual std::shared_ptr<PointedBarProcessor> Clone() const = 0;

  void UpdateRequest() { onUpdateRequest.Raise(); }
  void ClearUpdateRequest() { onUpdateRequest.Clear(); }

  Engine::Event<> onUpdateRequest;
};

// The fields every receiver shares.
class PointedBarReceiver : public PointedBarProcessor {
  ENGINE_TYPE(PointedBarReceiver)
 public:
  bool IsUse() const override;
  void CollectDynamicProperties(DynamicProperties& properties) const override;

  Tarnwick::MVVM::Runtime::ValueProvider<bool> _isUse{true};
  bool _targetUseValue = true;
  Engine::Ref<Engine::Sprite> _icon;

 protected:
  template <typename T>
  std::shared_ptr<PointedBarProcessor> CloneAs(const T& self) const {
    auto copy = std::make_shared<T>();
    copy->_isUse = self._isUse;
    copy->_targetUseValue = self._targetUseValue;
    copy->_icon = self._icon;
    return copy;
  }
};

// Marks the points at which the item-opening progress reaches a whole item
// (forwards), and the point just passed when an item was opened (backwards).
class ItemOpeningReceiver final : public PointedBarReceiver {
  ENGINE_TYPE(ItemOpeningReceiver)
 public:
  const Engine::TypeInfo& GetType() const override { return StaticType(); }
  void Subscribe() override;
  void Unsubscribe() override;
  void Process(PointBarPoint& point, int index, int value, int maxValue) override;
  void Reset(PointBarPoint& point) override;
  std::shared_ptr<PointedBarProcessor> Clone() const override { return CloneAs(*this); }

  // The marked indexes for an opener with progress p and a per level, the
  // active point n of c points.
  static std::set<int> MarkedIndexes(float progress, float perLevel, int active, int count);

  // The opener; found among the scene's components when subscribing if unset.
  InterfaceRef<IItemOpener> _itemOpener;

 private:
  std::set<int> _marked;
  Engine::EventToken _paramToken;
  Engine::EventToken _filterToken;
  Engine::EventToken _itemToken;
  bool _itemSubscribed = false;
};

// Marks the points of the coming boss levels: the level each point stands
// for is found along the current graph's chain from the level now played.
class BossLevelReceiver final : public PointedBarReceiver {
  ENGINE_TYPE(BossLevelReceiver)
 public:
  const Engine::TypeInfo& GetType() const override { return StaticType(); }
  void Subscribe() override {}
  void Unsubscribe() override {}
  void Process(PointBarPoint& point, int index, int value, int maxValue) override;
  // Clears the first place that holds an icon, never both.
  void Reset(PointBarPoint& point) override;
  std::shared_ptr<PointedBarProcessor> Clone() const override { return CloneAs(*this); }

  // Shared by every boss receiver; rebuilt at each bar's first point.
  static void ResetSharedState();
};

// Marks the points of the levels at which the weapon trial is offered.
class TryWeaponReceiver final : public PointedBarReceiver {
  ENGINE_TYPE(TryWeaponReceiver)
 public:
  const Engine::TypeInfo& GetType() const override { return StaticType(); }
  void Subscribe() override;
  void Unsubscribe() override;
  void Process(PointBarPoint& point, int index, int value, int maxValue) override;
  void Reset(PointBarPoint& point) override;
  std::shared_ptr<PointedBarProcessor> Clone() const override {
    auto copy = std::static_pointer_cast<TryWeaponReceiver>(CloneAs(*this));
    copy->_place = _place;
    return copy;
  }

  IconPlace _place = IconPlace::Top;

 private:
  InterfaceRef<ITryWeaponProcessor> _processor;
  Engine::EventToken _paramsToken;
};

class PointedBar : public Engine::Component {
  ENGINE_OBJECT(PointedBar, Engine::Component)
 public:
  PointedBar() = default;

  // n = v mod c as a non-negative remainder in single precision, clamped to [0, c].
  static int ActiveIndex(int value, int count);

  void UpdateBar();
  void UpdatePoints();
  // Clones the last point or destroys points from the end until the count
  // is matched; nothing when the count is 0 or less.
  void MatchPointsCount();
  int ActualCount() const;
  const std::vector<Engine::Ref<PointBarPoint>>& Points() const { return _points; }
  const std::vector<std::shared_ptr<PointedBarProcessor>>& Processors() const { return _liveProcessors; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Authored.
  Engine::Ref<Engine::Transform> _pointsParent;
  Tarnwick::Core::Runtime::Optional<Tarnwick::MVVM::Runtime::Property<int>> _pointsCount;
  Engine::Color _defaultColor = Engine::Color::white();
  Engine::Color _activeColor = Engine::Color::white();
  Engine::Color _passedColor = Engine::Color::white();
  Engine::Ref<Engine::UI::Image> _leftIcon;
  Engine::Ref<Engine::UI::Image> _rightIcon;
  Tarnwick::MVVM::Runtime::Property<Engine::Ref<Engine::Sprite>> _leftSprite;
  Tarnwick::MVVM::Runtime::Property<Engine::Ref<Engine::Sprite>> _rightSprite;
  Tarnwick::MVVM::Runtime::Property<int> _progressValue;
  std::vector<std::shared_ptr<PointedBarProcessor>> _processors;

 private:
  void UpdateIcon(const Engine::Ref<Engine::UI::Image>& icon,
                  const Tarnwick::MVVM::Runtime::Property<Engine::Ref<Engine::Sprite>>& sprite);
  void OnUpdateRequest();

  std::vector<Engine::Ref<PointBarPoint>> _points;
  std::vector<std::shared_ptr<PointedBarProcessor>> _liveProcessors;
  std::vector<Engine::EventToken> _requestTokens;
  MemberSubscription _leftSubscription;
  MemberSubscription _rightSubscription;
  MemberSubscription _progressSubscription;
  MemberSubscription _countSubscription;
  std::vector<MemberSubscription> _dynamicSubscriptions;
};

}  // namespace Game::Scripts::Runtime::Menus
