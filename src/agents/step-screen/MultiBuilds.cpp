/*
 * Shows how far the builder has come with a part that is built several times over, and offers to
 * skip the remaining copies. The start of a transition updates or hides the preview through
 * HandleMultiBuildCleanUp, and its completion calls ShowMultiBuildProgress. For skipping,
 * ShowMultiBuildPopUp sends a popup request through Route, and the confirm button runs the action
 * it was given. SkipMultibuildProgression then moves the timeline past the last copy.
 */
#include "agents/step-screen/BaseTimelineViewControl.h"

#include "agents/multi-build/MultiBuildPreviewPopUpPreview.h"
#include "agents/popups/IPopupManagerControl.h"
#include "agents/popups/Popup.h"
#include "directing/contracts/IMultiBuildPreviewControl.h"
#include "framework/helpers/TransformHelpers.h"
#include "services/tracking/TrackingEvents.h"
#include "services/tracking/TrackingService.h"
#include "timeline/data/BiStep.h"
#include "timeline/data/SubBuildInfo.h"
#include "timeline/playback/InstructionsTimeline.h"
#include "ui-kit/button/ConfigurableButton.h"
#include "ui-kit/display/DisplayUtility.h"

namespace QudaPlatform {
namespace {

constexpr Vector2 TABLET_CONTENT_SIZE{977, 466};
constexpr Vector2 BUTTON_SIZE{162, 56};

/// The two answers are icons, for children who do not read yet.
void DressButtons(const Popup& popup) {
    const auto showOnlyIcon = [](ConfigurableButton& button, Types::Icon icon, Types::ColorStyle style) {
        // Starts from a copy of the button's present options, so whatever is not set below stays
        // as the popup made it.
        ButtonOptions options = *button.GetOptions();
        options.text.clear();
        options.icon = icon;
        options.style = style;
        options.hasPadding = false;
        options.fitMinWidth = false;
        return options;
    };
    if (ConfigurableButton* confirm = popup.PrimaryButton)
        confirm->SetOptions(showOnlyIcon(*confirm, Types::Icon::Checkmark, Types::ColorStyle::Primary));
    if (ConfigurableButton* back = popup.SecondaryButton) {
        ButtonOptions options = showOnlyIcon(*back, Types::Icon::ArrowLeft, Types::ColorStyle::TonalOnDark);
        options.appearance = Types::Appearance::Filled;
        options.iconOnLeft = true;
        options.useOverwriteIconColor = true;
        options.overwriteIconColor = Color::Black;
        back->SetOptions(options);
    }
}

/// A new button sizes itself in its first frame, so this has to come after that.
Task<> ResizeButtons(Handle<Popup> popup) {
    co_await NextFrame();
    // The popup may have been closed during that frame, which is why a handle is passed in and
    // tested only after the wait.
    if (!popup) co_return;
    for (const ConfigurableButton* button : {popup->PrimaryButton.Get(), popup->SecondaryButton.Get()})
        if (button) button->GetRectTransform()->SetSizeDelta(BUTTON_SIZE);
    // The layout was already rebuilt in SetUpSkipPopup, but with the old button sizes.
    popup->ForceRebuildLayout();
}

void SetUpSkipPopup(Popup& popup) {
    DressButtons(popup);
    const Transform* content = FindChildIfItContains(popup.GetTransform(), "LayoutContent");
    auto* area = content ? content->GetComponent<LayoutElement>() : nullptr;
    // On other devices, or when the layout element is not found, the content keeps its own size.
    if (area && DisplayUtility::IsTablet()) {
        area->SetPreferredWidth(TABLET_CONTENT_SIZE.x);
        area->SetPreferredHeight(TABLET_CONTENT_SIZE.y);
    }
    popup.ForceRebuildLayout();
    ResizeButtons(&popup).Forget();
}

// Copies of one build share a ZemoraId and differ in their index, which counts from 0: with a
// multiplier of 3 the last copy has index 2. The step must also be the last one of that copy.
bool EndsLastCopy(const TimelineStep& step, const ISubBuildInfo& multiBuild) {
    const ISubBuildInfo* copy = step.As<ZemoraStep>() ? step.FindParentMultiBuild() : nullptr;
    return copy && copy->ZemoraId() == multiBuild.ZemoraId() && copy->MultibuildIndex() == copy->Multiplier() - 1 &&
           copy->LastBiStep() == &step;
}

} // namespace

void BaseTimelineViewControl::HandleMultiBuildCleanUpWithContext(const InstructionsTransitionContext& context) {
    HandleMultiBuildCleanUp(context.ToBiStep(), true);
}

// The step must not be null. OnTransitionInitialize sees to that by returning early for steps of
// other kinds.
void BaseTimelineViewControl::HandleMultiBuildCleanUp(BiStep* toBiStep, bool isInstant) {
    if (!_multiBuildPreviewControl) return;
    // Of four copies, the first has index 0 and hides the grid, since none is finished yet.
    // Indices 1 to 3 show the progress. A step outside a multi-build hides the whole preview at
    // once.
    const auto data = toBiStep->GetMultiBuildData();
    if (!data)
        _multiBuildPreviewControl->HideImmediate();
    else if (data->MultiBuildIndex != 0)
        ShowMultiBuildProgress(*toBiStep, isInstant);
    else
        _multiBuildPreviewControl->HideGrid(0);
}

// Unlike the clean-up, this does not treat index 0 differently, so the preview also shows once the
// transition into a first copy has completed.
void BaseTimelineViewControl::ShowMultiBuildProgress(const BiStep& step, bool isInstant) {
    const auto data = step.GetMultiBuildData();
    if (!data || !_multiBuildPreviewControl) return;
    _multiBuildPreviewControl->ShowMultiBuild(data->MultiBuildParent, data->MultiBuildIndex, data->Multiplier,
                                              step.Id(), {}, isInstant);
}

void BaseTimelineViewControl::ShowMultiBuildPopUp(Action<> onPrimaryButtonClicked) {
    const auto* step = dynamic_cast<ZemoraStep*>(CurrentStep());
    const auto data = step ? step->GetMultiBuildData() : std::nullopt;
    const ObjectTemplate* preview = ObjectTemplate::Find(MultiBuildPreviewPopUpPreview::RESOURCE_PATH);
    // Outside a multi-build, or without the template, no popup opens and the action is not called.
    if (!data || !preview) return;

    const auto track = [this](const char* label) {
        if (Abstraction->TrackingService) Abstraction->TrackingService->TrackEvent(ButtonClick{.Label = label});
    };
    PopupArguments request{.PopupName = "MultiBuildPreviewPopup", .ContentImagePrefab = *preview};
    // The action and the tracking helper are captured by value, because the button is pressed long
    // after this method has returned.
    request.OnPrimaryButtonClicked = Bind(this, [track, onPrimaryButtonClicked] {
        track("MultiBuildPreviewModalConfirm");
        onPrimaryButtonClicked();
    });
    request.OnSecondaryButtonClicked = Bind(this, [track] { track("MultiBuildPreviewModalBack"); });
    // The data is a copy taken when the popup was requested. The buttons are dressed even if the
    // preview content is absent.
    request.OnPopUpSpawned = Bind(this, [this, data](Popup* popup, SceneObject* content) {
        if (auto* copies = content ? content->GetComponent<MultiBuildPreviewPopUpPreview>() : nullptr) {
            copies->SetImageService(_imageService);
            copies->SetMultiBuildData(*data);
        }
        SetUpSkipPopup(*popup);
    });
    Route(PopupEventArgument(std::move(request)));
}

void BaseTimelineViewControl::SkipMultibuildProgression() {
    // Looked up afresh, as the step may have changed while the popup was open.
    const auto* step = dynamic_cast<ZemoraStep*>(CurrentStep());
    const ISubBuildInfo* multiBuild = step ? step->FindParentMultiBuild() : nullptr;
    if (!multiBuild) return;

    const TimelineSteps& steps = _timeline->Timeline();
    for (int index = _timeline->Cursor(); index < Count(steps); ++index) {
        if (!EndsLastCopy(*steps[index], *multiBuild)) continue;
        // If the copies end at indices 5, 8 and 11, a skip from 4 passes over 5 and 8 and goes to
        // 12. If 11 is the last step of the timeline, it goes to 11. When no end is found, nothing
        // changes.
        _timelinePlayer->OnStepRequest(std::min(index + 1, Count(steps) - 1));
        return HandleSelectTransition(false);
    }
}

} // namespace QudaPlatform
