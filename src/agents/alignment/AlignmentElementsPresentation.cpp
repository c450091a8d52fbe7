/*
 * Builds one ruler layout per mapped element and shows one of them at a time. Opening clears
 * whatever was open, then starts a routine that takes a snapshot of a temporary copy of each
 * brick, hands the picture to a new layout, activates the first layout and plays its animation.
 * Later changes of element skip the animation. The list of layouts is the shared state: an index
 * is a position in the mapping's order, and hiding stops the routine before it empties the list.
 */
#include "agents/alignment/AlignmentElementsPresentation.h"

#include "agents/aid-parts/AidViews.h"
#include "agents/step-screen/StepKeys.h"
#include "engine/core/ScopeExit.h"
#include "scene/SceneBrick.h"
#include "scene/generator/CompoundEntityTracker.h"
#include "services/theming/FranchiseData.h"
#include "snapshots/controllers/SnapshotController.h"
#include "timeline-data/side-data/ElementsData.h"
#include "ui-kit/button/Click.h"

namespace QudaPlatform {
namespace {

const Ui::ViewTemplate<AlignmentElementsPresentation> TEMPLATE{"Presentations/AlignmentElements"};

/// A stand-alone copy of the brick, which lies along the screen.
SceneBrick& PosedCopy(const AlignmentBrick& element, const SceneBrick& shownBrick) {
    SceneObject* object = SceneObject::Create(element.DesignId);
    auto* copy = object->AddComponent<SceneBrick>();
    copy->Setup(shownBrick.Draft, shownBrick.Brick, true, true, false);
    CompoundEntityTracker::Instance().Register(shownBrick.Draft, object, true, false);
    // Panels keep the pose that Setup leaves them in. Everything else goes to the origin
    // unrotated, except axles, which get a quarter turn about y.
    if (element.Type != BrickType::Panels) {
        const float turn = element.Type == BrickType::Axle ? 90 : 0;
        object->GetTransform()->SetPositionAndRotation(Vector3::Zero, Quaternion::Euler(0, turn, 0));
    }
    return *copy;
}

Ref<RenderTexture> TemporaryTextureFor(SceneBrick& brick) {
    // The bounds have to be computed before they are read, since the texture's height comes from
    // them.
    brick.CalculateBounds();
    const Vector3 extents = brick.GetBrickBounds().Extents;
    const Vector2Int resolution = SnapshotController::GetDefaultResolution();
    // Scales the default height by the brick's depth over its width: a default height of 512 and
    // extents of 4 by 1 give 128. A brick without width would divide by zero, so it gets 0, which
    // is raised to 1 below because a texture needs at least one row.
    const int height = extents.x > 0 ? Math::RoundToInt(resolution.y * extents.z / extents.x) : 0;
    return RenderTexture::GetTemporary({.Size = {resolution.x, std::max(height, 1)}, .HasDepthBuffer = true});
}

} // namespace

// The two children of the "Scale" card lie on top of each other, so just one may be active;
// Activate sets both.
Ui::Node AlignmentElementsPresentation::Template() {
    using namespace Kit;
    using Self = AlignmentElementsPresentation;
    // clang-format off
    return Node().Screen().Children({
        Box("RulerPanel", Colors::White).Stretch().Into(&Self::_rootPanel).Children({
            Box("Background", Colors::White).Stretch().Into(&Self::_widgetBackground),
            SafeArea().Children({
                Node("MainPanel").Stretch({8, 0}).Into(&Self::_mainPanel),
                Card("Scale", Colors::White, BorderRadius::Round).Size(88, 48).At(Align::Top, {0, -8}).Children({
                    Label("OneToOne", "1:1", Typography::HeadingLG).Stretch().Into(&Self::_oneToOneIcon),
                    Picture("NotOneToOne", Sprites::Icon("straighten"), Colors::Icon::Default).Size(36).At(Align::Center)
                        .Into(&Self::_notOneToOneIcon),
                }),
            }),
        }),
    });
    // clang-format on
}

void AlignmentElementsPresentation::SetCustomization(FranchiseData* franchiseData) {
    // Null data clears the sprite, so the background of an earlier franchise does not stay behind.
    _widgetBackground->SetSprite(franchiseData ? franchiseData->LoadBackgroundImage() : nullptr);
}

void AlignmentElementsPresentation::ShowAlignmentElements(const AlignmentMapping& mapping) {
    HideImmediate();
    StartRoutine(Open(mapping));
}

// Takes the mapping by value, because the routine can outlive the caller's object.
Routine AlignmentElementsPresentation::Open(AlignmentMapping mapping) {
    // Kept in a local of the routine, so the hold lasts through the awaited animation and not just
    // through the setup.
    const auto fullRate = HoldHighRefreshRate(HighRefreshRateType::TwoDimensional);
    _rootPanel->GetSceneObject()->SetActive(true);
    for (const auto& [element, brick] : mapping) AddLayout(*element, *brick);
    // Runs after the loop because it switches every layout on or off. With an empty mapping its
    // bounds check throws.
    Activate(0);
    co_await _alignmentElementLayouts.front()->Show();
}

void AlignmentElementsPresentation::AddLayout(AlignmentBrick& element, const SceneBrick& shownBrick) {
    SceneBrick& copy = PosedCopy(element, shownBrick);
    // The copy serves the snapshot alone. The scope exit removes it however this method is left.
    const ScopeExit discard([&copy] { Discard(copy); });
    const float canvasScale = RequireComponent<Canvas>()->ScaleFactor();
    const auto [picture, heightOverWidth] =
        _imageService->GetAlignmentElementSnapshot(&copy, TemporaryTextureFor(copy), 1 / canvasScale);

    auto* layout = AlignmentLayoutElement::Template().Build<AlignmentLayoutElement>(_mainPanel);
    _alignmentElementLayouts.push_back(layout);
    layout->Setup(picture, heightOverWidth, element.TavoLength());
    // Width() counts the margins beside the picture. A layout of 1000 in a panel of 800 is not one
    // to one and is scaled to 0.8 as a whole, so picture and marks still agree with each other.
    layout->IsOneToOne = layout->Width() <= _mainPanel->Width();
    if (!layout->IsOneToOne)
        layout->GetTransform()->SetLocalScale(Vector3::One * (_mainPanel->Width() / layout->Width()));
}

void AlignmentElementsPresentation::Activate(int index) {
    // The checked access throws on a bad index before any layout has been switched.
    const AlignmentLayoutElement* active = _alignmentElementLayouts.at(index);
    for (const AlignmentLayoutElement* layout : _alignmentElementLayouts)
        layout->GetSceneObject()->SetActive(layout == active);
    ElementIndexShown(index);
    // Whatever the layout says: the panel never promises the true size.
    _notOneToOneIcon->SetActive(true);
    _oneToOneIcon->SetActive(false);
}

void AlignmentElementsPresentation::SetActiveElement(int index) {
    Activate(index);
    // Activate has already checked the index. The layout jumps to its final look, whether or not
    // it was animated before.
    _alignmentElementLayouts[index]->ShowInstant();
}

void AlignmentElementsPresentation::OnUpdate() {
    Presentation::OnUpdate();
    if (!IsShowing()) return;
    // The ruler stands over the step screen, which asks for the same keys: only the ruler's buttons can be reached.
    if (StepKeys::AnyDown(StepKeys::ON)) {
        Keys::AskForButton(StepKeys::ON, _rootPanel->FindDescendant("NextButton"));
        Keys::AskForButton(StepKeys::ON, _rootPanel->FindDescendant("CompletionButton"));
    }
    if (StepKeys::AnyDown(StepKeys::BACK)) Keys::AskForButton(StepKeys::BACK, _rootPanel->FindDescendant("BackButton"));
    // This only reports the wish to close; the panel stays open until somebody calls
    // HideImmediate.
    TakeBackKey(_rootPanel, Bind(this, [this] { CloseRequested(); }));
}

void AlignmentElementsPresentation::HideImmediate() {
    // Stopping comes first, or a running Open would go on animating layouts that are discarded
    // below.
    StopAllRoutines();
    _rootPanel->GetSceneObject()->SetActive(false);
    // The exchange empties the member before the layouts go, so a second call finds nothing to
    // discard. Each layout releases its own picture when it is destroyed.
    for (const AlignmentLayoutElement* layout : std::exchange(_alignmentElementLayouts, {})) Discard(*layout);
}

} // namespace QudaPlatform
