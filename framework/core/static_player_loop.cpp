/*
 * Relays four points of the engine's frame loop to static events. The load hook runs Init, which
 * adds one step per point, and each step raises its event when that has subscribers. The static
 * reset drops the subscribers but touches no loop step.
 */
#include "framework/core/static_player_loop.hpp"

#include "engine/player.hpp"

namespace Pellory::Core::Runtime {

namespace {
Engine::Event<> g_beforeUpdate, g_afterUpdate, g_beforeFixedUpdate, g_afterFixedUpdate;

void RaiseIfSubscribed(Engine::Event<>& e) {
  if (e.HasSubscribers()) e.Raise();
}
}  // namespace

Engine::Event<>& StaticPlayerLoop::BeforeUpdate() { return g_beforeUpdate; }
Engine::Event<>& StaticPlayerLoop::AfterUpdate() { return g_afterUpdate; }
Engine::Event<>& StaticPlayerLoop::BeforeFixedUpdate() { return g_beforeFixedUpdate; }
Engine::Event<>& StaticPlayerLoop::AfterFixedUpdate() { return g_afterFixedUpdate; }

void StaticPlayerLoop::Init() {
  auto& player = Engine::Player::Current();
  // The steps capture nothing and look for subscribers each time they run, so code may subscribe
  // before or after Init.
  player.AddLoopStep(Engine::LoopPoint::BeforeUpdate, [] { RaiseIfSubscribed(g_beforeUpdate); });
  player.AddLoopStep(Engine::LoopPoint::AfterUpdate, [] { RaiseIfSubscribed(g_afterUpdate); });
  player.AddLoopStep(Engine::LoopPoint::BeforeFixedUpdate, [] { RaiseIfSubscribed(g_beforeFixedUpdate); });
  player.AddLoopStep(Engine::LoopPoint::AfterFixedUpdate, [] { RaiseIfSubscribed(g_afterFixedUpdate); });
}

ENGINE_LOAD_HOOK(Engine::LoadPhase::AfterCodeLoad, &StaticPlayerLoop::Init)
ENGINE_STATIC_RESET([] {
  // Clears the events in place, so references handed out by the accessors stay valid.
  g_beforeUpdate.Clear();
  g_afterUpdate.Clear();
  g_beforeFixedUpdate.Clear();
  g_afterFixedUpdate.Clear();
})

}  // namespace Pellory::Core::Runtime
