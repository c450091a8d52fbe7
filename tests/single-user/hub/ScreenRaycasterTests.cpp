/*
 * Checks the screen raycaster against the physics engine. A scene of box colliders is built first,
 * then a grid of screen points is walked, and at each point the raycaster has to name the same
 * collider as a physics ray through that point, or null where the ray meets nothing.
 */
#include "single-user/hub/ScreenRaycaster.h"

#include <gtest/gtest.h>

#include "engine/graphics/Camera.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"

namespace QudaPlatform {
namespace {

BoxCollider* Box(Vector3 position, Vector3 size, Quaternion rotation = Quaternion::Identity) {
    SceneObject* object = SceneObject::Create("Box");
    object->GetTransform()->SetPosition(position);
    object->GetTransform()->SetRotation(rotation);
    auto* box = object->AddComponent<BoxCollider>();
    box->Size = size;
    return box;
}

TEST(ScreenRaycaster, FindsWhatPhysicsFindsThroughEveryPointOfTheScreen) {
    Camera* camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    camera->GetTransform()->SetPosition({0, 6, -12});
    camera->GetTransform()->SetRotation(Quaternion::Euler(25, 0, 0));
    // The fixed seed gives the same sixty boxes on each run, so a mismatch can be reproduced.
    Random::Seed(7);
    for (int index = 0; index < 60; ++index)
        Box({Random::Range(-6.0f, 6.0f), Random::Range(-1.0f, 4.0f), Random::Range(-4.0f, 8.0f)},
            Vector3::One * Random::Range(0.3f, 2.0f), Quaternion::Euler(0, Random::Range(0.0f, 90.0f), 0));
    // One reaches behind the eye, one lies off the screen, and physics passes over one.
    Box({0, 6, -12}, {40, 0.5f, 4});
    Box({60, 0, 0}, Vector3::One);
    Box({0, 1, 0}, {3, 3, 3})->GetSceneObject()->SetLayer(Layers::IGNORE_RAYCAST);

    // Built once, after the last box and the layer change, and then asked about every grid point.
    const ScreenRaycaster view(*camera);
    int hits = 0;
    for (float x = 0; x <= static_cast<float>(camera->PixelWidth()); x += 7) {
        for (float y = 0; y <= static_cast<float>(camera->PixelHeight()); y += 7) {
            const auto expected = Physics::Raycast(camera->ScreenPointToRay({x, y}));
            ASSERT_EQ(view.FirstHit({x, y}), expected ? expected->Collider : nullptr) << x << ", " << y;
            hits += expected ? 1 : 0;
        }
    }
    // Two raycasters that both found nothing would agree everywhere, so a good number of real hits
    // is required as well.
    EXPECT_GT(hits, 100);
}

} // namespace
} // namespace QudaPlatform
