#pragma once

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/graphics/Mesh.h"
#include "engine/scene/SceneObject.h"

/// What a plastic bag looks and sounds like.
namespace QudaPlatform::PlasticBagArtwork {

using namespace Engine;

inline constexpr auto SHADER = "TRP/PlasticBag";
inline constexpr auto OPENING_TRIGGER = "BagOpeningOut";
/// The room for bricks, between the seams: square, and as wide as the diagonal of the longest plate that a bag holds,
/// 20 by 4 studs, so that it fits however it is turned.
inline constexpr Vector3 INSIDE{16.8f, 16.8f, 3};

/// The side that is seen, which faces +z.
Ref<Mesh> CreateMesh();
/// For an object whose child "Film" draws the mesh.
Ref<AnimatorController> CreateAnimations();
/// A burst of scraps, which plays when its object is activated.
void BuildOpeningEffect(SceneObject& object);
Ref<AudioClip> CreateTapSound();

} // namespace QudaPlatform::PlasticBagArtwork
