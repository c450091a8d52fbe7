/*
 * Turns a change between two timeline steps into a sequence of transitions, which it assembles but
 * does not play. BuildSequence first stores the two steps and the helper that compares them in
 * members; the Add methods, the rules and the end handlers all read these, so the order of calls
 * matters and the members describe the change that was built last. A story media step takes a
 * short branch of its own, while a building step passes through bags, parts panel, main move and
 * extras. The Create methods are virtual, so a derived mode swaps one transition without touching
 * the order. Work outside the transitions themselves hangs on the events raised at the sequence's
 * two ends.
 */
#include "directing/TransitionSequenceBasedSelector.h"

#include "directing/BrickLists.h"
#include "directing/contracts/IAlignmentElementsControl.h"
#include "directing/contracts/IAlignmentValidationControl.h"
#include "directing/contracts/IAugmentationsControl.h"
#include "directing/contracts/IBagVisualizerControl.h"
#include "directing/contracts/IElementOverviewControl.h"
#include "directing/contracts/IImagePlayerControl.h"
#include "directing/contracts/IMultiBuildPreviewControl.h"
#include "directing/contracts/IRightVsWrongControl.h"
#include "directing/contracts/IVideoPlayerControl.h"
#include "directing/transitions/BagOpeningTransitionSequence.h"
#include "directing/transitions/CameraTransitions.h"
#include "directing/transitions/ElementOverviewTransitionSequence.h"
#include "directing/transitions/LightTransitions.h"
#include "directing/transitions/MediaTransitions.h"
#include "directing/transitions/RightVsWrongTransitionSequence.h"
#include "directing/transitions/TokkelAnimationTransitionSequence.h"
#include "engine/core/Log.h"
#include "engine/text/Numbers.h"
#include "framework/agents/DependencyContainer.h"
#include "services/tracking/TrackingService.h"
#include "timeline-data/side-data/StoryItemData.h"
#include "timeline/TimelineContext.h"
#include "timeline/arrows/FunctionArrowsManager.h"
#include "timeline/data/TimelineData.h"
#include "timeline/data/ViewInfo.h"
#include "timeline/explosions/IExplosionsManager.h"
#include "timeline/playback/InstructionsTimeline.h"
#include "timeline/services/BagService.h"
#include "visualizer/navigation/IStepNavigationControl.h"
#include "visualizer/step-view/IStepVisualizerControl.h"

