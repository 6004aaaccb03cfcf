#pragma once
// The framework reads and writes the values that content places in a model
// (the level counters, the preloading purpose, a singleton's slot) through
// value sources; this one forwards to a value provider, so the value can live
// in a saved data-model property.
//
// Content form: {"type": "Tarnwick.MVVM.Runtime.ProviderValueSource`1[[System.String]]",
//                "fields": {"_provider": {"_mode": "Property", "_property": {...}}}}

#include "binding/models/value_provider.hpp"
#include "framework/core/value_source.hpp"

namespace Tarnwick::MVVM::Runtime {

template <typename T>
class ProviderValueSource final : public SceneManagement::Runtime::IValueSource<T> {
 public:
  ValueProvider<T> _provider;

  const T& Value() const override { return _provider.Value(); }
  void SetValue(const T& value) override { _provider.SetValue(value); }

  static const Engine::TypeInfo& StaticType() {
    static const Engine::TypeInfo& info =
        Engine::TypeBuilder<ProviderValueSource>(
            GenericTypeName("Tarnwick.MVVM.Runtime.ProviderValueSource`1", MemberTypeOf<T>()), kLibrary)
            .template Base<SceneManagement::Runtime::IValueSource<T>>()
            .Field("_provider", &ProviderValueSource::_provider)
            .Build();
    return info;
  }
  const Engine::TypeInfo& GetType() const override { return StaticType(); }
};

}  // namespace Tarnwick::MVVM::Runtime
