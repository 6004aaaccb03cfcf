#pragma once
// Bends the rope's 3D mesh along its render positions through the lattice.

#include <span>

#include "engine/animation_curve.hpp"
#include "engine/rendering/lattice_deformer.hpp"

namespace Game::Scripts::Runtime::Ropes::RopeMeshUtility {

// Throws InvalidOperationError when the lattice's Y resolution is not the
// number of positions. Places the model between the ends, then writes every
// control point (z outermost, then y, then x): a square of half-size
// w = widthCurve(ty) x widthMultiplier around position y, in the deformer's
// local XZ plane, with Y spread evenly from end A to end B.
void UpdateDeformer(std::span<const Engine::Vector3> positions, Engine::Transform& ropeModel,
                    Engine::LatticeDeformer& deformer, const Engine::AnimationCurve& widthCurve,
                    float widthMultiplier);
// The model at the midpoint of the first and last positions, looking along
// first - last (the identity when they meet).
void SetRopeModelPosition(std::span<const Engine::Vector3> positions, Engine::Transform& ropeModel);
// The first and last positions in the deformer's local space.
void GetRopeLocalConnectionPoints(std::span<const Engine::Vector3> positions, const Engine::Transform& deformer,
                                  Engine::Vector3& a, Engine::Vector3& b);
// Control point (x, y, z) of a lattice of `size`; see UpdateDeformer.
Engine::Vector3 GetPositionForPoint(Engine::Vector3Int point, Engine::Vector3Int size, const Engine::Vector3& local,
                                    const Engine::Vector3& a, const Engine::Vector3& b, float width);
// A point by rope time t in [0, 1): linear between neighbouring positions;
// the only position for one, zero for none.
Engine::Vector3 GetPointInRope(std::span<const Engine::Vector3> points, float t);

}  // namespace Game::Scripts::Runtime::Ropes::RopeMeshUtility
