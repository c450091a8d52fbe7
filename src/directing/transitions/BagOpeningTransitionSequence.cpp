/*
 * Plays the opening of one bag as a transition between two steps. It clears the step's bricks and
 * controls, cuts the camera to the target view, takes pictures of the elements that come in no
 * bag, and hands those to the bag view. The sequence then rests on the bag view's callback before
 * the navigation comes back. Cleanup restores the bricks and camera of the step being left, so the
 * transition that follows starts from that scene.
 */
#include "directing/transitions/BagOpeningTransitionSequence.h"

#include "directing/contracts/IBagVisualizerControl.h"
#include "engine/core/ScopeExit.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Format.h"
#include "rendering/VisibilityManager.h"
#include "scene/SceneBrickFactory.h"
#include "scene/ScenePart.h"
#include "snapshots/IImageService.h"
#include "timeline-data/queries/BrickExtensions.h"
#include "timeline-data/side-data/StoryItemData.h"
#include "timeline/data/TimelineData.h"
#include "timeline/data/ViewInfo.h"
#include "timeline/explosions/IExplosionsManager.h"
#include "timeline/services/BagService.h"
#include "visualizer/navigation/IStepNavigationControl.h"
#include "visualizer/step-view/IStepVisualizerControl.h"

namespace QudaPlatform {
namespace {

bool IsBagStoryStep(const Ref<TimelineStep>& step) {
    const auto* media = step.As<MediaStep>();
    return media && media->StoryItem && media->StoryItem->As<BagOpeningData>();
}

} // namespace

Task<> BagOpeningTransitionSequence::PlaySequence() {
    ClearScreen();
    std::vector<LooseElementViewInfo> looseElements;
    // A target without a view gives no camera to cut to, and the bag is then shown without loose
    // elements.
    if (_context->ToView()) {
        CutToTargetInPerspective();
        looseElements = PictureLooseElements();
    }
    Explosions().SetArrowsVisibility(false);

    co_await WaitFor([&](Action<> opened) {
        _bagVisualizer->Show(_bagToOpen, true, _bagService->GetBricksForBag(_bagToOpen), std::move(looseElements),
                             opened);
    });

    Navigation().SetSliderVisibility(true);
    // This only enables. At index 0 ClearScreen has disabled the button, so it becomes visible
    // below but stays disabled.
    if (_context->ToBiStep() && _context->ToStep->IndexInCurrentTimeline() > 0)
        Navigation().SetPreviousButtonEnabled(true);
    Navigation().SetPreviousButtonVisibility(true);
}

void BagOpeningTransitionSequence::ClearScreen() {
    // Between two ordinary steps the way back is closed while the bag is up. It stays open when
    // either step is itself a bag story step, except at index 0.
    const bool canGoBack = _context->ToStep->IndexInCurrentTimeline() != 0 &&
                           (IsBagStoryStep(_context->FromStep) || IsBagStoryStep(_context->ToStep));
    _context->RequestShowUI(false);
    HideElementOverview();
    Navigation().ShowImmediate();
    Navigation().SetSliderVisibility(false);
    Navigation().SetPreviousButtonEnabled(canGoBack);
    Navigation().SetPreviousButtonVisibility(canGoBack);
    Visualizer().HideBricks(0);
}

void BagOpeningTransitionSequence::CutToTargetInPerspective() {
    StepCameraData& camera = Require(_context->ToView()->CameraData);
    // The flag is switched off in the step's own camera data, not in a copy. Without the restore
    // on leaving, an orthographic step would stay in perspective.
    const ScopeExit restore([&camera, was = std::exchange(camera.orthographic, false)] { camera.orthographic = was; });
    Visualizer().MoveCamera(Change().GetToStepActiveCameraData(), 0);
}

std::vector<LooseElementViewInfo> BagOpeningTransitionSequence::PictureLooseElements() const {
    // Children who cannot read numbers yet see each element as often as it comes.
    const bool repeatsPictures = _context->TimelineData->IsFourPlus();
    std::vector<LooseElementViewInfo> elements;
    for (const auto& [tag, kind] : SceneBrick::CountUniqueBricks(_bagService->GetLooseBricks(_context->ToBiStep()))) {
        const auto& [info, count] = kind;
        if (IsStickerBrick(*info.Brick)) continue;
        SceneBrick* brick =
            SceneBrickFactory::CreateBrick(info.Draft, info.Brick, nullptr, std::to_string(info.Brick->Design.Id));
        if (!brick) continue;
        // The brick exists only for its picture. The guard destroys it at the end of each pass,
        // after the snapshot is taken.
        const ScopeExit discard([brick] { brick->GetSceneObject()->DestroyImmediate(); });
        for (ScenePart* part : brick->Parts) part->ToggleDefaultOrStandardGeometry(true);

        const Ref<RenderTexture> picture = _imageService->GetBrickSnapshot(brick);
        picture->Name = Format("LooseElement_BagIndex_{0}_Brick_{1}", _bagToOpen, brick->GetSceneObject()->Name);
        // An element that comes 3 times gives an empty text and an amount of 3 when pictures
        // repeat, and otherwise one picture with the text "3x".
        elements.push_back({picture, repeatsPictures ? "" : Format("{0}x", count), repeatsPictures ? count : 1});
    }
    return elements;
}

void BagOpeningTransitionSequence::Proceed() {
    // Without a bag on screen there is nothing to tap, so the sequence itself is ended.
    if (_bagVisualizer->IsShowingBag())
        _bagVisualizer->SignalContinueInput();
    else
        Kill();
}

void BagOpeningTransitionSequence::Cleanup() {
    // Without a source view the scene stays as it is, but the bag is still marked and hidden.
    if (const ViewInfo* from = _context->FromView()) {
        const VisibilityManager::LayerHold hold;
        Visualizer().HideBricks(0);
        Visualizer().ShowBricks(from->ActiveBricks, 0);
        Visualizer().GhostBricks(from->GhostableBricks, 0);
        Visualizer().MoveCamera(from->CameraData, 0);
    }
    _bagService->MarkBagAsOpened(_bagToOpen);
    _bagVisualizer->Hide();
}

} // namespace QudaPlatform
