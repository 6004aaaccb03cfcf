#pragma once
// The engine's bridge to native code, as far as the game uses it directly:
// the player class's current activity, and attaching a thread of the game's
// own to the native virtual machine while it makes native objects.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/services/stand_in.hpp"

namespace Platform::Native {

inline constexpr std::string_view PlayerClass = "com.velmora.engine.Player";
inline constexpr std::string_view CurrentActivityField = "currentActivity";

// A failure on the native side (a class that is missing, a call that threw).
class NativeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A handle to a native object; released when the last holder lets go.
struct NativeObject {
  std::string className;
};

class INativeBridge {
 public:
  virtual ~INativeBridge() = default;
  // The player class's static field "currentActivity".
  virtual std::shared_ptr<NativeObject> CurrentActivity() = 0;
  virtual void AttachCurrentThread() = 0;
  virtual void DetachCurrentThread() = 0;
};

class NativeBridgeStandIn final : public INativeBridge, Services::StandIn {
 public:
  NativeBridgeStandIn() : StandIn("NativeBridge", "native_bridge") {}
  std::shared_ptr<NativeObject> CurrentActivity() override;
  void AttachCurrentThread() override { Record("AttachCurrentThread"); }
  void DetachCurrentThread() override { Record("DetachCurrentThread"); }
};

}  // namespace Platform::Native
