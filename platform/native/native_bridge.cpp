/*
 * Answers a request for the current activity by recording the field read and creating a new handle
 * for each call.
 */
#include "platform/native/native_bridge.hpp"

namespace Platform::Native {

std::shared_ptr<NativeObject> NativeBridgeStandIn::CurrentActivity() {
  Record("GetStatic", {{"class", PlayerClass}, {"field", CurrentActivityField}});
  return std::make_shared<NativeObject>(NativeObject{"android.app.Activity"});
}

PLATFORM_STAND_IN(INativeBridge, NativeBridgeStandIn)

}  // namespace Platform::Native
