// The hand-over screen's control and abstraction: which hand-over shows, which wait, and what the server hears.

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <list>
#include <optional>
#include <ranges>
#include <unordered_map>
#include <unordered_set>

#include "agents/popups/IPopupManagerControl.h"
#include "co-building/avatars/IAvatarBubbleControl.h"
#include "co-building/connection/HandoverQueueManager.h"
#include "co-building/connection/IConnectionManager.h"
#include "co-building/handover/HandoverDebugRequests.h"
#include "co-building/handover/HandoverPresentation.h"
#include "co-building/handover/IHandoverControl.h"
#include "co-building/images/VarnelImageService.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "co-building/timeline/VarnelInstructionsTimeline.h"
#include "co-building/timeline/VnExperienceData.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "co-building/vocabulary/VarnelExperienceEvents.h"
#include "co-building/web-socket/WebSocketActionsHandler.h"
#include "engine/async/Time.h"
#include "engine/core/Limits.h"
#include "engine/text/Format.h"
#include "framework/logging/TavoLogger.h"
#include "rendering/TRPCamera.h"
#include "services/theming/FranchiseManager.h"
#include "timeline/data/BiStep.h"

namespace QudaPlatform::CoBuilding {
namespace {

constexpr std::string_view LOGGER = VarnelExperienceLogCategories::HandoverPanel;

bool IsGone(IControl* control) {
    const auto* base = dynamic_cast<ControlBase*>(control);
    return !base || base->IsDisposed();
}

/// The hand-overs that wait, in the order of their arrival, and which sub-builds and steps between which builders they
/// are of: a server may hand this builder a sub-build of the model from giver after giver that the session does not
/// hold, and a search of the whole queue for each arrival or acknowledgement made thousands of them cost the square of
/// their count.
class WaitingHandovers {
    struct Entry {
        std::shared_ptr<HandoverInfo> Handover;
        /// In the order of arrival.
        std::uint64_t Number = 0;
        /// The entry's keys as they were when it came: a session update may change a waiting builder's install id, and
        /// the keys that then go must be the ones that came.
        std::optional<std::string> SubBuild;
        std::optional<std::string> Step;
    };
    using List = std::list<Entry>;

public:
    /// The waiting hand-overs, first the one that came first.
    auto Records() const {
        return std::views::transform(
            _list, [](const Entry& entry) -> const std::shared_ptr<HandoverInfo>& { return entry.Handover; });
    }
    bool empty() const { return _list.empty(); }
    const std::shared_ptr<HandoverInfo>& front() const { return _list.front().Handover; }

    void push_back(std::shared_ptr<HandoverInfo> handover) {
        const HandoverInfo& record = *handover;
        _list.push_back({.Handover = std::move(handover),
                         .Number = _arrivals++,
                         .SubBuild = KeyOf(record, record.SubBuildId),
                         .Step = KeyOf(record, record.StepId)});
        const List::iterator added = std::prev(_list.end());
        if (added->SubBuild) _subBuilds.insert(*added->SubBuild);
        if (added->Step) _steps.emplace(*added->Step, added);
        _records.emplace(&record, added);
    }
    void pop_front() { Remove(_list.begin()); }
    void erase(const std::shared_ptr<HandoverInfo>& handover) {
        for (auto found = _records.find(handover.get()); found != _records.end(); found = _records.find(handover.get()))
            Remove(found->second);
    }
    void clear() {
        _list.clear();
        _subBuilds.clear();
        _steps.clear();
        _records.clear();
    }
    /// Whether one of the same sub-build between the same builders on the same side waits (`IsSameSubBuild`).
    bool HoldsSameSubBuild(const HandoverInfo& handover) const {
        const std::optional<std::string> key = KeyOf(handover, handover.SubBuildId);
        return key && _subBuilds.contains(*key);
    }
    /// The first waiting one of the same step between the same builders on the same side (`IsSameHandover`), or null.
    /// The record itself counts wherever it waits: a session update may have changed its builders' install ids since it
    /// came, and with them its key, and its acknowledgement comes with the record.
    std::shared_ptr<HandoverInfo> FindSameHandover(const HandoverInfo* handover) const {
        if (!handover) return nullptr;
        const Entry* first = nullptr;
        const auto consider = [&](const List::iterator& entry) {
            if ((!first || entry->Number < first->Number) && entry->Handover->IsSameHandover(handover)) first = &*entry;
        };
        for (auto [found, last] = _records.equal_range(handover); found != last; ++found) consider(found->second);
        if (const std::optional<std::string> key = KeyOf(*handover, handover->StepId))
            for (auto [found, last] = _steps.equal_range(*key); found != last; ++found) consider(found->second);
        return first ? first->Handover : nullptr;
    }

private:
    /// Equal for two hand-overs of the same `part`, a sub-build or a step, exactly when they are of it between the same
    /// builders on the same side; none for one that lacks a builder, which is the same as no other. Each text goes in
    /// with its length, so that no two sets of texts run together into one key.
    static std::optional<std::string> KeyOf(const HandoverInfo& handover, const std::string& part) {
        if (!handover.Sender || !handover.Receiver) return std::nullopt;
        std::string key(1, handover.IsPassHandover ? 'p' : 'r');
        const auto add = [&](const std::string& text) {
            key.append(std::to_string(text.size())).append(1, ':') += text;
        };
        add(part);
        add(handover.Sender->Id);
        add(handover.Sender->InstallId);
        add(handover.Receiver->Id);
        add(handover.Receiver->InstallId);
        return key;
    }