namespace QudaPlatform {
namespace {

using Selector = TransitionSequenceBasedSelector;

// A null container and a missing entry end alike: a warning and a null result, not an exception.
// Code that can do without an agent therefore tests its member before use, as HideElementOverview
// and AddProximityLights do.
template <class T>
T* Resolve(const DependencyContainer* dependencies) {
    T* dependency = dependencies ? dependencies->TryGet<T>() : nullptr;
    if (!dependency) Log::Warning("Failed to get " + TypeOf<T>().Name() + " dependency");
    return dependency;
}

/// The step's story item if it is a `T`, else null.
template <class T>
const T* StoryItemOf(const TimelineStep* step) {
    const MediaStep* media = step ? step->As<MediaStep>() : nullptr;
    return media && media->StoryItem ? media->StoryItem->As<T>() : nullptr;
}

/// The last of the first `count` steps that passes the test, or null.
TimelineStep* LastOf(const TimelineSteps& steps, int count, const std::function<bool(const TimelineStep&)>& test) {
    // Walks down from `count - 1`, so a count of 3 tests indexes 2, 1 and 0. A count of zero or
    // less tests nothing and gives null, which lets a caller pass the index of a step that was not
    // found.
    for (int index = count - 1; index >= 0; --index)
        if (test(*steps[index])) return steps[index];
    return nullptr;
}

} // namespace

Selector::TransitionSequenceBasedSelector(IInstructionsTimeline* instructionsTimeline, TimelineContext* timelineContext,
                                          const DependencyContainer* dependencies, Action<bool> toggleUI,
                                          Action<bool> toggleInput, Action<HighRefreshRateType> requestHighRefreshRate)
    : _timelineContext(timelineContext),
      _instructionsTimeline(instructionsTimeline),
      _stepNavigation(Resolve<IStepNavigationControl>(dependencies)),
      _stepVisualizer(Resolve<IStepVisualizerControl>(dependencies)),
      _bagVisualizer(Resolve<IBagVisualizerControl>(dependencies)),
      _elementOverviewControl(Resolve<IElementOverviewControl>(dependencies)),
      _multiBuildPreviewControl(Resolve<IMultiBuildPreviewControl>(dependencies)),
      _bagService(Resolve<IBagService>(dependencies)),
      _rightVsWrongControl(Resolve<IRightVsWrongControl>(dependencies)),
      _alignmentElementsControl(Resolve<IAlignmentElementsControl>(dependencies)),
      _alignmentValidation(Resolve<IAlignmentValidationControl>(dependencies)),
      _imageService(Resolve<IImageService>(dependencies)),
      _videoPlayer(Resolve<IVideoPlayerControl>(dependencies)),
      _augmentationControl(Resolve<IAugmentationsControl>(dependencies)),
      _imagePlayer(Resolve<IImagePlayerControl>(dependencies)),
      _tokkelinResourceProvider(Resolve<ITokkelinResourceProvider>(dependencies)),
      _trackingService(Resolve<ITrackingService>(dependencies)),
      _lumoProximityBrickManagerControl(Resolve<ILumoProximityBrickManagerControl>(dependencies)),
      _toggleUIDelegate(std::move(toggleUI)),
      _toggleInputDelegate(std::move(toggleInput)),
      _requestHighRefreshRate(std::move(requestHighRefreshRate)) {}

// The source may be null, but the target may not. The call replaces the stored steps and helper,
// which the end handlers of earlier sequences read too. It can also re-enter itself through
// CollectSpecialBagStepTransitions.
Ref<ITransitionSequence> Selector::BuildSequence(TimelineStep* fromStep, TimelineStep* toStep, bool instant) {
    _fromStep = fromStep;
    _toStep = &Require(toStep);
    // An end that is story media goes in as null. Until the media branch below has returned, use
    // nothing of the helper that needs both steps; AddFigureAnimation reads just its direction.
    _transitionHelper.emplace(_fromStep.As<BiStep>(), ToBiStep(), Context::IsForwardChange(fromStep, toStep));

    const Ref<Context> context = CreateTransitionContext();
    context->IsInstant = instant;
    const auto sequence = Make<TransitionSequence>(context);
    sequence->OnTransitionStart += Bind(this, &Selector::ClearStepEffects);

    // Comes before the media branch, so that a figure finished by the source step is also animated
    // when the next step is a video, an image or a bag.
    AddFigureAnimation(*sequence, instant);
    // Story media must leave here: the calls below use ToBiStep() without testing it for null.
    if (toStep->As<NonBiStep>()) {
        AddMediaTransitions(*sequence, instant);
        return sequence;
    }

    // The order of these calls is not quite the order of play. The first three append, but
    // AddMultiBuild and AddGlowInTheDark insert near the front, at positions that count on what
    // has been added before them.
    AddBagOpenings(*sequence, instant);
    AddElementOverview(*sequence, instant);
    AddMainMove(*sequence);
    AddMultiBuild(*sequence);
    AddProximityLights(*sequence, instant);
    AddGlowInTheDark(*sequence);
    AddEndCallbacks(*sequence);
    // The flag is raised after the transitions were chosen with the caller's `instant`, so a bag
    // opening can still be among them. The context is shared, so the others are completed as soon
    // as they start, while a bag opening still waits for the builder.
    if (ToBiStep()->SkipAllTransition()) context->IsInstant = true;
    return sequence;
}

// Works on the target left by the last BuildSequence, which must have been a building step. It
// leaves the helper as it was and adds no handlers, so outline, shadows and function arrows are
// not applied again at the end.
Ref<ITransitionSequence> Selector::SelectChangeViewTransition(ViewInfo* selectedViewInfo) {
    _fromStep = _instructionsTimeline->GetCurrentStep();
    // The view must be switched before the context is created, since the rotation result is worked
    // out from the target's current view.
    Require(ToBiStep()).CurrentView = selectedViewInfo;
    _stepVisualizer->SetGesturesReferenceCameraData(selectedViewInfo ? selectedViewInfo->CameraData : nullptr);

    const auto* current = _fromStep.As<BiStep>();
    const bool instant = current && current->HasCustomization();
    const Ref<Context> context = CreateTransitionContext();
    context->IsInstant = instant;
    context->PreserveOutline = true;

    const auto sequence = Make<TransitionSequence>(context);
    sequence->Add(CreateMoveCameraSimpleTransitions(context));
    sequence->Add(CreateElementOverviewSequence(context, instant));
    return sequence;
}

// The parts of a sequence, in the order in which they are decided.

void Selector::AddFigureAnimation(TransitionSequence& sequence, bool instant) {
    auto* from = _fromStep.As<ZemoraStep>();
    if (instant || !_transitionHelper->IsForward || !from || !_tokkelinResourceProvider) return;
    SceneBrickList bricks;
    // The test also fills `bricks`, so it has to come before they are moved into the arguments.
    if (!_tokkelinResourceProvider->IsTokkelCompleted(from, bricks)) return;

    // Only the first animation entry is used. A step whose figure counts as completed must have
    // misc data with at least one entry.
    const TokkelinAnimationArgs args{.ResourceProvider = _tokkelinResourceProvider,
                                     .Bricks = std::move(bricks),
                                     .TokkelinAnimationData =
                                         Require(Require(from->MiscData()).tokkelAnimationData).at(0),
                                     .Camera = _stepVisualizer->GetStepCamera()};
    sequence.Add(Make<TokkelAnimationTransitionSequence>(args, sequence.Context, _trackingService));
}

void Selector::AddMediaTransitions(TransitionSequence& sequence, bool instant) {
    // For a story item of another kind, or none, this yields null, which Add ignores. It must
    // precede the next call, which may build another change and leave `_toStep` at the step after
    // this one.
    sequence.Add(SelectNonBiStepTransition(_fromStep, _toStep, sequence.Context));
    CollectSpecialBagStepTransitions(_toStep, instant, sequence);
    sequence.OnTransitionStart +=
        Bind(this, [this] { _timelineContext->FunctionArrowsManager->DestroyFunctionArrows(); });
    sequence.OnTransitionStart += Bind(this, &Selector::HideElementOverview);
}

Selector::Transition Selector::SelectNonBiStepTransition(TimelineStep*, TimelineStep* to, Context* context) {
    if (StoryItemOf<VideoMediaData>(to)) return Make<VideoTransition>(context, _videoPlayer, _augmentationControl);
    if (StoryItemOf<ImageMediaData>(to)) return Make<ImageTransition>(context, _imagePlayer, _augmentationControl);

    const auto* bag = StoryItemOf<BagOpeningData>(to);
    if (!bag) return nullptr;
    // The number is text in the story data: "12" gives 12 and must also be a key of the model's
    // bag map. Text that does not parse and a number that is not in the map both end in the
    // warning and no transition.
    const std::optional<int> number = Numbers::TryParse<int>(bag->BagNumber);
    if (number && _timelineContext->TimelineData->BagBricksInfoMap.contains(*number))
        return CreateBagOpeningTransition(*number, context);
    Log::Warning("The story opens a bag that the model does not have: \"" + bag->BagNumber + "\"");
    return nullptr;
}

/// A bag of the story is not left standing: its sequence goes on to prepare the step after it.
void Selector::CollectSpecialBagStepTransitions(TimelineStep* toStep, bool instant, TransitionSequence& sequence) {
    if (!StoryItemOf<BagOpeningData>(toStep)) return;
    const TimelineSteps& steps = _instructionsTimeline->Timeline();
    const int index = IndexOf(steps, toStep);
    if (index < 0 || index + 1 == Count(steps)) return;

    // With steps [A, bag, B], going from A to the bag also builds the change from the bag to B.
    // Only the transitions are taken over, and they keep the context they were made with, whose
    // target is B; the handlers bound to that inner sequence are left behind. B's own bag openings
    // are dropped, so the story's bag is the one that opens. A bag that ends the timeline has
    // nothing to prepare.
    const Ref<ITransitionSequence> following = BuildSequence(toStep, steps[index + 1], instant);
    for (const Transition& transition : following->GetTransitions())
        if (!transition.As<BagOpeningTransitionSequence>()) sequence.Add(transition);
}

void Selector::AddBagOpenings(TransitionSequence& sequence, bool instant) {
    // An instant change must get no bag opening here, because a sequence does not complete those
    // by itself even when instant: it would stop and wait for the builder.
    if (instant || _timelineContext->TimelineData->DisableBags()) return;
    for (const int bagIndex : _bagService->GetBagIndexToShow(ToBiStep()))
        sequence.Add(CreateBagOpeningTransition(bagIndex, sequence.Context));
}

void Selector::AddElementOverview(TransitionSequence& sequence, bool instant) {
    const bool isWanted =
        _elementOverviewControl && _elementOverviewControl->PreferredState() != ElementOverviewState::Hidden;
    // Exactly one of the two happens: the panel gets its transition, or it is hidden as the
    // sequence starts. Without the control the second is chosen, and the handler then does
    // nothing.
    if (isWanted && !ToBiStep()->DontShowEop() && ToBiStep()->HasEopContent())
        sequence.Add(CreateElementOverviewSequence(sequence.Context, instant));
    else
        sequence.OnTransitionStart += Bind(this, &Selector::HideElementOverview);
}

// Adds exactly one transition, and the first rule that matches wins. A step with
// right-versus-wrong content gets that even as the first step or when shown again, whereas
// alignment validation needs a different building step to come from.
void Selector::AddMainMove(TransitionSequence& sequence) {
    Context* context = sequence.Context;
    const InstructionsTransitionHelper& change = *_transitionHelper;
    const BiStep* from = change.FromBiStep;
    const BiStep& to = *change.ToBiStep;

    if (to.HasRightVsWrong()) return sequence.Add(CreateRightVsWrongTransition(context));
    if (!from || change.IsSameStep()) return sequence.Add(CreateMoveCameraSimpleTransitions(context));
    if (to.HasAlignmentValidation()) return sequence.Add(CreateAlignmentValidationTransition(context));

    const bool leavesComparison = from->HasRightVsWrong() || from->HasAlignmentValidation();
    // Applies in both directions and over any distance. A step that leaves a comparison skips it
    // and takes the plain camera move, even into another sub-build.
    if (!leavesComparison && !change.IsSameSubBuild()) return sequence.Add(CreateExitSubBuildTransition(context));

    sequence.Add(CreateMoveCameraSimpleTransitions(context));
    const int distance = to.IndexInCurrentTimeline() - from->IndexInCurrentTimeline();
    // Only a move to the next index, or to an equal one, is animated: from 4 to 5 the distance is
    // 1 and it plays, while 4 to 7 (3) and 5 to 4 (-1) are instant. The flag is on the shared
    // context, so it also covers the transitions added earlier.
    if (leavesComparison || distance < 0 || distance > 1) context->IsInstant = true;
}

void Selector::AddMultiBuild(TransitionSequence& sequence) {
    if (!HasMultiBuildTransition(*_transitionHelper)) return;
    // Each test counts as 0 or 1. With a figure animation and one bag opening in front the
    // position is 2, so the multi-build follows both and precedes the parts panel and the camera
    // move, which starts from the state that it leaves. Glow must not be inserted yet, or this
    // index would be one too low.
    const int position =
        sequence.Holds<TokkelAnimationTransitionSequence>() + sequence.Holds<BagOpeningTransitionSequence>();
    sequence.Insert(position, CreateMultiBuildTransition(sequence.Context));
}

void Selector::AddProximityLights(TransitionSequence& sequence, bool instant) {
    ILumoProximityBrickManagerControl* lights = _lumoProximityBrickManagerControl;
    if (!_transitionHelper->IsForward || instant || !HasNoSpecialTransition(*_transitionHelper) || !lights) return;

    // No value and an empty list are treated alike, both here and for the behaviours: without
    // bricks or without behaviours there is nothing to add. What is added goes to the end, after
    // the main move.
    const std::optional<SceneBrickList> lightBricks = lights->GetLumoLightBricks(_toStep);
    if (!lightBricks || lightBricks->empty()) return;
    const std::optional<LumoBehaviourMap> behaviours = lights->GetLumoProximityBrickTransitions(_toStep, false);
    if (!behaviours || behaviours->empty()) return;
    sequence.Add(Make<LumoBrickProximityTransitionSequence>(*behaviours, *lightBricks, sequence.Context, lights));
}

void Selector::AddGlowInTheDark(TransitionSequence& sequence) {
    const auto* from = _fromStep.As<ZemoraStep>();
    // Showing the same step again adds no glow. Neither direction nor `instant` is tested, so a
    // backward change can have one, and it goes ahead of everything else.
    if (!from || from == ToBiStep() || from->IsAssemblyStep()) return;
    if (!GlowInTheDarkTransitionSequence::GlowBricksOf(*from).empty())
        sequence.Insert(0, CreateGlowInTheDarkTransition(sequence.Context));
}

void Selector::AddEndCallbacks(TransitionSequence& sequence) {
    // These run when the sequence ends, even if it was cut short, but not once the step screen is
    // gone. The rules that they consult read the stored target at that moment.
    sequence.Completed += Bind(this, &Selector::ApplyOutline);
    sequence.Completed += Bind(this, [this] { _stepVisualizer->EnableShadows(ShowShadows()); });

    // The view is held from here on, so the arrows created at the end are those of the view that
    // was current when the sequence was built.
    const Ref<ViewInfo> view = ToView();
    if (!view || !view->FunctionArrows()) return;
    sequence.Completed += Bind(
        this, [this, view] { _timelineContext->FunctionArrowsManager->CreateFunctionArrows(view->FunctionArrows()); });
}

// What a sequence does at its ends.

void Selector::ClearStepEffects() {
    _stepVisualizer->StopBrickAnimations();
    _timelineContext->ExplosionsManager->SetArrowsVisibility(false);
    _timelineContext->ExplosionsManager->RefreshArrows();
}

void Selector::HideElementOverview() {
    if (_elementOverviewControl) _elementOverviewControl->Hide();
}

void Selector::ApplyOutline(Context* context) {
    if (!ShowOutline()) return;
    const BiStep& step = Require(context->ToBiStep());

    // A brick that flies in gets its outline when it lands.
    SceneBrickList animated;
    if (_transitionHelper->IsForward && step.SceneBrickAnimationData)
        animated = Map(*step.SceneBrickAnimationData, &SceneBrickAnimationData::Brick);

    // With parts {a, b, c}, b disabled and c flying in, only a is outlined singly. On a backward
    // change `animated` is empty, so c is included as well.
    SceneBrickList single = BrickLists::Except(step.EopBricks(), step.DisabledBricks, animated);
    SceneBrickList grouped =
        BrickLists::Except(BrickLists::Union(step.BricksInSubBuilds, step.BricksInMultiBuilds), step.DisabledBricks);
    // Such steps have all their bricks outlined as a group. The exchange leaves `single`
    // definitely empty, which a plain move would not promise.
    if (step.DontShowEop() || step.IsMiniBuild() || step.IsAssemblyStep()) Append(grouped, std::exchange(single, {}));

    const StepCameraData* camera = step.CurrentView ? step.CurrentView->CameraData.get() : nullptr;
    _stepVisualizer->ApplyOutline(single, grouped, camera ? camera->inbricksFitting : std::nullopt);
}

// The transitions.

Selector::Transition Selector::CreateAlignmentValidationTransition(Context* context) {
    return Make<AlignmentValidationTransitionSequence>(context);
}

Selector::Transition Selector::CreateMultiBuildTransition(Context* context) {
    return Make<MultiBuildTransitionSequence>(context, _multiBuildPreviewControl);
}

Selector::Transition Selector::CreateGlowInTheDarkTransition(Context* context) {
    return Make<GlowInTheDarkTransitionSequence>(context);
}

Selector::Transition Selector::CreateMoveCameraSimpleTransitions(Context* context) {
    return Make<MoveSimpleCameraTransition>(context);
}

Selector::Transition Selector::CreateRightVsWrongTransition(Context* context) {
    return Make<RightVsWrongTransitionSequence>(context, _rightVsWrongControl);
}

Selector::Transition Selector::CreateBagOpeningTransition(int bagIndex, Context* context) {
    return Make<BagOpeningTransitionSequence>(context, bagIndex, _bagService, _bagVisualizer, _imageService);
}

Selector::Transition Selector::CreateElementOverviewSequence(Context* context, bool instant) {
    return Make<ElementOverviewTransitionSequence>(context, _elementOverviewControl, _alignmentElementsControl,
                                                   instant);
}

Selector::Transition Selector::CreateExitSubBuildTransition(Context* context) {
    // Requires the stored helper, so BuildSequence must have run first.
    return Make<ExitSubBuildTransition>(context, Require(_transitionHelper));
}

Ref<InstructionsTransitionContext> Selector::CreateTransitionContext() {
    // Reads the stored steps and derives the rotation now, so both steps and the target's view
    // must be set beforehand.
    return Make<Context>(_fromStep, _toStep, _timelineContext, _stepNavigation, _stepVisualizer,
                         _elementOverviewControl, _alignmentValidation, _toggleUIDelegate, _toggleInputDelegate,
                         GetIsRotatedResult(), _requestHighRefreshRate);
}

// The rules.

bool Selector::HasMultiBuildTransition(const InstructionsTransitionHelper& change) const {
    if (!change.ToBiStep || !change.IsEnteringMultibuild()) return false;
    const ISubBuildInfo* subBuild = change.ToBiStep->ParentSubBuild;
    // Only the first of the repeated builds, index 0, gets the transition; entering the one with
    // index 1 does not.
    return subBuild && subBuild->MultibuildIndex() == 0;
}

bool Selector::HasNoSpecialTransition(const InstructionsTransitionHelper& change) const {
    // Calls the virtual multi-build rule, so an override of that one changes both AddMultiBuild
    // and the proximity lights.
    return change.ToBiStep && !change.ToBiStep->IsAssemblyStep() && !change.IsSameStep() &&
           !change.HasSmallSubBuildAnimation() && !change.HasSubBuildAnimation() && !change.IsMountingSubBuild() &&
           !HasMultiBuildTransition(change);
}

bool Selector::IsPath() const {
    const TimelineSteps& steps = _instructionsTimeline->Timeline();
    // Judged by the last step of this type, so story media at the end of the timeline do not
    // matter. A timeline without such a step is no path.
    const TimelineStep* last =
        LastOf(steps, Count(steps), [](const TimelineStep& step) { return step.As<ZemoraStep>(); });
    return last && TimelineDataUtils::SubBuildIsPath(last->As<ZemoraStep>()->ParentSubBuild);
}

bool Selector::ShowShadows() const {
    const TimelineSteps& steps = _instructionsTimeline->Timeline();
    // With steps [A, B, video] on a path, shadows are on for B alone.
    return IsPath() &&
           LastOf(steps, Count(steps), [](const TimelineStep& step) { return !step.As<MediaStep>(); }) == ToBiStep();
}

bool Selector::ShowOutline() const {
    if (_instructionsTimeline->IsFinished() && IsPath()) return false;
    return !ToBiStep() || !ToBiStep()->HasRightVsWrong();
}

IsRotatedResult Selector::GetIsRotatedResult() const {
    const BiStep* to = ToBiStep();
    if (!to) return {};

    // After story media, the model is compared with how it was last seen.
    const TimelineSteps& steps = _instructionsTimeline->Timeline();
    const TimelineStep* from = _fromStep;
    // With steps [A, B, video, C] and the video as source, the search starts below index 2 and
    // finds B. If no building step precedes the source, the default result is returned.
    if (!_fromStep.As<BiStep>())
        from = LastOf(steps, IndexOf(steps, from), [](const TimelineStep& step) { return step.As<BiStep>(); });
    if (!from) return {};

    const auto isCurrent = [&](const ViewInfo* view) {
        return view->PersistentId() == to->CurrentView->PersistentId();
    };
    // Views are matched by persistent id, not by address. An extra view of a step with a callout
    // gives the default result, without any comparison of cameras.
    if (to->HasCallout() && std::ranges::any_of(to->ExtraViews, isCurrent)) return {};
    return TransitionUtility::IsRotated(from->As<BiStep>(), to, to->CurrentView, steps);
}

BiStep* Selector::ToBiStep() const { return _toStep.As<BiStep>(); }

ViewInfo* Selector::ToView() const { return ToBiStep() ? ToBiStep()->CurrentView.Get() : nullptr; }

} // namespace QudaPlatform
