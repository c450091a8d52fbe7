/*
 * Loads sample products, applies the explosions of their steps and checks that parts, arrows,
 * bones and variant shapes move as expected and return afterwards. A test loads a product, picks a
 * step that fits, and lets the explosions manager set, apply and revert that step's view. Poses
 * taken beforehand and pictures drawn through a step camera serve as the reference. The later
 * tests cover brick animation between views, function arrows and the camera of an alignment step.
 */
#include <gmock/gmock.h>

#include "content/quality/QualityManager.h"
#include "engine/graphics/pipeline/RenderPipeline.h"
#include "engine/graphics/renderers/LineRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/Resources.h"
#include "rendering/TavoRenderPipeline.h"
#include "rendering/VisibilityManager.h"
#include "rendering/arrows/BaseConfigureRenderer.h"
#include "rendering/cameras/CameraPositioningBehaviour.h"
#include "rendering/cameras/StepCamera.h"
#include "scene/SceneBrick.h"
#include "scene/ScenePart.h"
#include "support/engine/Frames.h"
#include "support/engine/Pixels.h"
#include "support/timeline/SampleTimeline.h"
#include "timeline-data/queries/StepExtensions.h"
#include "timeline/arrows/FunctionArrowsManager.h"
#include "timeline/explosions/IExplosionsManager.h"
#include "timeline/explosions/TransitionUtils.h"

namespace QudaPlatform {

namespace {

using namespace Testing;

/// The parent and pose of everything that is active in the bricks.
class Poses {
public:
    // The snapshot is taken here and keeps raw pointers, so create it before the change to be
    // measured and keep the data loaded while it is in use.
    explicit Poses(const TimelineData& data) {
        for (const SceneBrick* brick : data.SceneBricksList)
            for (const Transform* node : brick->GetComponentsInChildren<Transform>())
                _poses.push_back({node, node->Parent(), node->Position(), node->Rotation()});
    }

    int CountMoved() const {
        // A node counts as moved when it has another parent, is inactive, or is off by more than
        // 0.005 in place or turn. The turn is compared through a rotated vector because a
        // quaternion and its negative describe the same rotation. Nodes activated after the
        // snapshot are not in the list and are not counted.
        return static_cast<int>(std::ranges::count_if(_poses, [](const Pose& pose) {
            return pose.Node->Parent() != pose.Parent || !pose.Node->GetSceneObject()->ActiveInHierarchy() ||
                   Vector3::Distance(pose.Node->Position(), pose.Position) > 0.005f ||
                   Vector3::Distance(pose.Node->Rotation() * Vector3::One, pose.Rotation * Vector3::One) > 0.005f;
        }));
    }

private:
    struct Pose {
        const Transform* Node;
        const Transform* Parent;
        Vector3 Position;
        Quaternion Rotation;
    };
    std::vector<Pose> _poses;
};

bool IsExploded(const ZemoraStep& step) { return !step.MainView->Explosions().empty(); }

bool ExplodesAHose(const ZemoraStep& step) {
    // A step may add no bricks, so the list is checked before its first entry is read.
    return IsExploded(step) && !step.Bricks.empty() && step.Bricks.front()->IsFlexBrick();
}

// IsExploded has to come first, since it ensures that there is an explosion at index 0.
bool HasVariant(const ZemoraStep& step) { return IsExploded(step) && HasVariants(*step.MainView->Explosions()[0]); }

// Load has to run before the other helpers, because it fills the manager and the path they use.
// The camera and the render pipeline are set up by the first Draw, so tests that only compare
// poses do without them.
class Explosions : public GraphicsTest {
protected:
    /// Leaves every part in its built shape and place.
    void Load(const std::string& product, std::string_view path = {}) {
        _path.Load(product, path);
        _manager = _path.Context->ExplosionsManager;
        _manager->RevertExplosions();
    }

    void Apply(const ZemoraStep* step) const {
        _manager->SetExplosions(step->MainView);
        _manager->ApplyExplosions();
        // Applying moves the parts, but arrows also depend on this separate switch.
        _manager->SetArrowsVisibility(true);
    }

