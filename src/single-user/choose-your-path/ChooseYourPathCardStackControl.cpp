/*
 * Builds the row of cards for a product and decides what a tap on one of them leads to. Construct
 * and every later Refresh discard the old row and create a new one for the current mode, sharing
 * _currentSubModel, _cards and the linear progression flag. Show then reveals the row and starts
 * the timed follow-up of celebrations and unlocks. Events from child cards arrive in Notify, which
 * either passes them up or keeps them when the tap only opens a further choice. The abstraction
 * supplies the decisions that need no view, such as which sub-models to offer and in what order.
 */
#include "single-user/choose-your-path/ChooseYourPathCardStackControl.h"

#include "content/loading/SubBuildLoader.h"
#include "engine/core/ScopeExit.h"
#include "engine/graphics/Camera.h"
#include "engine/storage/Settings.h"
#include "engine/text/Format.h"
#include "engine/text/Strings.h"
#include "engine/ui/Canvas.h"
#include "framework/agents/AgentFactory.h"
#include "services/theming/FranchiseManager.h"
#include "single-user/cards/SubModelCardControl.h"
#include "single-user/tracking/VanillaTrackingEventFactory.h"
#include "timeline-data/queries/BuildingExperienceExtensions.h"

namespace QudaPlatform {
namespace {

constexpr auto NORMAL_SUB_MODEL = "sm01";
constexpr auto HARD_SUB_MODEL = "sm02";
// Used when the row does not slide in, so that the player sees it before the first celebration or
// unlock.
constexpr auto INITIAL_PRESENTATION_DELAY = 0.25s;

const AgentKind<IChooseYourPathCardStackControl, CreateChooseYourPathCardStackOptions> KIND([](AgentFactory& factory,
                                                                                               auto& request) {
    auto* view = factory.View<ChooseYourPathCardStackPresentation>(request);
    const auto data = Make<ChooseYourPathCardStackAbstraction>(request.Options, factory.Get<ITrackingService>(),
                                                               factory.AbTestFramework);
    return Make<ChooseYourPathCardStackControl>(view, data, request.Parent);
});

/// Null when the sub-model has none.
const EnrichmentConfiguration* ConfigurationOf(SubModelInfo* subModel) {
    // Accepts null, so Refresh can pass _currentSubModel even while no sub-model is open.
    const auto enrichment = subModel ? subModel->EnrichmentData() : nullptr;
    return enrichment && enrichment->Configuration ? &*enrichment->Configuration : nullptr;
}

} // namespace

bool ChooseYourPathCardStackAbstraction::IsDifficultyProduct() const {
    return Options.SkuInfo->Id == Settings::GetString("difficultyExperimentProduct");
}

bool ChooseYourPathCardStackAbstraction::IsDifficultyExperimentEnabled() const {
    // The locale is lower-cased before the lookup, so "en-US" is asked for as "en-us". Without a
    // test framework the experiment is off.
    return IsDifficultyProduct() && _abTestFramework &&
           _abTestFramework->GetTestType("hard_BI_experiment", Strings::ToLower(Options.LanguageLocale)) == TestType::A;
}

// Null when no sub-model has the name. GetDifficulties passes that on, and GetFirstPathProgress
// reads it as no progress.
SubModelInfo* ChooseYourPathCardStackAbstraction::FindSubModel(std::string_view name) const {
    for (SubModelInfo* subModel : Options.SkuInfo->SubModels)
        if (subModel->Name == name) return subModel;
    return nullptr;
}

DifficultySelectionOptions ChooseYourPathCardStackAbstraction::GetDifficulties() const {
    return {{{BuildDifficulty::Normal, FindSubModel(NORMAL_SUB_MODEL)},
             {BuildDifficulty::Hard, FindSubModel(HARD_SUB_MODEL)}}};
}

// Looks at the first path only, in the order PathsOf gives. A null sub-model, one without paths
// and a path never recorded all count as 0.
float ChooseYourPathCardStackAbstraction::GetFirstPathProgress(const SubModelInfo* subModel) const {
    if (!subModel || PathsOf(*subModel).empty()) return 0;
    const PathProgress record = Options.SkuProgressController->GetPathProgress(subModel, PathsOf(*subModel).front());
    return record ? record->GetPathProgress() : 0;
}

// Products outside the experiment, and those with fewer than two sub-models, get the full list.
// The experiment's product gets exactly one: the first while the experiment is off or nothing has
// been entered yet, otherwise the difficulty whose first path is further along.
std::vector<Ref<SubModelInfo>> ChooseYourPathCardStackAbstraction::GetOfferedSubModels() const {
    const auto& all = Options.SubModelInfos;
    if (!IsDifficultyProduct() || all.size() < 2) return all;
    const LastEntered last = Options.SkuProgressController->GetLastEnteredSubModelAndPath();
    if (!IsDifficultyExperimentEnabled() || (last.SubModelName.empty() && last.SubBuildName.empty())) return {all[0]};
    const bool isNormalAhead =
        GetFirstPathProgress(FindSubModel(NORMAL_SUB_MODEL)) > GetFirstPathProgress(FindSubModel(HARD_SUB_MODEL));
    // Progress is looked up by name but the result is picked by position, so this relies on the
    // normal sub-model being first and the hard one second. Normal at 0.6 against hard at 0.2
    // gives index 0, and equal progress gives index 1.
    return {all[isNormalAhead ? 0 : 1]};
}

std::vector<MekLib::SubBuild*> ChooseYourPathCardStackAbstraction::GetOrderedPaths(const SubModelInfo& subModel) const {
    const auto order = Options.ProgressLockImplementation->GetOrderedByDependency();
    std::vector<MekLib::SubBuild*> paths = PathsOf(subModel);
    // Sorts by position in the dependency order. Paths missing from it share one key, and the
    // stable sort keeps them as PathsOf listed them. With the order B, A, the paths A, X, B become
    // X, B, A.
    std::ranges::stable_sort(paths, {}, [&](const MekLib::SubBuild* path) { return IndexOf(order, path->Name); });
    return paths;
}

std::string ChooseYourPathCardStackAbstraction::GetBagsDebugStringForPath(SubModelInfo& subModel,
                                                                          const MekLib::SubBuild* path) const {
    // Cards that stand for a whole sub-model have no single path to list bags for, so they show
    // the sub-model's name.
    if (Options.Mode == ChooseYourPathCardStackMode::SubModel ||
        (path && path->Name == SubBuildLoader::MODULAR_PATH_NAME))
        return subModel.Name;
    if (!path) return "";
    const MekLib::BuildingExperience& model = Require(subModel.BuildingExperience());
    const auto looseBricks = GetLooseBrickBagMapping(model, path);
    std::vector<std::string> bags;
    for (const MekLib::Bag* bag : GetBagsForSubBuild(model, path)) {
        if (!bag) continue;
        // One design id for each loose brick of the bag. Bag 3 with designs 10 and 11, followed by
        // bag 4 with none, gives "bags : 3 + (10, 11), 4".
        const auto designs = Map(ValueOr(looseBricks, bag->Number),
                                 [](const MekLib::Brick* brick) { return std::to_string(brick->Design.Id); });
        bags.push_back(designs.empty() ? std::to_string(bag->Number)
                                       : Format("{0} + ({1})", bag->Number, Strings::Join(designs, ", ")));
    }
    return "bags : " + Strings::Join(bags, ", ");
}

void ChooseYourPathCardStackControl::Construct() {
    Control::Construct();
    _currentSubModel = Options().InitialSubModel;
    // Must exist before Refresh, which creates cards that take their covers from it.
    _coverImageHandler =
        Make<CoverImageHandler>(Options().SubModelToBuildingInstructionInfos, Presentation->GetCamera());
    Presentation->CardSlideInBegin += Bind(this, [this] { Options().AudioManager->PlaySfxForId("id_card_slide_in"); });
    Refresh();
}

// Rebuilds the whole row, so card references taken earlier are stale afterwards. Code that waits
// must check whether its cards are disposed.
void ChooseYourPathCardStackControl::Refresh() {
    DisposeNps();
    // The exchange empties _cards before the first card is disposed, so the member does not hold a
    // partly disposed row.
    for (Ref<PathCardControl>& card : std::exchange(_cards, {})) DisposeChild(card);
    // Cleared here because CompleteOptions sets it only for sub-models that have a configuration.
    // Otherwise the last row's setting would carry over.
    _useLinearProgression = false;

    SceneObject* coverCamera = Presentation->GetCamera()->GetSceneObject();
    coverCamera->SetActive(true);
    // The cover camera is on only while cards are being created. The scope guard switches it off
    // even if creation throws.
    const ScopeExit switchOff([&] { coverCamera->SetActive(false); });
    switch (Options().Mode) {
    case Mode::Single: CreatePathCards(Options().SubModelInfos.at(0)); break;
    // This mode has two levels: the sub-model cards first, and the paths of one sub-model once
    // _currentSubModel is set.
    case Mode::SubModel: _currentSubModel ? CreatePathCards(_currentSubModel) : CreateSubModelCards(); break;
    case Mode::Modular: CreateModularPathCards(); break;
    }
    // Comes after the cards, because the survey's parent depends on whether the first card is a
    // modular one.
    TryAddNps();
    if (Options().Mode != Mode::Single) Presentation->ResetScrollPosition();

    if (const EnrichmentConfiguration* configuration = ConfigurationOf(_currentSubModel))
        Raise(ChooseYourPathEnrichmentDataEventArgument(*configuration));
}

// In the sub-model mode this leads from the paths back to the sub-model cards. The single mode
// sets its sub-model again during Refresh.
void ChooseYourPathCardStackControl::ClearSubModel() {
    _currentSubModel = nullptr;
    Refresh();
}

// Fills in what all kinds of card share. It also has effects beyond the options: it may apply a
// theme and it sets _useLinearProgression, so it has to run before ApplyStartingLock.
void ChooseYourPathCardStackControl::CompleteOptions(PathCardCreateOptions& options, SubModelInfo* subModel) {
    options.SubModelInfo = subModel;
    // Path cards arrive with a cover of their own, and the sub-model's cover stands in only when
    // there is none.
    if (!options.CoverTexture) options.CoverTexture = _coverImageHandler->GetCoverImageForSubModel(subModel);
    if (const EnrichmentConfiguration* configuration = ConfigurationOf(subModel)) {
        if (configuration->ColorTheme)
            Options().FranchiseManager->ApplyFranchiseData(Make<FranchiseData>(*configuration->ColorTheme).Get());
        _useLinearProgression = configuration->LockProgression;
        options.ImageFillsContainer = configuration->ImagesFillContainer;
        const std::vector<StoryData>& stories = subModel->EnrichmentData()->Paths;
        // Stories are matched to cards by position, and a card beyond the end of the list simply
        // gets none.
        if (options.CardIndex < Count(stories)) options.StoryData = stories[options.CardIndex];
    }
    options.SkuInfo = Options().SkuInfo;
    options.SkuProgressController = Options().SkuProgressController;
    // Read after the theme has been applied above, so the card gets the new colours.
    options.FranchiseData = Options().FranchiseManager->CurrentFranchiseData();
}

// Takes the options by value, so completing them leaves the caller's copy as it was. The card
// joins _cards here, which is what makes Count(_cards) the index of the next one.
template <class TCard, class TOptions>
Ref<TCard> ChooseYourPathCardStackControl::CreateCard(TOptions options, SubModelInfo* subModel) {
    CompleteOptions(options, subModel);
    const auto card = CreateChild<TCard>(options, SortOrderArgument::NoOverride(), Presentation->GetContentHolder());
    _cards.emplace_back(card);
    Presentation->UpdateContent();
    return card;
}

// In linear progression the stored record decides, even against isLocked. In all other cases the
// card is only ever locked here, never opened, so an unlocked path keeps the state it was created
// with.
void ChooseYourPathCardStackControl::ApplyStartingLock(PathCardControl& card, bool isLocked) {
    const PathProgress record = Store().GetPathProgress(card.GetSubModel(), card.GetSubBuild());
    if (_useLinearProgression && record)
        card.SetLockedState(!record->unlocked);
    else if (isLocked)
        card.SetLockedState(true);
}

void ChooseYourPathCardStackControl::CreatePathCards(SubModelInfo* subModel) {
    _currentSubModel = subModel;
    for (MekLib::SubBuild* path : Abstraction->GetOrderedPaths(*subModel)) {
        PathCardCreateOptions options{.SubBuild = path, .IsLocked = Locks().IsLocked(subModel, path)};
        options.Name = path->Name.value_or("");
        options.CoverTexture = _coverImageHandler->GetCoverImageForPath(subModel, path);
        // Counted before the card is added, so the first card gets 0 and each index equals its
        // place in the row.
        options.CardIndex = Count(_cards);
        ApplyStartingLock(*CreateCard<IPathCardControl>(options, subModel), options.IsLocked);
    }
    Abstraction->TrackingService->UpdateScreen("CYP - Path");
}

void ChooseYourPathCardStackControl::CreateSubModelCards() {
    const IProgressLockImplementation::Paths noPath{nullptr};
    for (SubModelInfo* subModel : Abstraction->GetOfferedSubModels()) {
        // A sub-model's card uses the root of its first building instruction, and its lock is
        // asked for with a null path because it stands for no path in particular.
        PathCardCreateOptions options{.SubBuild = Require(subModel->FirstBuildingInstruction()).RootSubBuild,
                                      .IsLocked = Locks().IsLocked(subModel, noPath)};
        options.Name = subModel->Name;
        options.CardIndex = Count(_cards);
        ApplyStartingLock(*CreateCard<ISubModelCardControl>(options, subModel), options.IsLocked);
    }
    Abstraction->TrackingService->UpdateScreen("CYP - Model");
}

void ChooseYourPathCardStackControl::CreateModularPathCards() {
    // Counted separately, because _cards also receives each modular card's own cards. With three
    // of those per card, Count(_cards) would number the second modular card 4 instead of 1, and it
    // would miss its story.
    int index = 0;
    for (SubModelInfo* subModel : Options().SubModelInfos) {
        ModularPathCardCreateOptions options{.ModularPaths = PathsOf(*subModel),
                                             .CoverImageHandler = _coverImageHandler};
        options.Name = SubBuildLoader::MODULAR_PATH_NAME;
        options.CardIndex = index++;
        const auto card = CreateCard<IModularPathCardControl>(options, subModel);
        card->SetLockedState(!card->IsUnlocked());
        Append(_cards, card->GetBaseCards());
        card->OnShow();
        // After the loop the last sub-model is the current one, and Refresh raises the enrichment
        // event for it.
        _currentSubModel = subModel;
    }
    InvokeBackgroundTap();
}

// Checking the front is enough to recognise a modular row, since CreateModularPathCards adds a
// modular card before any of its own cards.
ModularPathCardControl* ChooseYourPathCardStackControl::FirstModularCard() const {
    return _cards.empty() ? nullptr : _cards.front().As<ModularPathCardControl>();
}

void ChooseYourPathCardStackControl::InvokeBackgroundTap() {
    if (ModularPathCardControl* card = FirstModularCard()) card->CollapseCards(false);
}

bool ChooseYourPathCardStackControl::CanAddNps() const {
    return Options().NpsConfiguration && Options().NpsConfiguration->CanAddNpsElement();
}

// Can be called repeatedly: it does nothing while a survey card exists or none is due. Refresh,
// Show and CheckStateChanges all call it, so a survey that falls due later still appears.
void ChooseYourPathCardStackControl::TryAddNps() {
    if (_npsCardControl || !CanAddNps()) return;
    const NpsCardCreateOptions options{{.SkuInfo = Options().SkuInfo,
                                        .Name = "NPS",
                                        .CardIndex = -1,
                                        .SkuProgressController = Options().SkuProgressController,
                                        .FranchiseData = Options().FranchiseManager->CurrentFranchiseData()},
                                       Options().NpsConfiguration};
    const ModularPathCardControl* modular = FirstModularCard();
    // In a modular row the survey goes inside the first card's container, ahead of its other
    // cards. Otherwise it follows the cards in the stack's own content.
    RectTransform* parent = modular ? modular->GetCardContainer() : Presentation->GetContentHolder();
    _npsCardControl = CreateChild<INpsCardControl>(options, SortOrderArgument::NoOverride(), parent);
    if (modular) _npsCardControl->SetAsFirstSibling();
    Presentation->UpdateContent();
    Canvas::ForceUpdateCanvases();
}

void ChooseYourPathCardStackControl::DisposeNps() {
    DisposeChild(_npsCardControl);
    // Lets CheckStateChanges scroll once to the next survey card.
    _hasAnimatedToNps = false;
}

// Settles the locks and the survey before anything is revealed, then either slides the cards in or
// shows them as they are.
void ChooseYourPathCardStackControl::Show(Action<> onComplete) {
    if (Locks().HasDependencies()) UpdatePathsStateAccordingToDependency();
    TryAddNps();
    const auto settle = [this, onComplete](Seconds delay) {
        // With the slide-in this runs later, when the stack may already be gone.
        if (IsDisposed()) return;
        // Not awaited: the timer and onComplete follow without waiting for the celebrations.
        // OnDispose cancels the token to stop them.
        CheckStateChanges(delay, _stateChecks.Token()).Forget();
        StartTrackingTimer();
        onComplete();
    };
    // The row slides in on the first such Show only. Later calls settle immediately with the short
    // delay instead.
    if (Options().AnimateInStack && !std::exchange(_hasAnimatedIn, true))
        Presentation->AnimateInVisibleCards(Bind(this, [settle] { settle(0s); }));
    else
        settle(INITIAL_PRESENTATION_DELAY);
}

void ChooseYourPathCardStackControl::SetCardImageEnabled(int cardIndex, bool enabled) {
    // The card that was tapped may belong to a row that has been replaced since.
    if (cardIndex >= 0 && cardIndex < Count(_cards)) _cards[cardIndex]->ToggleMainImage(enabled);
}

// Events normally continue to the base class after being handled here. The exception is a tap that
// HandleCardClicked keeps, which returns early so that no path is started.
void ChooseYourPathCardStackControl::Notify(EventArgument& event) {
    if (const auto* reset = event.As<PathResetEventArgument>()) {
        RaiseToParent(VanillaTrackingEventFactory::TrackCustomResetModelPathProgression(
            Options().SkuInfo->Id, reset->SubModelName, reset->PathName));
    } else if (auto* click = event.As<CardClickedEventArgument>()) {
        if (!_isResetting && !HandleCardClicked(*click)) return;
    } else if (const auto* gate = event.As<CloseParentalGateEventArgument>()) {
        // A gate that was closed without being completed leaves the survey in place.
        if (gate->GateCompleted) DisposeNps();
    } else if (event.Is<DifficultySelectionClosedEventArgument>()) {
        DisposeChild(_difficultySelectionControl);
    }
    Control::Notify(event);
}

bool ChooseYourPathCardStackControl::HandleCardClicked(CardClickedEventArgument& click) {
    _lastSelectedCardIndex = click.CardIndex;
    if (Options().Mode == Mode::SubModel && !HandleSubModelClicked(click)) return false;
    // Raised before the timer stops, so the event carries the time spent on this screen.
    Raise(ChooseYourPathTrackingEventArgument(click.SubModelInfo->Name, GetTrackingTime(),
                                              GetSubmodelProgressType(click.SubModelInfo)));
    StopTrackingTimer();
    return true;
}

// Returns true when the tap should start a path, and false when it only opened the difficulty
// choice or the sub-model's own paths.
bool ChooseYourPathCardStackControl::HandleSubModelClicked(CardClickedEventArgument& click) {
    // The first tap opens the difficulty choice and ends there. The next click to arrive while
    // that choice is open gets past this test, and the choice is then disposed.
    if (Abstraction->IsDifficultyExperimentEnabled() && !_difficultySelectionControl) {
        _difficultySelectionControl = CreateChild<IDifficultySelectionControl>(
            Abstraction->GetDifficulties(), SortOrderArgument::Top(), Options().NaturalScaleRootCanvas);
        return false;
    }
    DisposeChild(_difficultySelectionControl);

    const std::vector<MekLib::SubBuild*> paths = PathsOf(*click.SubModelInfo);
    // With a single path there is nothing to choose, so the click is completed with it in place.
    // The parent thus receives a click that already names its path.
    if (paths.size() == 1) {
        click.SubBuild = paths.front();
        click.PathName = click.SubBuild->Name.value_or("");
        Store().SetLastEnteredPath(click.SubBuild);
    } else if (paths.size() > 1 && !_currentSubModel) {
        // Reports the time spent on the sub-model screen under an empty name, then restarts the
        // timer so that the path screen is measured by itself.
        Raise(ChooseYourPathTrackingEventArgument("", GetTrackingTime(), GetSkuProgressType()));
        StartTrackingTimer();
        // Must be set before Refresh, which would otherwise build the sub-model cards again.
        _currentSubModel = click.SubModelInfo;
        Refresh();
        return false;
    }
    return true;
}

} // namespace QudaPlatform
