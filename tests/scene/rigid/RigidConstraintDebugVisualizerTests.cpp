/*
 * Draws the debug view of joints between two rigids and checks the number, place and colour of the
 * lines. Gizmos keeps one running list, so each check notes its length first and looks only at
 * what was added. The fixture, the solver and the visualizer share the same maps of rigids and
 * joints, which is why a joint added by Join appears in the next Draw. ShowOnly leaves one kind of
 * drawing on, so that a count can be traced to it.
 */
#include <gmock/gmock.h>

#include "engine/scene/SceneObject.h"
#include "scene/rigid/RigidConstraintDebugVisualizer.h"
#include "support/scene/RigidRecords.h"

namespace QudaPlatform::BrickConnectivity {
namespace {

/// The lines drawn since there were `before`.
std::vector<DebugLine> LinesSince(size_t before) {
    // Works on a copy, so erasing leaves the running list as it is. The count must not exceed the
    // present length, or the end of the range would lie past the list.
    auto lines = Gizmos::Lines();
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(before));
    return lines;
}

int CountNear(const std::vector<DebugLine>& lines, Vector3 from, Vector3 to, Color tint) {
    // Matching uses the == of the vector and colour types; no distance is allowed for here.
    return static_cast<int>(std::ranges::count_if(
        lines, [&](const DebugLine& line) { return line.From == from && line.To == to && line.Tint == tint; }));
}

/// Two rigids on transforms of their own and one joint between them, anchored at each rigid's origin.
class JointGizmos : public testing::Test {
protected:
    JointGizmos() {
        for (auto* rigid : {&_a, &_b}) {
            SceneObject* object = SceneObject::Create("Rigid_" + rigid->Uuid);
            _rigids->insert_or_assign(
                rigid->Uuid, std::make_shared<RigidRuntimeNode>(RigidRuntimeNode{rigid, object->GetTransform()}));
        }
        _visualizer = SceneObject::Create("RigidSystemRoot")->AddComponent<RigidConstraintDebugVisualizer>();
    }

    JointRuntimeNode& Join(const char* type, Vector3 placeOfB) {
        // There is one b for all joints, so a second call also moves the end of every joint made
        // before.
        _rigids->at("b")->Transform->SetPosition(placeOfB);
        auto& record = _records.emplace_back(RigidData::Joint{.Type = type});
        auto node = std::make_shared<JointRuntimeNode>();
        // The node keeps a plain pointer to the record, which therefore has to stay at its address
        // while further joints are added.
        node->Data = &record;
        node->RigidA = _rigids->at("a");
        node->RigidB = _rigids->at("b");
        node->AnchorA.AxisA = node->AnchorB.AxisA = {0, 0, 1};
        _joints->push_back(node);
        return *node;
    }

    /// What one drawing leaves.
    std::vector<DebugLine> Draw() {
        // Initialises on each call, and counts only afterwards, so that just the lines of the
        // drawing itself are returned.
        _visualizer->Initialize(_solver, _rigids, _joints);
        const size_t before = Gizmos::Lines().size();
        _visualizer->OnDrawGizmos();
        return LinesSince(before);
    }

    // Sets the chosen flag and clears the other three, so a later call replaces the earlier
    // choice.
    void ShowOnly(bool RigidConstraintDebugVisualizer::* flag) {
        for (auto each :
             {&RigidConstraintDebugVisualizer::ShowGearConstraints, &RigidConstraintDebugVisualizer::ShowHingeAxes,
              &RigidConstraintDebugVisualizer::ShowHingePivots, &RigidConstraintDebugVisualizer::ShowHingeCoupling})
            _visualizer.Get()->*each = each == flag;
    }