    /// Takes the entry out of the list and out of each look-up.
    void Remove(List::iterator entry) {
        if (entry->SubBuild) _subBuilds.erase(_subBuilds.find(*entry->SubBuild));
        if (entry->Step) Unindex(_steps, *entry->Step, entry);
        Unindex(_records, entry->Handover.get(), entry);
        _list.erase(entry);
    }
    template <class Index, class Key>
    static void Unindex(Index& index, const Key& key, List::iterator entry) {
        for (auto [found, last] = index.equal_range(key); found != last; ++found)
            if (found->second == entry) {
                index.erase(found);
                return;
            }
    }

    List _list;
    std::uint64_t _arrivals = 0;
    std::unordered_multiset<std::string> _subBuilds;
    std::unordered_multimap<std::string, List::iterator> _steps;
    std::unordered_multimap<const HandoverInfo*, List::iterator> _records;
};

/// The services of the screen, and the snapshot service that draws the handed sub-builds.
class HandoverAbstraction final : public Abstraction {
public:
    explicit HandoverAbstraction(HandoverScreenCreateOptions options) : _options(std::move(options)) {}

    /// Null without a camera, or for a step that has no hand-over picture.
    Ref<RenderTexture> RequestStepTexture(TimelineStep* stepInfo, Vector2Int imageSize) {
        if (!_imageService || !stepInfo) return {};
        return _imageService->GetHandoverSnapshot(stepInfo, nullptr, imageSize);
    }
    IConnectionManager* ConnectionManager() const { return _options.ConnectionManager; }
    VarnelInstructionsTimeline* Timeline() const { return _options.Timeline; }
    CoBuilding::VarnelFranchiseData* VarnelFranchiseData() const { return _options.VarnelFranchiseData; }
    QudaPlatform::FranchiseManager* FranchiseManager() const { return _options.FranchiseManager; }
    bool StandsBetweenCornerButtons() const { return _options.StandsBetweenCornerButtons; }
    IPopupManagerControl* PopupManager() const { return _options.PopupManager.Get(); }
    void SetFranchiseManager(QudaPlatform::FranchiseManager* manager) { _options.FranchiseManager = manager; }

private:
    void Construct() override {
        Abstraction::Construct();
        if (_options.Camera)
            _imageService = Make<VarnelImageService>(_options.Camera.Get(), _options.ExplosionManager.Get());
    }

