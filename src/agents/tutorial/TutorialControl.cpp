/*
 * Decides which gesture tutorial is due on a step, starts and stops it, and keeps its history for
 * each product. The control holds the registered animations by name, the abstraction what is
 * saved, and the presentation plays. What `GetPendingTutorial` finds can go to `PlayTutorial`,
 * which counts the show before the hands appear. The presentation reports back through events:
 * start and end are raised onwards, and a show broken off early is taken back. `SetCurrentSku` has
 * to run before the history is read or changed.
 */
#include "agents/tutorial/ITutorialControl.h"
#include "agents/tutorial/StockTutorials.h"
#include "agents/tutorial/TutorialPresentation.h"
#include "framework/agents/AgentFactory.h"
#include "services/settings/SettingsController.h"
#include "timeline/data/BiStep.h"

namespace QudaPlatform {
namespace {

constexpr int REMEMBERED_PRODUCTS = 3;

/// A tutorial comes from the third step on, and once for each product.
struct TutorialSettings {
    int MinimumStepsSeen = 2;
    int RepeatShowCount = 1;
};

struct TutorialSkuState {
    std::string SkuId;
    OrderedMap<std::string, int> TutorialShowCount;
    // Read across all remembered products, whereas the show counts are read for the current one.
    OrderedMap<std::string, bool> UserUsedFeature;
    DESCRIBE(TutorialSkuState, SkuId, TutorialShowCount, UserUsedFeature)
};

struct StoredTutorialState {
    /// Oldest first.
    std::vector<TutorialSkuState> State;
    DESCRIBE(StoredTutorialState, State)
};

struct TutorialPersistenceController final : SettingsController<StoredTutorialState> {
    using SettingsController::SettingsController;
    std::string PersistenceKey() const override { return "TutorialState"; }
};

/// Remembers for the latest products which tutorials were shown, and which gestures were used.
class TutorialAbstraction final : public Abstraction {
public:
    explicit TutorialAbstraction(IPersistence* persistence)
        : _store(Make<TutorialPersistenceController>(persistence)) {}

    const TutorialSettings Settings;

    // The saved list is loaded before the search, or a known product would look new. A known one
    // keeps its place, and nothing is written. A new one goes to the end and the oldest falls off:
    // A, B, C with D added becomes B, C, D, and the shows and gestures of A are forgotten.
    void SetCurrentSku(std::string skuId) {
        _skuId = std::move(skuId);
        _store->Load();
        if (std::ranges::count(Products(), _skuId, &TutorialSkuState::SkuId) > 0) return;
        Products().push_back({.SkuId = _skuId});
        if (Count(Products()) > REMEMBERED_PRODUCTS) Products().erase(Products().begin());
        _store->Save();
    }

    int GetTutorialShowCount(const std::string& key) const { return ValueOr(Current().TutorialShowCount, key); }
    void SetHasShownTutorial(const std::string& key) { ChangeShowCount(key, 1); }
    void RevertTutorial(const std::string& key) { ChangeShowCount(key, -1); }

    // A gesture used on one product needs no lesson on another, so any remembered product counts.
    bool HasUserUsedFeatureForTutorialKey(const std::string& key) const {
        return std::ranges::any_of(Products(),
                                   [&](const auto& product) { return ValueOr(product.UserUsedFeature, key); });
    }

    void SetUserUsedFeatureForTutorialKey(const std::string& key) {
        // Every swipe comes here, and a save waits for the disk.
        if (!std::exchange(Current().UserUsedFeature[key], true)) _store->Save();
    }

private:
    std::vector<TutorialSkuState>& Products() const { return _store->DataModel().State; }

    // Looked up on each call, since adding or dropping a product can move the entries of the
    // vector.
    TutorialSkuState& Current() const {
        const auto product = std::ranges::find(Products(), _skuId, &TutorialSkuState::SkuId);
        if (product == Products().end()) throw InvalidOperationException("SKU not set!");
        return *product;
    }

    // An entry goes once its count falls below 1: a revert after one show gives 0, and a revert
    // with no show on record gives -1, so no negative count is saved. `count` refers into the map
    // and must not be used after the erase.
    void ChangeShowCount(const std::string& key, int change) {
        auto& counts = Current().TutorialShowCount;
        int& count = counts[key];
        count += change;
        if (count < 1) counts.erase(key);
        _store->Save();
    }

