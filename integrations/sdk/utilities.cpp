/*
 * Backs the SDK's small helpers with engine and native calls. The screen and app wrappers choose
 * an implementation once, in their constructors, by asking the client registry for a native
 * plugin, and forward their calls to it from then on. The remaining functions keep no state, apart
 * from the pause utility, which remembers the last value it was given. JSON and prefab failures go
 * to the SDK's logger and come back to the caller as an absent value or null.
 */
#include "integrations/sdk/utilities.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/prefs.hpp"
#include "engine/ui/screen.hpp"
#include "framework/core/number_text.hpp"
#include "integrations/sdk/velmora.hpp"
#include "platform/services/stand_in.hpp"

namespace VelmoraSDK::Module::Core {

// The area's y counts from the bottom edge, so the top inset is what remains above it: with height
// 2400, y 60 and area height 2200, Top is 140 and Bottom is 60. The casts drop fractions.
Insets SafeAreaInsets() {
  const Engine::Rect area = Engine::Screen::safeArea();
  Insets insets;
  insets.Top = static_cast<int>(static_cast<float>(Engine::Screen::height()) - (area.y + area.height));
  insets.Right = static_cast<int>(static_cast<float>(Engine::Screen::width()) - (area.x + area.width));
  insets.Bottom = static_cast<int>(area.y);
  insets.Left = static_cast<int>(area.x);
  return insets;
}

Insets AndroidScreenUtility::GetScreenInsets() {
  Insets insets = SafeAreaInsets();
  _plugin->UpdateWindowInsets();
  // Chosen for each side on its own: native 63 over safe 48 gives 63, while native 0 or below
  // gives 48.
  auto pick = [](int native, int safe) { return native > 0 ? native : safe; };
  insets.Top = pick(_plugin->GetWindowInsetTop(), insets.Top);
  insets.Right = pick(_plugin->GetWindowInsetRight(), insets.Right);
  insets.Bottom = pick(_plugin->GetWindowInsetBottom(), insets.Bottom);
  insets.Left = pick(_plugin->GetWindowInsetLeft(), insets.Left);
  return insets;
}

ScreenUtility::ScreenUtility() {
  if (auto plugin = Platform::Services::Clients::Get<Platform::Native::INativeScreenUtility>())
    _platform = std::make_unique<AndroidScreenUtility>(std::move(plugin));
  else
    _platform = std::make_unique<DefaultScreenUtility>();
}

std::string DefaultAppUtility::GetCachedStringValue(std::string_view key) {
  return Engine::PlayerPrefs::GetString(key, "");
}
int DefaultAppUtility::GetCachedIntValue(std::string_view key) { return Engine::PlayerPrefs::GetInt(key, -1); }
void DefaultAppUtility::ForceCrash(std::string_view message) {
  Engine::Debug::LogError("Forced crash: " + std::string(message));
  std::abort();
}

AppUtility::AppUtility() {
  if (auto plugin = Platform::Services::Clients::Get<Platform::Native::INativeAppUtility>())
    _platform = std::make_unique<AndroidAppUtility>(std::move(plugin));
  else
    _platform = std::make_unique<DefaultAppUtility>();
}

namespace {
std::optional<bool>& LastNativePause() {
  static std::optional<bool> last;
  return last;
}
}  // namespace

void AppNativePauseUtility::SetNativePause(bool isPaused) {
  // An empty optional equals neither true nor false, so the first call after start or Reset always
  // passes, even with false.
  if (LastNativePause() == isPaused) return;
  Velmora::Logger().LogError("Native pausing on Android not implemented");
  LastNativePause() = isPaused;
}

void AppNativePauseUtility::Reset() { LastNativePause().reset(); }
ENGINE_STATIC_RESET(&AppNativePauseUtility::Reset)

namespace CSharpUtility {

double RoundToDecimal(double value, int decimals) {
  // Non-finite values and decimals outside 0 to 15 come back unrounded.
  if (!std::isfinite(value) || decimals < 0 || decimals > 15) return value;
  const double scale = std::pow(10.0, decimals);
  const double scaled = value * scale;
  if (std::fabs(scaled) >= 9007199254740992.0) return value;  // already whole at this scale
  // 0.125 with 2 decimals scales to 12.5 and gives 0.12; 0.375 scales to 37.5 and gives 0.38.
  return std::nearbyint(scaled) / scale;  // the default rounding mode is to nearest, ties to even
}

std::string ToStringInvariant(float value, int decimals, bool round) {
  double v = value;
  if (round) v = RoundToDecimal(v, decimals);
  // The clamp covers counts that RoundToDecimal leaves alone: -1 prints no decimals, and 20 prints
  // twenty digits of the unrounded value.
  return Tarnwick::Core::Runtime::FormatFixedPoint(v, std::clamp(decimals, 0, 99), false);
}

}  // namespace CSharpUtility

namespace JsonUtility {

std::string Serialize(const nlohmann::ordered_json& value) {
  // Compact output with non-ASCII text left unescaped. The replace handler substitutes invalid
  // UTF-8, where the default handler would throw.
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<nlohmann::ordered_json> Deserialize(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  // With exceptions switched off, a syntax error yields a discarded value, which the next test
  // catches.
  nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(*text, nullptr, false);
  if (parsed.is_discarded()) {
    // The text itself may carry identifiers; only its length is logged.
    Velmora::Logger().LogError(fmt::format("JsonUtility: a text of {0} characters is not JSON", text->size()));
    return std::nullopt;
  }
  return parsed;
}

}  // namespace JsonUtility

namespace ResourcesUtility {

Engine::SceneObject* LoadAndInstantiatePrefab(std::string_view path, const std::string& typeName,
                                             Engine::Transform* parent,
                                             const std::function<bool(Engine::SceneObject*)>& hasType) {
  auto* prefab = Engine::Resources::Load<Engine::Prefab>(path);
  Engine::SceneObject* copy = nullptr;
  if (prefab) {
    copy = Engine::Instantiate(prefab, parent);
    // A copy without the wanted type is destroyed here, so the caller gets no stray object, and it
    // shares the error below with a missing template.
    if (copy && !hasType(copy)) {
      Engine::Destroy(copy);
      copy = nullptr;
    }
  }
  if (!copy) {
    Velmora::Logger().LogError("Prefab [path: " + std::string(path) + "] with type [" + typeName + "] not found");
    return nullptr;
  }
  // A non-null copy implies a non-null prefab, so the template can be read here.
  copy->SetName(prefab->root.name);
  Velmora::Logger().LogInfo("Prefab instantiated [" + copy->name() + "]");
  return copy;
}

}  // namespace ResourcesUtility

void LogNoSettingsInstance(const std::string& name) {
  Velmora::Logger().LogWarning("No instance of " + name + " found, using default values");
}

}  // namespace VelmoraSDK::Module::Core