    HandoverScreenCreateOptions _options;
    Ref<VarnelImageService> _imageService;
};

/// Shows one hand-over at a time with both builders' bubbles; the others wait in a row of small bubbles.
class HandoverControl final : public Control<HandoverPresentation, HandoverAbstraction>,
                              public virtual IHandoverControl {
public:
    static constexpr int PRESENTATION_HIDE_TIMEOUT_SECONDS = 1;

    using Control::Control;

    void OnPassHandover(std::shared_ptr<HandoverInfo> handoverInfo) override {
        if (handoverInfo) Enqueue(std::move(handoverInfo));
    }

    void OnHandoverAcknowledged(std::shared_ptr<HandoverInfo> handoverInfo) override {
        std::shared_ptr<HandoverInfo> entry;
        if (_currentHandover && _currentHandover->IsSameHandover(handoverInfo.get()))
            entry = _currentHandover;
        else
            entry = _handoverQueue.FindSameHandover(handoverInfo.get());
        if (!entry) return;
        if (_keepPassHandoversQueued) {
            _handoverQueue.erase(entry);
            return;
        }
        UpdateQueue(entry, false);
    }

    void CloseCurrentHandover() override { OnNextClicked(); }

    Task<> ProcessHandoverDataFromBuildStep(HandoverBuildStepData* handoverData, CancellationToken token) override {
        if (!handoverData || !handoverData->HasHandovers()) co_return;
        std::vector<SubbuildData> received;
        for (const SubbuildData& entry : handoverData->Receive())
            if (!IsFromLocalBuilder(entry)) received.push_back(entry);
        if (received.empty()) {
            TavoLogger::LogDebug(LOGGER, "Ignore handovers to self");
            co_return;
        }
        if (Presentation->IsHiding()) {
            float waited = 0;
            while (IsShowing() && waited < PRESENTATION_HIDE_TIMEOUT_SECONDS) {
                co_await NextFrame(token);
                waited += Time::Delta();
            }
            if (IsShowing()) TavoLogger::LogWarning(LOGGER, "Timeout waiting for handover presentation to hide");
        }
        for (const SubbuildData& entry : received) {
            QueueReceiveHandover(entry);
            TavoLogger::LogDebug(LOGGER, "Handover received: {0}", entry.SubBuildName);
        }
    }

    void ClearHandoverQueue(Action<> onComplete) override {
        _handoverQueue.clear();
        if (onComplete) onComplete();
    }

    void PauseHandovers(bool passHandovers, bool receiveHandovers) override {
        _keepPassHandoversQueued = passHandovers;
        _keepReceiveHandoversQueued = receiveHandovers;
    }

    void ProcessQueuedHandovers() override {
        _keepPassHandoversQueued = false;
        _keepReceiveHandoversQueued = false;
        ProcessQueue();
    }

    bool IsHandoverActive() const override { return _currentHandover != nullptr; }

    void OnNextClicked() override {
        if (!_currentHandover) return;
        const std::shared_ptr<HandoverInfo> confirmed = _currentHandover;
        if (!confirmed->IsPassHandover) {
            IConnectionManager* connection = Abstraction->ConnectionManager();
            if (connection && confirmed->Sender)
                connection->ActionsHandler().SendAcknowledgeHandover(confirmed->SubBuildId, confirmed->Sender->Id,
                                                                     confirmed->Sender->InstallId);
        }
        if (confirmed->OnShow) confirmed->OnShow();
        ProcessQueue();
    }

    void Show(Action<> onComplete) override {
        BeginShow();
        Presentation->Show(std::move(onComplete));
        RaiseToParent(HandoverShowEventArgument{});
    }

    void ShowImmediate(Action<> onComplete) override {
        BeginShow();
        Presentation->ShowImmediate();
        if (onComplete) onComplete();
        RaiseToParent(HandoverShowEventArgument{});
    }

    void Hide(Action<> onComplete) override {
        EndShow();
        Presentation->Hide(std::move(onComplete));
        RaiseToParent(HandoverHideEventArgument{});
    }

    void HideImmediate(Action<> onComplete) override {
        EndShow();
        Presentation->HideImmediate();
        if (onComplete) onComplete();
        RaiseToParent(HandoverHideEventArgument{});
    }

    bool IsShowing() const override { return Presentation->IsShowing(); }

protected:
    void Construct() override {
        Control::Construct();
        Presentation->FinishedButtonClicked += Bind(this, &HandoverControl::OnNextClicked);
        Presentation->SetStandsBetweenCornerButtons(Abstraction->StandsBetweenCornerButtons());
        if (IPopupManagerControl* popups = Abstraction->PopupManager()) {
            popups->OnPopupShown += Bind(this, &HandoverControl::OnPopupShown);
            popups->OnPopupClosed += Bind(this, &HandoverControl::OnPopupClosed);
            Presentation->StandAside(popups->HasActivePopup());
        }
    }

    void OnDispose() override {
        Presentation->FinishedButtonClicked -= Bind(this, &HandoverControl::OnNextClicked);
        if (IPopupManagerControl* popups = Abstraction->PopupManager()) {
            popups->OnPopupShown -= Bind(this, &HandoverControl::OnPopupShown);
            popups->OnPopupClosed -= Bind(this, &HandoverControl::OnPopupClosed);
        }
        DisposeBubbles();
    }

    DebugAnswer OnHandleDebugRequest(const DebugRequest& request) override {
        if (request.As<DebugRequestHasActiveFullscreenHandover>()) return DebugRequestResult<bool>::Of(IsShowing());
        if (request.As<DebugRequestActiveFullscreenHandoverStep>())
            return DebugRequestResult<Handle<TimelineStep>>::Of(FindStep(_currentHandover.get()));
        return nullptr;
    }

private:
    using QueuedBubbles = std::vector<std::pair<std::shared_ptr<HandoverInfo>, Ref<IAvatarBubbleControl>>>;

    std::shared_ptr<Builder> LocalBuilder() const {
        IConnectionManager* connection = Abstraction->ConnectionManager();
        return connection ? connection->GetMyBuilder() : nullptr;
    }

    bool IsFromLocalBuilder(const SubbuildData& entry) const {
        const std::shared_ptr<Builder> local = LocalBuilder();
        return local && local->IsSameBuilder(entry.FromBuilderId, entry.InstallId);
    }

    void QueueReceiveHandover(const SubbuildData& entry) {
        if (std::ranges::all_of(entry.FromBuilderId, [](unsigned char c) { return std::isspace(c); })) return;
        auto handover = std::make_shared<HandoverInfo>();
        handover->StepId = entry.StepId;
        handover->SubBuildId = entry.SubBuildId;
        handover->SubbuildCount = entry.SubBuildCount;
        handover->Receiver = LocalBuilder();
        IConnectionManager* connection = Abstraction->ConnectionManager();
        handover->Sender = connection ? connection->GetUserById(entry.FromBuilderId, entry.InstallId) : nullptr;
        if (!handover->Sender) {
            handover->Sender = std::make_shared<Builder>();
            handover->Sender->Id = entry.FromBuilderId;
            handover->Sender->InstallId = entry.InstallId;
            handover->Sender->BuilderIndex = entry.BuilderIndex;
            handover->Sender->AvatarIndex = entry.AvatarIndex;
            handover->Disconnected = true;
        }
        if (handover->Sender->IsSameBuilder(handover->Receiver.get())) {
            if (handover->OnShow) handover->OnShow();
            return;
        }
        Enqueue(std::move(handover));
    }

    /// One hand-over of each of the model's sub-builds and takers waits, which the confirmation of any answers for;
    /// one of a sub-build that the model lacks is junk.
    void Enqueue(std::shared_ptr<HandoverInfo> handover) {
        const bool isWaiting = (_currentHandover && _currentHandover->IsSameSubBuild(handover.get())) ||
                               _handoverQueue.HoldsSameSubBuild(*handover);
        IConnectionManager* connection = Abstraction->ConnectionManager();
        const bool isJunk = connection && !connection->HandoverQueueHandler().IsOfTheModel(handover->SubBuildId);
        if (isJunk)
            TavoLogger::LogWarning(LOGGER, "Hand-over of {0}, which the model lacks, refused", handover->SubBuildId);
        if (isWaiting || isJunk) {
            if (handover->OnShow) handover->OnShow();
            return;
        }
        _handoverQueue.push_back(handover);
        UpdateQueue(handover, true);
    }

    /// The other builder of a hand-over, or the local one.
    static std::shared_ptr<Builder> BuilderOf(const HandoverInfo& handover, bool isPlayer) {
        return isPlayer == handover.IsPassHandover ? handover.Sender : handover.Receiver;
    }

    Ref<IAvatarBubbleControl> CreateBubble(const HandoverInfo& handover, bool isPlayer, bool showNameBubble,
                                           RectTransform* container) {
        const std::shared_ptr<Builder> builder = BuilderOf(handover, isPlayer);
        AvatarBubbleControlCreateOptions options{
            .Builder = builder,
            .ConnectionManager = Abstraction->ConnectionManager(),
            .IsDisconnected = !isPlayer && builder && builder->BuilderState.empty() && builder->AvatarIndex != -1,
            .VarnelFranchiseData = Abstraction->VarnelFranchiseData(),
        };
        Ref<IAvatarBubbleControl> bubble = CreateChild<IAvatarBubbleControl>(
            std::move(options), SortOrderArgument{nullptr, SortOrderArgument::InsertType::NoOverride}, container);
        bubble->ShowNameBubble(showNameBubble, !isPlayer, 0);
        bubble->SetSize(AvatarBubbleSize::extraLarge, 0);
        bubble->SetOverrideSize(AvatarBubbleSize::extraLarge, HandoverPresentation::AvatarSize(), 0);
        return bubble;
    }

    /// The row draws a bubble for the first waiting hand-overs only: the others take one as it makes room.
    void AddQueuedBubble(const std::shared_ptr<HandoverInfo>& handover) {
        if (_queuedAvatars.size() >= Limits::MOST_WAITING_HANDOVER_BUBBLES) return;
        RectTransform* slot = Presentation->GetNewQueuedAvatarParent();
        _queuedAvatars.emplace_back(handover, CreateBubble(*handover, false, false, slot));
    }

    void FillRow() {
        if (!IsShowing() || Presentation->IsHiding()) return;
        for (const std::shared_ptr<HandoverInfo>& queued : _handoverQueue.Records()) {
            if (_queuedAvatars.size() >= Limits::MOST_WAITING_HANDOVER_BUBBLES) return;
            if (FindQueuedBubble(queued.get()) == _queuedAvatars.end()) AddQueuedBubble(queued);
        }
    }

    QueuedBubbles::iterator FindQueuedBubble(const HandoverInfo* handover) {
        return std::ranges::find_if(_queuedAvatars, [&](const auto& entry) { return entry.first.get() == handover; });
    }

    void UpdateQueue(const std::shared_ptr<HandoverInfo>& handover, bool added) {
        if (IsShowing() && handover != _currentHandover) {
            // A row that is hiding goes with the screen: the hand-over waits for the end of the hide instead.
            if (added && Presentation->IsHiding()) return;
            if (added) return AddQueuedBubble(handover);
            _handoverQueue.erase(handover);
            if (const auto bubble = FindQueuedBubble(handover.get()); bubble != _queuedAvatars.end()) {
                const Ref<IAvatarBubbleControl> control = bubble->second;
                Presentation->RemoveQueuedAvatarParent(control->GetViewRect(), Bind(this, [this, handover, control] {
                                                           if (const auto entry = FindQueuedBubble(handover.get());
                                                               entry != _queuedAvatars.end())
                                                               _queuedAvatars.erase(entry);
                                                           DisposeBubble(control);
                                                           FillRow();
                                                       }));
            }
            if (handover->OnShow) std::exchange(handover->OnShow, {})();
            return;
        }
        const bool paused = handover->IsPassHandover ? _keepPassHandoversQueued : _keepReceiveHandoversQueued;
        if (!paused) ProcessQueue();
    }

    TimelineStep* FindStep(const HandoverInfo* handover) const {
        VarnelInstructionsTimeline* timeline = Abstraction->Timeline();
        return handover && timeline ? timeline->GetStepById(handover->StepId, -1) : nullptr;
    }

    /// The picture of the handed sub-build; none for a step that the timeline does not know, so that the hand-over
    /// can still be confirmed.
    Ref<Texture> RenderPicture(const HandoverInfo& handover) {
        TimelineStep* step = FindStep(&handover);
        if (!step) {
            TavoLogger::LogWarning(LOGGER, "No step {0} in the timeline: the hand-over shows without a picture",
                                   handover.StepId);
            return {};
        }
        return Abstraction->RequestStepTexture(step, HandoverPresentation::GetSubBuildImageSize());
    }

    static int ParseCount(const std::string& text) {
        int count = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
        return error == std::errc{} && end == text.data() + text.size() ? count : 0;
    }

    void ProcessQueue() {
        if (_handoverQueue.empty()) {
            _currentHandover = nullptr;
            Hide(Bind(this, &HandoverControl::OnHidden));
            return;
        }
        _currentHandover = _handoverQueue.front();
        _handoverQueue.pop_front();
        const std::shared_ptr<HandoverInfo> current = _currentHandover;
        Ref<IAvatarBubbleControl> waiting;
        if (const auto bubble = FindQueuedBubble(current.get()); bubble != _queuedAvatars.end()) {
            waiting = bubble->second;
            _queuedAvatars.erase(bubble);
        }
        const int count = ParseCount(current->SubbuildCount);

        if (IsShowing()) {
            if (!waiting || IsGone(waiting.Get())) {
                // The waiting bubble is gone: one in the right slot takes its place.
                waiting = CreateBubble(*current, false, false, Presentation->RightUserParent());
            }
            DisposeBubble(std::exchange(_rightAvatarBubbleControl, waiting));
            const Handle<IAvatarBubbleControl> right = waiting.Get();
            Presentation->ShowNext(waiting->GetViewRect(), current->IsPassHandover, count, RenderPicture(*current),
                                   Bind(this, [right] {
                                       if (!IsGone(right.Get())) right->ShowNameBubble(true, true, 0);
                                   }));
            FillRow();
            return;
        }

        if (waiting) DisposeBubble(waiting);
        DisposeBubble(std::exchange(_leftAvatarBubbleControl, nullptr));
        DisposeBubble(std::exchange(_rightAvatarBubbleControl, nullptr));
        Presentation->SetIsModal(current->IsPassHandover);
        _leftAvatarBubbleControl = CreateBubble(*current, true, true, Presentation->LeftUserParent());
        _rightAvatarBubbleControl = CreateBubble(*current, false, true, Presentation->RightUserParent());
        Presentation->InitializeWithHandoverInfo(_leftAvatarBubbleControl->GetViewRect(),
                                                 _rightAvatarBubbleControl->GetViewRect(), current->IsPassHandover,
                                                 count, RenderPicture(*current));
        for (const std::shared_ptr<HandoverInfo>& queued : _handoverQueue.Records())
            if (FindQueuedBubble(queued.get()) == _queuedAvatars.end()) AddQueuedBubble(queued);
        Show(nullptr);
    }

    // One card to read and tap at a time: a popup, such as the one that offers to rejoin a party whose link was lost,
    // has the screen to itself, over the hand-over as over anything else, and the hand-over comes back as it was once
    // the last popup has gone. Its entry says that one is coming before the queue holds it.
    void OnPopupShown() { Presentation->StandAside(true); }

    void OnPopupClosed() {
        const IPopupManagerControl* popups = Abstraction->PopupManager();
        Presentation->StandAside(popups && popups->HasActivePopup());
    }

    /// Shows what arrived while the screen was hiding, unless its side is held back.
    void OnHidden() {
        if (_currentHandover || _handoverQueue.empty()) return;
        const bool paused =
            _handoverQueue.front()->IsPassHandover ? _keepPassHandoversQueued : _keepReceiveHandoversQueued;
        if (!paused) ProcessQueue();
    }

    void BeginShow() {
        if (IConnectionManager* connection = Abstraction->ConnectionManager()) connection->SetQueueBuildMessages(true);
        if (!_holdsHighRefreshRate) {
            Presentation->BeginHighRefreshRate(HighRefreshRateType::TwoDimensional, "debug");
            _holdsHighRefreshRate = true;
        }
        if (CoBuilding::VarnelFranchiseData* theme = Abstraction->VarnelFranchiseData())
            Presentation->SetBackgroundColor(theme->BxLight());
    }

    void EndShow() {
        DisposeBubbles();
        if (IConnectionManager* connection = Abstraction->ConnectionManager()) connection->SetQueueBuildMessages(false);
        // Only a request that was made is ended: the creators' first immediate hide has made none.
        if (std::exchange(_holdsHighRefreshRate, false))
            Presentation->EndHighRefreshRate(HighRefreshRateType::TwoDimensional, "debug");
    }

    /// A disposed bubble is forgotten at once, so that no later hide or hand-over reuses it.
    void DisposeBubble(const Ref<IAvatarBubbleControl>& bubble) {
        if (!bubble || IsGone(bubble.Get())) return;
        RemoveChild(bubble.Get());
        bubble->Dispose();
    }

    void DisposeBubbles() {
        DisposeBubble(std::exchange(_leftAvatarBubbleControl, nullptr));
        DisposeBubble(std::exchange(_rightAvatarBubbleControl, nullptr));
        for (const auto& [handover, bubble] : std::exchange(_queuedAvatars, {})) DisposeBubble(bubble);
    }

    std::shared_ptr<HandoverInfo> _currentHandover;
    WaitingHandovers _handoverQueue;
    /// Keyed by the hand-over record itself, in the order of their arrival.
    QueuedBubbles _queuedAvatars;
    bool _keepReceiveHandoversQueued = false;
    bool _keepPassHandoversQueued = false;
    bool _holdsHighRefreshRate = false;
    Ref<IAvatarBubbleControl> _rightAvatarBubbleControl;
    Ref<IAvatarBubbleControl> _leftAvatarBubbleControl;
};

const AgentKind<IHandoverControl, HandoverScreenCreateOptions, VarnelAgentFactory> KIND([](VarnelAgentFactory& factory,
                                                                                           auto& request) {
    auto* view = factory.View<HandoverPresentation>(request);
    return Make<HandoverControl>(view, Make<HandoverAbstraction>(request.Options), request.Parent);
});

} // namespace
} // namespace QudaPlatform::CoBuilding