    Ref<TutorialPersistenceController> _store;
    std::string _skuId;
};

/// Nothing else on it competes for the builder's attention.
bool IsPlainStep(const BiStep& step) {
    return !step.HasCustomization() && !step.HasAlignmentValidation() && !step.DontShowEop() &&
           step.SpecialElements().empty() && step.AlignmentConflicts.empty() && step.EndOnHighViews.empty() &&
           !step.IsAssemblyStep() && !step.FindParentMultiBuild();
}

/// Decides which tutorial is due, and counts its shows.
class TutorialControl final : public Control<TutorialPresentation, TutorialAbstraction>,
                              public virtual ITutorialControl {
public:
    using Control::Control;
    using Animation = std::shared_ptr<TutorialAnimation>;

    void RegisterTutorial(Animation animation) override {
        // `emplace` leaves the first animation under a name in place, and a second one is refused
        // with an exception.
        if (!_tutorials.emplace(Require(animation).Name, animation).second)
            throw InvalidOperationException("Tutorial with key " + animation->Name + " is already present!");
    }

    void PlayTutorial(const std::string& name) override {
        if (!_tutorials.contains(name))
            throw KeyNotFoundException("No tutorial with the name " + name +
                                       " is registered! Please make sure that you have registered it before calling "
                                       "PlayTutorial.");
        // The presentation ends whatever plays before it starts this one.
        Presentation->PlayTutorial(_tutorials.at(name));
    }

    void PlayTutorial(Animation animation) override {
        if (IsTutorialPlaying()) return;
        // Counted first, because the presentation raises the start event while it starts, and a
        // listener that asks for the state then finds this show included.
        Abstraction->SetHasShownTutorial(Require(animation).Name);
        Presentation->PlayTutorial(std::move(animation));
    }

    Animation GetPendingTutorial(TutorialAnimationType type, BiStep* step, int originalStepIndex) override {
        for (const auto& [name, tutorial] : _tutorials)
            if (tutorial->Type == type && CanPlayTutorial(name, step, originalStepIndex)) return tutorial;
        return nullptr;
    }

    void StopCurrentTutorial(bool revertData) override {
        // Kept as a copy, since ending the tutorial clears the current one.
        const std::string name = Presentation->GetCurrentTutorialName();
        if (!name.empty()) HandleTutorialAborted(name, revertData);
    }

    // The gesture is recorded even when nothing plays, and a playing tutorial stops whichever
    // gesture it teaches. Its show stays counted unless it had barely begun.
    void HandleTutorialActionPerformed(const std::string& key) override {
        Abstraction->SetUserUsedFeatureForTutorialKey(key);
        StopCurrentTutorial(false);
    }

    void HandleTutorialAborted(const std::string& key, bool revertData) override {
        Presentation->ForceEndTutorial(key);
        if (revertData) Abstraction->RevertTutorial(key);
    }

    bool IsTutorialPlaying() const override { return Presentation->IsTutorialPlaying(); }

    TutorialState GetCurrentTutorialState() const override {
        const std::string name = Presentation->GetCurrentTutorialName();
        return {name, Abstraction->GetTutorialShowCount(name)};
    }

private:
    void Construct() override {
        Control::Construct();
        RegisterTutorial(CreateRotateTutorialAnimation());
        RegisterTutorial(CreateZoomTutorialAnimation());
        RegisterTutorial(CreateEopCloseTutorialAnimation());
        RegisterTutorial(CreateEopOpenTutorialAnimation());
        Presentation->OnTutorialWillPlay +=
            Bind(this, [this](Animation animation) { Raise(TutorialStartedEventArgument(animation)); });
        Presentation->OnTutorialEnded +=
            Bind(this, [this](bool didComplete) { Raise(TutorialFinishedEventArgument(didComplete)); });
        // An early end takes the count back even where the caller did not ask for a revert.
        Presentation->OnTutorialSkippedEarly += Bind(Abstraction, &TutorialAbstraction::RevertTutorial);
    }

    // The smaller of the two indexes decides, so the step must be late enough by both: 5 and 1
    // give 1, below the minimum of 2. After one show the count of 1 is no longer below the limit
    // of 1, and a used gesture rules the tutorial out even if it was never shown.
    bool CanPlayTutorial(const std::string& name, const BiStep* step, int originalStepIndex) const {
        if (!step || !IsPlainStep(*step)) return false;
        if (originalStepIndex < 0) originalStepIndex = step->IndexInCurrentTimeline();
        const TutorialSettings& settings = Abstraction->Settings;
        return std::min(step->ChronologicalIndex(), originalStepIndex) >= settings.MinimumStepsSeen &&
               Abstraction->GetTutorialShowCount(name) < settings.RepeatShowCount &&
               !Abstraction->HasUserUsedFeatureForTutorialKey(name);
    }

    OrderedMap<std::string, Animation> _tutorials;
};

const AgentKind<ITutorialControl, CreateTutorialOptions> KIND([](AgentFactory& factory, auto& request) {
    auto* view = factory.View<TutorialPresentation>(request);
    const auto data = Make<TutorialAbstraction>(factory.Get<IPersistence>());
    // Set before the control is made, because the history throws while there is no current
    // product.
    data->SetCurrentSku(request.Options.SkuId);
    return Make<TutorialControl>(view, data, request.Parent);
});

} // namespace

} // namespace QudaPlatform