    RigidData::Rigid _a = Testing::RigidNamed("a");
    RigidData::Rigid _b = Testing::RigidNamed("b");
    // A list and not a vector, because growing a vector would move the records to which the nodes
    // point.
    std::list<RigidData::Joint> _records;
    std::shared_ptr<RigidRuntimeMap> _rigids = std::make_shared<RigidRuntimeMap>();
    std::shared_ptr<JointRuntimeNodes> _joints = std::make_shared<JointRuntimeNodes>();
    // Members are initialised in the order of declaration, so the solver must come after the two
    // maps it is built from.
    std::shared_ptr<RigidConstraintSolver> _solver = std::make_shared<RigidConstraintSolver>(_rigids, _joints);
    Handle<RigidConstraintDebugVisualizer> _visualizer;
};

TEST_F(JointGizmos, DrawNothingUntilInitialisedOrWithoutJoints) {
    Join("hinge", {1, 0, 0});
    const size_t before = Gizmos::Lines().size();
    // Calls the visualizer directly, since Draw would initialise it. A joint exists already, so
    // the missing initialisation is what keeps the drawing empty.
    _visualizer->OnDrawGizmos();
    EXPECT_EQ(Gizmos::Lines().size(), before);

    _joints->clear();
    EXPECT_TRUE(Draw().empty());
}

TEST_F(JointGizmos, ColourTheLineBetweenHingePivotsByTheirDistance) {
    ShowOnly(&RigidConstraintDebugVisualizer::ShowHingePivots);
    const Color yellow{1, 235 / 255.0f, 4 / 255.0f, 1};
    // One distance for each colour: green at 0.005, yellow at 0.05 and red at 0.5, so the limits
    // lie somewhere between these.
    for (const auto& [distance, tint] :
         {std::pair{0.005f, Color(0, 1, 0, 1)}, {0.05f, yellow}, {0.5f, Color(1, 0, 0, 1)}}) {
        // An earlier joint would share the moved b and draw the same line again, making the count
        // 2.
        _joints->clear();
        Join("hinge", {distance, 0, 0});
        EXPECT_EQ(CountNear(Draw(), Vector3::Zero, {distance, 0, 0}, tint), 1) << distance;
    }
}

TEST_F(JointGizmos, DrawUnsizedGearsAsSmallCirclesAndUncommandedCouplingsAsALink) {
    auto& gear = Join("free", {1, 0, 0});
    gear.HasGear = true;
    // The gear has no radii, and its circles fall back to the radius of 0.2 checked below.
    _records.back().PhysicsAttribute.emplace().Gear = RigidData::Gear{};
    ShowOnly(&RigidConstraintDebugVisualizer::ShowGearConstraints);
    const auto lines = Draw();
    const Color faint{1, 1, 0, 0.3f};
    const auto circle = Filter(lines, [&](const DebugLine& line) { return line.Tint == faint; });
    ASSERT_EQ(circle.size(), 48u);
    for (const auto& line : circle) {
        // Circles of 0.2 around x 0 and x 1 reach to 0.2 and start at 0.8, so 0.5 tells them
        // apart.
        const Vector3 center = line.From.x > 0.5f ? Vector3(1, 0, 0) : Vector3::Zero;
        EXPECT_NEAR(Vector3::Distance(line.From, center), 0.2f, 1e-5f);
    }

    _joints->clear();
    Join("hinge", {1, 0, 0});
    ShowOnly(&RigidConstraintDebugVisualizer::ShowHingeCoupling);
    // With no rate commanded, only the link is drawn, a thick line of five strands.
    EXPECT_EQ(Draw().size(), 5u);
    // The rates are set on the solver that Draw passes in again, so they outlast the new
    // initialisation.
    _solver->EnsureAngularState("a", {0, 0, 1}, {});
    _solver->EnsureAngularState("b", {0, 0, 1}, {});
    _solver->SetAngularVelocity("a", 2);
    _solver->SetAngularVelocity("b", -1);
    // Two arrows of five lines each join the link.
    EXPECT_EQ(Draw().size(), 15u);
}

TEST(GizmoShapes, ACircleClosesAndAThickLineIsFiveStrands) {
    const size_t before = Gizmos::Lines().size();
    RigidConstraintDebugVisualizer::DrawCircle({1, 2, 3}, {0, 1, 0}, 0.5f, 24);
    const auto lines = LinesSince(before);
    ASSERT_EQ(lines.size(), 24u);
    // The last segment must end exactly where the first begins; a rounding gap would leave the
    // circle open.
    EXPECT_EQ(lines.front().From, lines.back().To);
    for (size_t k = 1; k < lines.size(); ++k) EXPECT_EQ(lines[k].From, lines[k - 1].To);

    // Zero segments must draw nothing. Were anything drawn, it would fall into the range read
    // below and spoil the count of five.
    RigidConstraintDebugVisualizer::DrawCircle({}, {0, 1, 0}, 0.5f, 0);
    RigidConstraintDebugVisualizer::DrawThickLine({0, 0, 0}, {0, 0, 2}, 10);
    const auto strands = LinesSince(before + 24);
    ASSERT_EQ(strands.size(), 5u);
    for (const auto& strand : strands) EXPECT_EQ(strand.To - strand.From, Vector3(0, 0, 2));
    // At thickness 10 the second strand lies 0.1 to the side, at right angles to the line along z.
    EXPECT_EQ(strands[1].From, Vector3(-0.1f, 0, 0));
}

} // namespace
} // namespace QudaPlatform::BrickConnectivity
