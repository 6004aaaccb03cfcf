#pragma once
// How objects of the level take part in the rope mechanic.
//
// An object that ropes may hang on carries a component implementing both
// interfaces (GetRopetAgent() returns the component itself). The rope finds
// the nearest IRopeAgentProvider on the hit object or its parents and tells
// the agent when one of its ends attaches or leaves:
// - RegisterRope after the end's anchor exists, its joint holds and the
//   connection is stored; end A before end B; before Rope::ConnectionMade.
// - UnregisterRope while the end's anchor and joint still exist (end A's are
//   gone when end B is told); end A before end B; before the connection is
//   cleared and ConnectionDestroyed is raised.
// - isNewConnection is false only when the rope was already tied and the same
//   end hung on the same transform before the re-tie: count only new ones.
// - ConnectionConfig() is read once per end, when the rope is tied.
//
// Agents are engine components: the rope keeps them through handles.

#include "engine/component.hpp"

namespace Game::Scripts::Runtime::Ropes {

class Rope;
class IRopeAgent;
struct ConnectionConfig;
struct ConnectedPoint;
struct RopeConnectionPair;

class IRopeAgentProvider {
  ENGINE_TYPE(IRopeAgentProvider)
 public:
  virtual ~IRopeAgentProvider() = default;
  virtual IRopeAgent* GetRopetAgent() = 0;
};

class IRopeAgent : public IRopeAgentProvider {
  ENGINE_TYPE(IRopeAgent)
 public:
  // How rope ends on this object look.
  virtual Ropes::ConnectionConfig ConnectionConfig() const = 0;
  virtual void RegisterRope(Rope& rope, const RopeConnectionPair& connection, const ConnectedPoint& point,
                            bool isNewConnection) = 0;
  virtual void UnregisterRope(Rope& rope, const RopeConnectionPair& connection, const ConnectedPoint& point) = 0;
};

// Implemented beside IRopeAgentProvider by the parts of a character (the
// bones of its physics rig): names the character (its root Character
// component), which a connection point on such a part records.
class IRopeCharacterPart {
  ENGINE_TYPE(IRopeCharacterPart)
 public:
  virtual ~IRopeCharacterPart() = default;
  // None when the part belongs to no character (any more).
  virtual Engine::Component* GetRopeCharacter() const = 0;
};

}  // namespace Game::Scripts::Runtime::Ropes
