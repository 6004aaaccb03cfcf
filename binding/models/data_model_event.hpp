#pragma once
// Event members: no value, never saved. Invoke(x) raises GenericInvoked(x)
// and then Invoked; Invoke() raises Invoked only, except on a preset, which
// hands its authored Preset to GenericInvoked first.

#include "binding/models/data_model_member.hpp"

namespace Tarnwick::MVVM::Runtime {

template <typename T = void>
class DataModelEvent;

template <>
class DataModelEvent<void> : public DataModelMember, public virtual IDataModelEvent<> {
  ENGINE_TYPE(DataModelEvent)
 public:
  Engine::Event<>& Invoked() final { return invoked_; }
  void Invoke() override { invoked_.Raise(); }

  bool SaveState() const final { return false; }
  // Events hold no state: reading it is not supported, writing is ignored.
  Engine::Value State() const final;
  void SetState(const Engine::Value&) final {}
  Engine::Value DefaultState() const final;

 protected:
  void RaiseInvoked() const { invoked_.Raise(); }

 private:
  Engine::Event<> invoked_;
};

template <typename T>
class DataModelEvent : public DataModelEvent<>, public virtual IDataModelEvent<T> {
 public:
  using GenericEvent = typename IReadOnlyEvent<T>::GenericEvent;
  using DataModelEvent<>::Invoke;

  void Invoke(const T& invokeData) final {
    genericInvoked_.Raise(invokeData);
    RaiseInvoked();
  }
  GenericEvent& GenericInvoked() final { return genericInvoked_; }
  const Engine::TypeInfo& GetGenericType() const override { return MemberTypeOf<T>(); }

  static const Engine::TypeInfo& StaticType() {
    static const Engine::TypeInfo& info =
        Engine::TypeBuilder<DataModelEvent>(GenericTypeName("Tarnwick.MVVM.Runtime.DataModelEvent`1", MemberTypeOf<T>()),
                                            kLibrary)
            .template Base<DataModelEvent<>>()
            .Build();
    return info;
  }

 protected:
  void RaiseGeneric(const T& data) const { genericInvoked_.Raise(data); }

 private:
  GenericEvent genericInvoked_;
};

// An event with an authored payload, handed out when raised without one.
template <typename T>
class DataModelEventPreset : public DataModelEvent<T> {
 public:
  using DataModelEvent<T>::Invoke;
  void Invoke() override {
    this->RaiseGeneric(Preset);
    this->RaiseInvoked();
  }

  static const Engine::TypeInfo& StaticType() {
    static const Engine::TypeInfo& info =
        Engine::TypeBuilder<DataModelEventPreset>(
            GenericTypeName("Tarnwick.MVVM.Runtime.DataModelEventPreset`1", MemberTypeOf<T>()), kLibrary)
            .template Base<DataModelEvent<T>>()
            .Field("Preset", &DataModelEventPreset::Preset)
            .Build();
    return info;
  }

  // Authored.
  T Preset{};
};

}  // namespace Tarnwick::MVVM::Runtime
