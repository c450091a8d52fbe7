/*
 * Builds small worlds out of cubes and checks where an agent can land and walk. Blocks go under
 * the surface's object, BuildNavMesh turns them into walkable ground, and sampling, warping and
 * walking come after that, so a block added later calls for another build.
 */
#include "engine/graphics/Primitives.h"
#include "engine/graphics/renderers/Renderer.h"
#include "engine/navigation/NavMeshSurface.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

class Navigation : public testing::Test {
protected:
    NavMeshSurface* Surface = SceneObject::Create()->AddComponent<NavMeshSurface>();
    NavMeshAgent* Agent = SceneObject::Create()->AddComponent<NavMeshAgent>();

    void AddBlock(Vector3 center, Vector3 size) const {
        SceneObject* block = SceneObject::Create("Block", Surface->GetTransform());
        block->GetTransform()->SetPosition(center);
        block->GetTransform()->SetLocalScale(size);
        MeshRenderer::AddTo(*block, Primitives::SharedMesh(PrimitiveType::Cube), nullptr);
    }

    // 200 steps of 0.1 cover 20 units, more than the way from the middle to an edge, so the agent
    // ends against whatever stops it.
    Vector3 Walk(Vector3 direction) const {
        for (int step = 0; step < 200; ++step) Agent->Move(direction * 0.1f);
        return Agent->GetTransform()->Position();
    }
};

TEST_F(Navigation, AnAgentClimbsStepsAndStopsAtWallsAndEdges) {
    AddBlock({0, -0.5f, 0}, {20, 1, 20});
    // The wall's near face is at x = 4.5, and the agent halts about 0.6 before it. The step below
    // spans x from -10 to -4 with its top at 0.4.
    AddBlock({5, 1.5f, 0}, {1, 3, 20});
    AddBlock({-7, 0.2f, 0}, {6, 0.4f, 20});
    Surface->BuildNavMesh();

    const auto landing = NavMeshSurface::SamplePosition({0, 1, 40}, 10000);
    ASSERT_TRUE(landing);
    EXPECT_NEAR(landing->z, 9.4f, 0.4f);
    // The ground ends near z = 10, some 30 units from the sampled point.
    EXPECT_FALSE(NavMeshSurface::SamplePosition({0, 1, 40}, 10));

    ASSERT_TRUE(Agent->Warp({0, 0.5f, 0}));
    EXPECT_NEAR(Walk(Vector3::Right).x, 3.9f, 0.3f);
    const Vector3 onStep = Walk(Vector3::Left);
    EXPECT_NEAR(onStep.x, -9.4f, 0.4f);
    EXPECT_NEAR(onStep.y, 0.4f, 0.15f);
}

TEST_F(Navigation, WithoutWalkableGroundNothingIsFoundAndTheAgentStays) {
    Surface->BuildNavMesh();
    EXPECT_FALSE(NavMeshSurface::SamplePosition({}, 100));
    // The pillar's top is just 0.2 across, too narrow for an agent to stand on.
    AddBlock({}, {0.2f, 5, 0.2f});
    Surface->BuildNavMesh();
    EXPECT_FALSE(Agent->Warp({}));
    EXPECT_EQ(Walk(Vector3::Right), Vector3::Zero);
}

} // namespace
} // namespace Engine
