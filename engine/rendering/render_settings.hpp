/*
 * Keeps one process-wide FogSettings that the static getters and setters share through S(). An
 * asset carries a FogSettings of its own and copies it over the shared one when enabled.
 */
#pragma once
// The scene-wide render settings game code reads and writes: the fog.
//
// Content authors the start values with a "Engine.RenderSettingsAsset"
// listed under the project's assets: loading it writes its fields.

#include <cstdint>

#include "engine/asset.hpp"

namespace Engine {

enum class FogMode : std::int32_t { Linear = 1, Exponential = 2, ExponentialSquared = 3 };
ENGINE_ENUM_TYPE(FogMode)

struct FogSettings {
  ENGINE_TYPE(FogSettings)
 public:
  // These defaults are also what a static reset restores.
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.f};
  FogMode fogMode = FogMode::ExponentialSquared;
  float fogDensity = 0.01f;
  float fogStartDistance = 0.f;
  float fogEndDistance = 300.f;
};

// The setters store what they are given: no range check, and no ordering between the start and end
// distances.
class RenderSettings {
 public:
  static bool fog() { return S().fog; }
  static void SetFog(bool on) { S().fog = on; }
  static Color fogColor() { return S().fogColor; }
  static void SetFogColor(Color c) { S().fogColor = c; }
  static FogMode fogMode() { return S().fogMode; }
  static void SetFogMode(FogMode m) { S().fogMode = m; }
  static float fogDensity() { return S().fogDensity; }
  static void SetFogDensity(float d) { S().fogDensity = d; }
  static float fogStartDistance() { return S().fogStartDistance; }
  static void SetFogStartDistance(float d) { S().fogStartDistance = d; }
  static float fogEndDistance() { return S().fogEndDistance; }
  static void SetFogEndDistance(float d) { S().fogEndDistance = d; }

  // Refers to the live settings, so later changes show through it; copy the struct to keep a
  // snapshot.
  static const FogSettings& fogSettings() { return S(); }
  static void SetFogSettings(const FogSettings& settings) { S() = settings; }

 private:
  static FogSettings& S();
};

class RenderSettingsAsset final : public Asset {
  ENGINE_OBJECT(RenderSettingsAsset, Asset)
 public:
  FogSettings fog;
  // Replaces all the fields at once, so the asset enabled last wins over earlier assets and over
  // values set by code.
  void OnEnable() override { RenderSettings::SetFogSettings(fog); }
};

}  // namespace Engine