    Bitmap Draw(const ZemoraStep* step, const std::string& name) {
        if (!_camera) {
            RenderPipeline::SetAsset(Resources::Load<TavoRenderPipelineAsset>(TavoRenderPipelineAsset::RESOURCE_PATH));
            QualityManager::MakeInstance();
            QualityManager::Instance()->SetTargetQualityTier(SrpGraphicsTier::Medium);
            _camera = StepCamera::Create()->GetComponent<CameraPositioningBehaviour>();
        }
        // Hiding the whole model first keeps bricks of an earlier step out of the picture.
        VisibilityManager::SetVisibility(_path.Data->SceneBricksList, SceneBrickVisibility::Hidden);
        VisibilityManager::SetVisibility(step->MainView->ActiveBricks, SceneBrickVisibility::Visible);
        _camera->Initialize(step->MainView->CameraData);
        RunFrames();
        Bitmap picture = Display::Capture();
        SavePicture(picture, name);
        return picture;
    }

    // Other things in the picture may have a similar colour, so callers compare the count with
    // that of a picture without arrows.
    static int CountArrowPixels(const Bitmap& picture, int colorId) {
        return CountPixels(picture, ArrowData::ArrowColorToColor(static_cast<ArrowColor>(colorId)), 12);
    }

    SampleTimeline _path;
    Ref<IExplosionsManager> _manager;
    Handle<CameraPositioningBehaviour> _camera;
};

TEST_F(Explosions, AHundredRoundsLeaveEveryPartWhereItWas) {
    Load(Sku::WORKSHOP, "Machine");
    const Poses built(*_path.Data);
    for (const ZemoraStep* step : _path.Data->Steps) {
        if (!IsExploded(*step)) continue;
        Apply(step);
        // Without this check a step that moves nothing would pass the comparison after the rounds.
        EXPECT_GT(built.CountMoved(), 0) << step->Name();
        // The step is already applied here, so the first round applies it twice in a row, which
        // must not add up. Over 100 rounds even a steady drift of more than 0.00005 per round
        // would exceed the 0.005 that CountMoved tolerates.
        for (int round = 0; round < 100; ++round) {
            _manager->ApplyExplosions();
            _manager->RevertExplosions();
        }
        EXPECT_EQ(built.CountMoved(), 0) << step->Name();
    }
}

TEST_F(Explosions, ShowPartsPulledApartWithArrowsAndBentBones) {
    Load(Sku::WORKSHOP, "Machine");
    const ZemoraStep* step = _path.FirstStep(ExplodesAHose);
    MekLib::ExplodedPart& hose = step->MainView->Explosions()[0]->ExplodedParts[0];
    const int color = hose.Arrows.at(0).ColorId();
    const Bitmap built = Draw(step, "hose-built");

    const auto& joints = step->Bricks.front()->Parts[0]->CurrentGeometry->Bones;
    // The middle joint is used, for example index 4 of 9, so that its distance to the last joint
    // can change.
    MekLib::Bone* middle = hose.Part->Bones()[joints.size() / 2];
    MekLib::Transformation raised = middle->Transformation;
    raised.Position.Value.y += 0.5f;
    // Replaces the deformation of the loaded part, so that just this one bone is bent, by 0.5
    // upwards.
    hose.PartDeformation = {hose.Part, {{middle, raised}}};

    // Measuring from the last joint cancels the shift that the explosion gives to the whole part
    // and leaves the bend alone.
    const auto span = [&] { return joints.at(middle)->Position() - joints.back().second->Position(); };
    const Vector3 builtSpan = span();
    Apply(step);
    EXPECT_NEAR((span() - builtSpan).y, 0.5f, 0.001f);

    const Bitmap exploded = Draw(step, "hose-exploded");
    EXPECT_GT(CountDifferences(built, exploded, 20), 500);
    // The built picture may already contain this colour, so the arrows must add more than 20
    // pixels to its count.
    EXPECT_GT(CountArrowPixels(exploded, color), CountArrowPixels(built, color) + 20);
    _manager->RevertExplosions();
    // A few pixels may differ between two drawings of the same state, hence the limit of 50
    // instead of zero.
    EXPECT_LT(CountDifferences(built, Draw(step, "hose-reverted"), 20), 50);
}

TEST_F(Explosions, ArrowsLeadFromThePartToItsPlaceAndEndInATip) {
    Load(Sku::CAR);
    const ZemoraStep* step = _path.FirstStep(IsExploded);
    const MekLib::Explode* explode = step->MainView->Explosions()[0];
    Apply(step);
    Draw(step, "car-exploded");

    const Vector3 offset = explode->ExplodedTransformation.Position.VexelValue();
    const auto& points = _manager->GetLines(explode).at(0)->GetComponentInChildren<LineRenderer>()->Points;
    // From first to last point the line must cover the explosion's offset. A line drawn the other
    // way round would miss it by twice the offset's length. The first segment may deviate from
    // that direction by one degree at most.
    EXPECT_NEAR(Vector3::Distance(points.back() - points.front(), offset), 0, 0.2f);
    EXPECT_NEAR(Vector3::Angle(points[1] - points[0], offset), 0, 1);
}

TEST_F(Explosions, AVariantShapeShowsOnlyWhileExploded) {
    Load(Sku::WORKSHOP, "Workshop");
    const ZemoraStep* step = _path.FirstStep(HasVariant);
    const auto countVariants = [&] {
        // A part shows a variant when its current geometry is another object than its standard
        // one.
        return std::ranges::count_if(_path.Data->Parts, [](const ScenePart* part) {
            return part->CurrentGeometry.Get() != part->StandardGeometry.Get();
        });
    };
    EXPECT_EQ(countVariants(), 0);
    _manager->SetExplosions(step->MainView);
    _manager->ApplyExplosions(ExplosionMask::NoArrows);
    EXPECT_EQ(countVariants(), 1);
    // Applies a second time, now with arrows and without a revert in between. The single revert
    // below must still bring back the standard shape.
    _manager->ApplyExplosions();
    Draw(step, "variant");
    _manager->RevertExplosions();
    EXPECT_EQ(countVariants(), 0);
}

TEST_F(Explosions, AVariantShapeOfAHiddenBrickIsNotDrawn) {
    Load(Sku::WORKSHOP, "Workshop");
    const ZemoraStep* step = _path.FirstStep(HasVariant);
    // The bricks are hidden before the explosion is applied, so the geometry that is swapped in
    // afterwards must take over the hidden state.
    VisibilityManager::SetVisibility(_path.Data->SceneBricksList, SceneBrickVisibility::Hidden);
    _manager->SetExplosions(step->MainView);
    _manager->ApplyExplosions(ExplosionMask::NoArrows);
    for (const SceneBrick* brick : _path.Data->SceneBricksList)
        for (const Renderer* renderer : brick->GetComponentsInChildren<Renderer>())
            EXPECT_EQ(renderer->GetSceneObject()->Layer(), RenderConstants::INVISIBLE_LAYER) << renderer->ObjectName();
}

TEST_F(Explosions, TemporaryOnesGiveWayToWhatWasThereBefore) {
    Load(Sku::CAR);
    const auto steps = Filter(_path.Data->Steps, [](const ZemoraStep* step) { return IsExploded(*step); });
    // The first and the last of these steps must differ, as one stands while the other is shown
    // temporarily.
    ASSERT_GE(steps.size(), 2u);
    // Compares with whatever state it finds, so it is run once on the built model and once on top
    // of an applied explosion. SetTemporaryExplosions takes effect at once, without a call to
    // ApplyExplosions.
    const auto visit = [&] {
        const Poses before(*_path.Data);
        _manager->SetTemporaryExplosions(steps.back()->MainView);
        EXPECT_GT(before.CountMoved(), 0);
        _manager->RevertTemporaryExplosions();
        _manager->RefreshArrows();
        EXPECT_EQ(before.CountMoved(), 0);
    };

    visit();
    Apply(steps.front());
    visit();
    // The arrows of the standing explosion must be back after the visit, and those of the
    // temporary one must be gone.
    EXPECT_TRUE(_manager->GetLines(steps.front()->MainView->Explosions()[0]).at(0)->IsActiveAndEnabled());
    EXPECT_FALSE(_manager->GetLines(steps.back()->MainView->Explosions()[0]).at(0)->IsActiveAndEnabled());
}

TEST_F(Explosions, ArrowsAreSeenOnlyWhenAskedForNotWhereverTheirExplosionIsApplied) {
    Load(Sku::CAR);
    const ZemoraStep* step = _path.FirstStep(IsExploded);
    BaseConfigureRenderer* arrow = _manager->GetLines(step->MainView->Explosions()[0]).at(0);
    // As a view is exploded to be measured or photographed.
    _manager->SetArrowsVisibility(false);
    _manager->SetExplosions(step->MainView);
    _manager->ApplyExplosions();
    EXPECT_FALSE(arrow->IsActiveAndEnabled());
    // The switch acts on an explosion that is already applied, without applying it again.
    // Reverting then hides the arrow although the switch is still on, so an arrow needs both.
    _manager->SetArrowsVisibility(true);
    EXPECT_TRUE(arrow->IsActiveAndEnabled());
    _manager->RevertExplosions();
    EXPECT_FALSE(arrow->IsActiveAndEnabled());
}

TEST_F(Explosions, BricksAnimatedBetweenViewsEndAsTheOtherCameraSeesThem) {
    Load(Sku::CAR);
    const ViewInfo* view = _path.FirstStep(IsExploded)->MainView;
    const StepCameraData& target = *view->CameraData;
    // These poses are relative to the target camera, and they are computed before the animation
    // starts to move the parts.
    const auto expected = TransitionUtils::GetAnimationPositionsFromView(view, view->ActiveBricks, target.position,
                                                                         target.rotation, _manager);
    Transform* camera = SceneObject::Create()->GetTransform();
    // This camera stands away from the target on purpose of the comparison: the parts must end up
    // relative to it, not at the target's world positions.
    camera->SetPositionAndRotation({3, 40, -7}, Quaternion::Euler(60, 130, 0));

    int completions = 0;
    TransitionUtils::AnimateBricksBetweenViews(view, view->ActiveBricks, target.position, target.rotation, camera,
                                               _manager, {}, [&] { ++completions; });
    // The animation must end between 1.1 and 1.3 seconds after its start and report completion
    // once.
    RunFor(Seconds(1.1));
    EXPECT_EQ(completions, 0);
    RunFor(Seconds(0.2));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(SceneObject::Find("CameraAnchor"), nullptr);
    for (const auto& [part, position, rotation] : expected) {
        // Each part must hang under its brick again. Left under a helper object, it would be lost
        // or moved along with that object.
        EXPECT_TRUE(part->GetTransform()->Parent()->GetComponent<SceneBrick>());
        EXPECT_LT(Vector3::Distance(part->GetTransform()->Position(), camera->TransformPoint(position)), 0.001f);
        EXPECT_LT(Quaternion::Angle(part->GetTransform()->Rotation(), camera->Rotation() * rotation), 0.2f);
    }
}

TEST_F(Explosions, FunctionArrowsOfEveryKindAreDrawnInTheirColour) {
    Load(Sku::WORKSHOP, "Machine");
    const ZemoraStep* step =
        _path.FirstStep([](const ZemoraStep& other) { return other.CoreBiStep->HasTryOutFunction; });
    const FunctionArrows all = *step->MainView->FunctionArrows();
    // Reads the first straight arrow unchecked, so the chosen step must have one. Its colour
    // stands for the other kinds too.
    const int color = all.Straight[0].ColorId();
    const int without = CountArrowPixels(Draw(step, "function-none"), color);

    IFunctionArrowsManager& arrows = *_path.Context->FunctionArrowsManager;
    // Each kind is created alone, so the object found by name and the added pixels can be put down
    // to that kind.
    for (const auto& [name, one] : {std::pair("StraightFunctionArrow", FunctionArrows{.Straight = all.Straight}),
                                    std::pair("ArcFunctionArrow", FunctionArrows{.Arc = all.Arc}),
                                    std::pair("BarrelFunctionArrow", FunctionArrows{.Barrel = all.Barrel})}) {
        arrows.CreateFunctionArrows(one);
        EXPECT_EQ(SceneObject::Find(name)->GetComponent<MeshFilter>()->SharedMesh->VertexCount(),
                  one.Straight.empty() ? 258 : 4);
        EXPECT_GT(CountArrowPixels(Draw(step, name), color), without + 50) << name;
        arrows.DestroyFunctionArrows();
        EXPECT_EQ(SceneObject::Find(name), nullptr);
    }
    arrows.CreateFunctionArrows(all);
    Draw(step, "function-all");
}

TEST_F(Explosions, AnAlignmentStepIsSeenFlatAndWhole) {
    Load(Sku::WORKSHOP, "Machine");
    const ZemoraStep* step = _path.FirstStep(&BiStep::HasAlignmentValidation);
    const StepCameraData& data = *step->MainView->CameraData;
    EXPECT_TRUE(data.orthographic);
    // An orthographic projection scales height by one over half the visible height, so a size of 5
    // would give 0.2 here.
    EXPECT_NEAR(data.projectionMatrix(1, 1), 1 / data.orthographicSize, 0.001f);

    const Bitmap picture = Draw(step, "alignment");
    // A point near the left edge stands for the background, and the centre of the picture must
    // clearly differ from it.
    const Color32 background = PixelAtFraction(picture, 0.01f, 0.5f);
    EXPECT_FALSE(AreClose(PixelAtFraction(picture, 0.5f, 0.5f), background, 20));
}

} // namespace

} // namespace QudaPlatform
