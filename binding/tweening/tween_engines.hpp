#pragma once
// The four tween engines, components of the persistent scene object
// "tween_engine": slot engines for the frame, the physics step and the late
// frame, and the segmented engine that advances one segment of tweens per
// frame. Engines own the tweens they hold and dispose them on removal.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "binding/tweening/tween.hpp"
#include "binding/tweening/update_type.hpp"
#include "engine/component.hpp"
#include "framework/core/project_settings_asset.hpp"

namespace Tarnwick::Tweening::Runtime {

class ITweenEngine {
 public:
  virtual ~ITweenEngine() = default;
  virtual UpdateType updateType() const = 0;
  virtual int RunningCount() const = 0;
  virtual int MaxCount() const = 0;
  virtual void Init(int capacity) = 0;
  // Called by ITween::Push: takes the tween and updates it once with zero time.
  virtual void Push(std::shared_ptr<ITween> tween) = 0;
  virtual void StopAll(bool invokeCallbacks) = 0;
};

class TweeningProjectSettings final
    : public ProjectSettings::Runtime::ProjectSettingsAsset<TweeningProjectSettings> {
  ENGINE_OBJECT(TweeningProjectSettings, ProjectSettings::Runtime::ProjectSettingsAssetBase)
 public:
  std::int32_t _updateCapacity = 500;     // slots of the Update engine
  std::int32_t _fixedCapacity = 500;      // slots of the FixedUpdate engine
  std::int32_t _lateCapacity = 200;       // slots of the LateUpdate engine
  std::int32_t _segmentedCapacity = 100;  // most segments of the Segmented engine
  std::int32_t _segmentSize = 50;         // tweens per segment

  std::int32_t UpdateCapacity() const { return _updateCapacity; }
  std::int32_t FixedCapacity() const { return _fixedCapacity; }
  std::int32_t LateCapacity() const { return _lateCapacity; }
  std::int32_t SegmentedCapacity() const { return _segmentedCapacity; }
  std::int32_t SegmentSize() const { return _segmentSize; }
};

class TweenEngines {
 public:
  TweenEngines() = delete;

  class EngineBase : public Engine::Component, public ITweenEngine {
    ENGINE_OBJECT(EngineBase, Engine::Component)
   public:
    ~EngineBase() override;

    int RunningCount() const override { return static_cast<int>(_usedIndexes.size()) - _removedInWalk; }
    int MaxCount() const override { return _capacity; }
    void Init(int capacity) override;
    // Logs "Tweening engine "<type>" exceeded its capacity!" and drops the
    // tween when every slot is taken.
    void Push(std::shared_ptr<ITween> tween) override;
    // Stops every held tween; the next walk removes them.
    void StopAll(bool invokeCallbacks) override;

    // One walk, most recently pushed first: stopped or unpushed tweens are
    // removed, paused ones left alone, the rest updated and removed once
    // complete. A tween that throws is logged, stopped and removed, and the
    // walk goes on.
    void UpdateTweens(float scaledDelta, float unscaledDelta);

   private:
    void RemoveTween(std::size_t usedPosition);

    int _capacity = 0;
    std::vector<std::shared_ptr<ITween>> _tweens;
    std::vector<int> _freeIndexes;  // a stack: the most recently freed slot on top
    std::vector<int> _usedIndexes;  // in the order the slots were filled
    // Entries of _usedIndexes removed during the running walk are marked -1
    // and compacted when it ends, so that removal stays O(1).
    int _removedInWalk = 0;
    bool _walking = false;
  };

  class UpdateEngine final : public EngineBase {
    ENGINE_OBJECT(UpdateEngine, EngineBase)
   public:
    UpdateType updateType() const override { return UpdateType::Update; }
    void Update() override;
  };

  class FixedUpdateEngine final : public EngineBase {
    ENGINE_OBJECT(FixedUpdateEngine, EngineBase)
   public:
    UpdateType updateType() const override { return UpdateType::FixedUpdate; }
    void FixedUpdate() override;
  };

  class LateUpdateEngine final : public EngineBase {
    ENGINE_OBJECT(LateUpdateEngine, EngineBase)
   public:
    UpdateType updateType() const override { return UpdateType::LateUpdate; }
    void LateUpdate() override;
  };

  // Before the first scene: creates the persistent "tween_engine" with the
  // Update, FixedUpdate, LateUpdate and Segmented engines, in that order, at
  // the capacities of the tweening settings. Without a settings asset it logs
  // an error and creates no engine.
  static void InitRuntimeEngines();

  // Adds a T to parent, calls Init(maxCapacity) and enters it under its update
  // type; a second engine of one type throws ArgumentError.
  template <typename T>
  static T* CreateEngine(Engine::SceneObject* parent, int maxCapacity) {
    T* engine = parent->AddComponent<T>();
    engine->Init(maxCapacity);
    Register(engine);
    return engine;
  }

  // Throws KeyNotFoundError before the engines exist (or after they are gone).
  static ITweenEngine& GetEngine(UpdateType updateType);
  // In creation order.
  static std::vector<ITweenEngine*> EnumerateEngines();
  static void StopAllTweens(bool invokeCallbacks);

  // Engines leave the map when they are destroyed.
  static void Unregister(const ITweenEngine* engine);

 private:
  static void Register(ITweenEngine* engine);
};

// Spreads its tweens over segments and updates one segment per frame, each
// tween by the time its segment has not been updated.
class SegmentedEngine final : public Engine::Component, public ITweenEngine {
  ENGINE_OBJECT(SegmentedEngine, Engine::Component)
 public:
  class Segment {
   public:
    explicit Segment(int maxCapacity);

    int Count() const { return static_cast<int>(_tweens.size()); }
    bool Empty() const { return Count() <= 0; }
    bool Filled() const { return Count() >= _maxCapacity; }

    void Add(std::shared_ptr<ITween> tween);
    // Stopped or unpushed tweens leave the segment (not disposed: they are
    // released when nothing holds them any more); the others not paused are
    // updated by the game time since the last update and disposed and removed
    // once complete.
    void Update();
    void StopAll(bool invokeCallbacks);
    float lastUpdatedTime() const { return _lastUpdatedTime; }

   private:
    int _maxCapacity;
    float _lastUpdatedTime = 0.f;
    std::vector<std::shared_ptr<ITween>> _tweens;
  };

  ~SegmentedEngine() override;

  UpdateType updateType() const override { return UpdateType::Segmented; }
  int RunningCount() const override;
  int MaxCount() const override { return _segmentSize * _maxCapacity; }
  // capacity is the most segments; the segment size comes from the settings.
  void Init(int capacity) override;
  // Logs "SegmentedEngine: segements capacity exceeded!" and drops the tween
  // when every allowed segment is filled.
  void Push(std::shared_ptr<ITween> tween) override;
  void StopAll(bool invokeCallbacks) override;
  void Update() override;

  int segmentCount() const { return static_cast<int>(_segments.size()); }
  const Segment& segment(int index) const { return *_segments[static_cast<std::size_t>(index)]; }
  int currentSegmentIndex() const { return _currentSegmentIndex; }

 private:
  int _segmentSize = 50;
  int _maxCapacity = 0;
  int _currentSegmentIndex = 0;
  std::vector<std::unique_ptr<Segment>> _segments;
};

}  // namespace Tarnwick::Tweening::Runtime
