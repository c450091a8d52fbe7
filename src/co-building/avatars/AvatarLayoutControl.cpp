/*
 * Keeps a set of avatar bubbles in step with the builders of a session. News from the connection
 * and the product loader enters AvatarLayoutAbstraction, which passes it on as events;
 * AvatarLayoutControl answers by making or dropping bubbles and has the view place them. The view
 * reports back which side a bubble is anchored to, so that its name opens accordingly. The
 * franchise data in the abstraction is replaced when the loader finishes, and later bubbles are
 * made with the new data. Handlers must be bound before Listen, and a bubble must be in _bubbles
 * before the view hears of it.
 */
#include "co-building/avatars/AvatarLayoutPresentation.h"
#include "co-building/avatars/IAvatarLayoutControl.h"
#include "co-building/connection/IConnectionManager.h"
#include "co-building/loading/VarnelSkuDataLoader.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "content/assets/TextureAsset.h"
#include "framework/agents/ShowHideControl.h"
#include "services/theming/FranchiseManager.h"
#include "ui-kit/display/DisplayUtility.h"

namespace QudaPlatform::CoBuilding {
namespace {

using BuilderRef = std::shared_ptr<Builder>;
using SessionRef = std::shared_ptr<Session>;

/// The session's builders and the product's box picture, and the server's news of who comes and goes.
class AvatarLayoutAbstraction final : public Abstraction {
public:
    explicit AvatarLayoutAbstraction(const AvatarLayoutControlCreateOptions& options)
        : VarnelFranchiseData(options.VarnelFranchiseData),
          _connectionManager(options.ConnectionManager),
          _skuDataLoader(options.SkuDataLoader) {}

    Event<const BuilderRef&> BuilderJoined, BuilderLeft;
    Event<const std::vector<BuilderRef>&> BuildersRefreshed;
    Event<TextureAsset*> SkuDataLoaded;
    // Within this class the member hides the type of the same name, which is why the type is
    // written with its namespace. SessionRef serves the same end beside the method Session.
    Ref<CoBuilding::VarnelFranchiseData> VarnelFranchiseData;

    // Separate from the constructor, so that the control can bind its own handlers first. Either
    // source may be null and is then skipped.
    void Listen() {
        if (IConnectionManager* connection = _connectionManager) {
            connection->OnSessionMessage += Bind(this, &AvatarLayoutAbstraction::OnSessionMessage);
            connection->OnSessionBuilders += Bind(this, &AvatarLayoutAbstraction::OnSessionBuilders);
        }
        if (IVarnelSkuDataLoader* loader = _skuDataLoader)
            loader->SkuInfoLoaded += Bind(this, &AvatarLayoutAbstraction::OnSkuInfoLoaded);
    }

    // Repeatable: the agent base disposes the abstraction once more after the control has.
    void Dispose() override {
        // Each subscription made in Listen needs its match here, or the source would go on calling
        // into an abstraction that is finished.
        if (IConnectionManager* connection = _connectionManager) {
            connection->OnSessionMessage -= Bind(this, &AvatarLayoutAbstraction::OnSessionMessage);
            connection->OnSessionBuilders -= Bind(this, &AvatarLayoutAbstraction::OnSessionBuilders);
        }
        if (IVarnelSkuDataLoader* loader = _skuDataLoader)
            loader->SkuInfoLoaded -= Bind(this, &AvatarLayoutAbstraction::OnSkuInfoLoaded);
    }

    // Having no session counts as having no builders, so callers need no case of their own for it.
    std::vector<BuilderRef> GetBuilders() const {
        const SessionRef session = Session();
        return session ? session->Builders() : std::vector<BuilderRef>{};
    }
    SessionRef Session() const { return _connectionManager ? _connectionManager->Session() : nullptr; }
    IConnectionManager* GetConnectionManager() const { return _connectionManager; }
    /// The loader's own box image.
    TextureAsset* GetBoxImage() const { return _skuDataLoader ? _skuDataLoader->GetBoxImage() : nullptr; }
    bool IsSkuDataLoading() const { return _skuDataLoader && _skuDataLoader->IsLoading(); }

    // The box image belongs to the loader, which hands it to every later layout: forget it, never unload it.
    void Cleanup() { _boxImage = nullptr; }

private:
    void OnSessionMessage(const std::string& opCode, const SessionRef& session, const BuilderRef& builder) {
        // A link that came back rejoins the party as it stands now: whoever came or went while it was lost was told
        // only in messages that the link lost.
        if (opCode == WebSocketMessageBroadcast::MessageSessionJoined) {
            if (session) BuildersRefreshed(session->Builders());
            return;
        }
        // This check comes after the rejoin case because that one needs only the session. The two
        // cases below are about one builder and mean nothing without it.
        if (!builder) return;
        if (opCode == WebSocketMessageBroadcast::MessageBuilderJoinedSession) {
            // The ring follows the session that the message brings: its newcomer may be in place of a builder whose
            // leaving was never told, and a server may tell of a builder whom the session does not hold at all.
            if (!session) return BuilderJoined(builder);
            // With A and B on show and a message that brings a session of A and C, the control
            // drops B and adds C, although the message spoke of C alone.
            BuildersRefreshed(session->Builders());
        } else if (opCode == WebSocketMessageBroadcast::MessageBuilderLeftSession)
            BuilderLeft(builder);
    }
    void OnSessionBuilders(const std::vector<BuilderRef>& builders) { BuildersRefreshed(builders); }
    void OnSkuInfoLoaded() {
        _boxImage = GetBoxImage();
        FranchiseManager* themes = _skuDataLoader->GetFranchiseManager();
        // Set before SkuDataLoaded is raised, because the control's handler reads this field to
        // find the avatars. It becomes null when there is no manager or when the current data is
        // of another class.
        VarnelFranchiseData =
            themes ? dynamic_cast<CoBuilding::VarnelFranchiseData*>(themes->CurrentFranchiseData()) : nullptr;
        SkuDataLoaded(_boxImage);
    }

    Handle<IConnectionManager> _connectionManager;
    Handle<IVarnelSkuDataLoader> _skuDataLoader;
    Handle<TextureAsset> _boxImage;
};

// Covers the whole texture, so a picture of 512 by 256 gives a sprite of that size with its pivot
// in the middle. Null means there is no picture to show, and callers then keep what the view has.
Ref<Sprite> SpriteOf(TextureAsset* boxImage) {
    if (!boxImage || !boxImage->Texture) return nullptr;
    const Vector2 size = boxImage->Texture->Size().ToVector2();
    return Make<Sprite>(boxImage->Texture, Rect({0, 0}, size), Vector2::Half);
}

/// Keeps one bubble for each builder of the session, decides their size, host badges, change button and names,
/// and lets the view place them.
class AvatarLayoutControl final : public ShowHideControl<IAvatarLayoutPresentation, AvatarLayoutAbstraction>,
                                  public virtual IAvatarLayoutControl {
public:
    using ShowHideControl::ShowHideControl;

    void SetEnableChangeAvatar(bool enable) override {
        // Remembered as well as applied: the player's bubble may not exist yet, and
        // CreateAvatarBubble reads the flag when it makes one.
        _shouldShowChangeAvatar = enable;
        for (const auto& [builder, bubble] : _bubbles)
            if (IsPlayer(*builder)) return bubble->SetEnableChangeAvatar(enable);
    }
    void SetShouldShowHostBadge(bool shouldShowHostBadge) override {
        _shouldShowHostBadge = shouldShowHostBadge;
        RefreshShowHostBadge();
    }
    void SetExternalCirclesRatioFit(float phone, float tablet) override {
        Presentation->SetExternalCirclesRatioFit(phone, tablet);
    }

    void Show(Action<> onComplete) override {
        // The picture is handed over before the view starts to show. One that the loader already
        // held when this control was made raises no further event here, so this is where it gets
        // in.
        UpdateBoxImage();
        ShowHideControl::Show(std::move(onComplete));
    }
    void ShowImmediate(Action<> onComplete) override {
        UpdateBoxImage();
        ShowHideControl::ShowImmediate(std::move(onComplete));
    }

    /// The bubbles, in the order in which they came.
    std::vector<std::pair<BuilderRef, Ref<IAvatarBubbleControl>>> Bubbles() const { return _bubbles; }

protected:
    void Construct() override {
        Control::Construct();
        Abstraction->BuildersRefreshed += Bind(this, &AvatarLayoutControl::OnBuildersRefreshed);
        Abstraction->BuilderJoined += Bind(this, &AvatarLayoutControl::OnBuilderJoined);
        Abstraction->BuilderLeft += Bind(this, &AvatarLayoutControl::RemoveBuilder);
        Abstraction->SkuDataLoaded += Bind(this, &AvatarLayoutControl::OnSkuDataLoaded);
        Presentation->OnBuilderAdded += Bind(this, &AvatarLayoutControl::OnBuilderAdded);
        Presentation->OnBuilderPositionRefreshed += Bind(this, &AvatarLayoutControl::OnBuilderPositionRefreshed);
        // The avatars do not wait for a box picture that failed or that the product lacks.
        _skuDataLoaded = !Abstraction->IsSkuDataLoading();
        // News can arrive from here on, so the handlers and _skuDataLoaded have to be in place.
        // Whatever happened earlier is picked up by RefreshAvatars, which reads the session as it
        // stands.
        Abstraction->Listen();
        RefreshAvatars();
    }

    void OnDispose() override {
        Abstraction->BuildersRefreshed -= Bind(this, &AvatarLayoutControl::OnBuildersRefreshed);
        Abstraction->BuilderJoined -= Bind(this, &AvatarLayoutControl::OnBuilderJoined);
        Abstraction->BuilderLeft -= Bind(this, &AvatarLayoutControl::RemoveBuilder);
        Abstraction->Cleanup();
        Abstraction->Dispose();
        _skuDataLoaded = false;
    }

private:
    using Entry = std::pair<BuilderRef, Ref<IAvatarBubbleControl>>;

    // Asks the session anew each time instead of keeping the answer. Without a session nobody
    // counts as the player, and IsHost follows the same rule.
    bool IsPlayer(const Builder& builder) const {
        const SessionRef session = Abstraction->Session();
        return session && builder.IsPlayer(*session);
    }
    bool IsHost(const Builder& builder) const {
        const SessionRef session = Abstraction->Session();
        return session && builder.IsHost(*session);
    }
    // Compares by IsSameBuilder and not by pointer, so another object that stands for the same
    // builder still matches. IsMapKey is the check by pointer.
    static bool Contains(const std::vector<BuilderRef>& builders, const Builder& builder) {
        return std::ranges::any_of(builders, [&](const BuilderRef& other) { return other->IsSameBuilder(&builder); });
    }
    // A copy, so that callers can walk through it while RemoveBuilder erases from _bubbles.
    std::vector<BuilderRef> MapBuilders() const {
        std::vector<BuilderRef> builders;
        builders.reserve(_bubbles.size());
        for (const Entry& entry : _bubbles) builders.push_back(entry.first);
        return builders;
    }
    // Both ids have to match. The result points into _bubbles, so it must not be kept across a
    // call that adds or removes a bubble.
    Entry* FindById(const std::string& builderId, const std::string& installId) {
        const auto found = std::ranges::find_if(_bubbles, [&](const Entry& entry) {
            return entry.first->Id == builderId && entry.first->InstallId == installId;
        });
        return found == _bubbles.end() ? nullptr : &*found;
    }

    void RefreshAvatars() {
        const std::vector<BuilderRef> session = Abstraction->GetBuilders();
        const std::vector<BuilderRef> mapped = MapBuilders();
        // The empty callback leaves out AddBuilder, since the view gets the complete list in one
        // SetBuilders call below. Using both would give it each builder twice.
        for (const BuilderRef& builder : session)
            if (builder && !Contains(mapped, *builder)) CreateAvatarBubble(builder, {});
        for (const BuilderRef& builder : mapped)
            if (!Contains(session, *builder)) RemoveBuilder(builder);
        std::vector<AvatarDisplayInfo> infos;
        infos.reserve(_bubbles.size());
        for (const Entry& entry : _bubbles) infos.push_back(DisplayInfoOf(*entry.first, *entry.second));
        Presentation->SetBuilders(std::move(infos));
        RefreshBuildersSize();
    }

    // Carries ids instead of the builder, because the view answers with the same ids and FindById
    // leads from them back to the bubble.
    AvatarDisplayInfo DisplayInfoOf(const Builder& builder, IAvatarBubbleControl& bubble) const {
        return {.ViewRect = bubble.GetViewRect(),
                .BuilderId = builder.Id,
                .InstallId = builder.InstallId,
                .BuilderIndex = builder.BuilderIndex,
                .IsPlayer = IsPlayer(builder)};
    }

    void CreateAvatarBubble(const BuilderRef& builder, Action<IAvatarBubbleControl*> onCreate) {
        const bool isPlayer = IsPlayer(*builder);
        AvatarBubbleControlCreateOptions options{.Builder = builder,
                                                 .ConnectionManager = Abstraction->GetConnectionManager(),
                                                 .VarnelFranchiseData = Abstraction->VarnelFranchiseData};
        const Ref<IAvatarBubbleControl> bubble = CreateChild<IAvatarBubbleControl>(
            std::move(options), SortOrderArgument::NoOverride(), Presentation->GetAvatarsRoot());
        // A first size without animation that ignores how many bubbles there are. The callers run
        // RefreshBuildersSize afterwards, which settles it for all of them.
        bubble->SetSize(DisplayUtility::IsTablet() ? AvatarBubbleSize::extraLarge : AvatarBubbleSize::large, 0);
        bubble->ShowHostBadge(_shouldShowHostBadge && IsHost(*builder));
        bubble->SetMaskEnabled(false);
        if (isPlayer) bubble->SetEnableChangeAvatar(_shouldShowChangeAvatar);
        // A bubble made while the product data is still loading starts as not loaded, and
        // OnSkuDataLoaded switches it over later.
        bubble->SetAvatarLoadedState(_skuDataLoaded);
        // Stored before the callback runs. The callback tells the view, and if the view raises
        // OnBuilderAdded in response, FindById must already find this entry.
        _bubbles.emplace_back(builder, bubble);
        if (onCreate) onCreate(bubble);
    }

    void AddBuilder(const BuilderRef& builder, IAvatarBubbleControl* bubble) {
        Presentation->AddBuilder(DisplayInfoOf(*builder, *bubble));
        // One more builder can change the size of all: the fifth on a tablet takes every bubble
        // from extraLarge down to large.
        RefreshBuildersSize();
    }

    void RemoveBuilder(const BuilderRef& builder) {
        const auto found = std::ranges::find_if(
            _bubbles, [&](const Entry& entry) { return entry.first->IsSameBuilder(builder.get()); });
        if (found != _bubbles.end()) {
            // Copied out of the list, so the builder and the bubble remain at hand through the
            // calls below, whatever those do to the element itself.
            const Entry entry = *found;
            // The view lets go of the bubble before it is disposed, so that it does not go on
            // placing a rectangle whose owner is finished.
            Presentation->RemoveBuilder(entry.first->Id, entry.first->InstallId);
            RemoveChild(entry.second);
            entry.second->Dispose();
            _bubbles.erase(std::ranges::find(_bubbles, entry));
        }
        // Run even if nobody was found: the session may by now name another host, and the badges
        // ask it afresh.
        RefreshShowHostBadge();
        RefreshBuildersSize();
    }

    void RefreshShowHostBadge() {
        for (const auto& [builder, bubble] : _bubbles) bubble->ShowHostBadge(_shouldShowHostBadge && IsHost(*builder));
    }

    void RefreshBuildersSize() {
        // Phones use large whatever the count. Tablets use extraLarge for up to four bubbles and
        // large from five on.
        const AvatarBubbleSize size =
            _bubbles.size() > 4 || !DisplayUtility::IsTablet() ? AvatarBubbleSize::large : AvatarBubbleSize::extraLarge;
        for (const auto& [builder, bubble] : _bubbles) bubble->SetSize(size, 0);
    }

    void UpdateBoxImage() {
        // Without a picture nothing is set, so one that the view received earlier stays.
        if (Ref<Sprite> sprite = SpriteOf(Abstraction->GetBoxImage())) Presentation->SetBoxImage(std::move(sprite));
    }

    // Brings the bubbles in line with a full list. Builders who stay keep their bubble and are not
    // announced to the view again; only the differences go through RemoveBuilder and AddBuilder.
    void OnBuildersRefreshed(const std::vector<BuilderRef>& builders) {
        const std::vector<BuilderRef> snapshot = MapBuilders();
        for (const BuilderRef& builder : snapshot)
            if (!Contains(builders, *builder)) RemoveBuilder(builder);
        for (const BuilderRef& builder : builders) {
            // The snapshot dates from before this loop, so it does not know the builders just
            // added. IsMapKey looks at the live list and stops an object that is listed twice from
            // getting a second bubble.
            if (!builder || Contains(snapshot, *builder) || IsMapKey(builder)) continue;
            // The callback takes its own copy of the builder's shared pointer, so it does not
            // depend on the caller's list.
            CreateAvatarBubble(
                builder, Bind(this, [this, builder](IAvatarBubbleControl* bubble) { AddBuilder(builder, bubble); }));
        }
    }

    bool IsMapKey(const BuilderRef& builder) const {
        return std::ranges::any_of(_bubbles, [&](const Entry& entry) { return entry.first == builder; });
    }

    void OnBuilderJoined(const BuilderRef& builder) {
        // A repeated message about somebody already on show changes nothing.
        if (Contains(MapBuilders(), *builder) || IsMapKey(builder)) return;
        CreateAvatarBubble(builder,
                           Bind(this, [this, builder](IAvatarBubbleControl* bubble) { AddBuilder(builder, bubble); }));
    }

    void OnSkuDataLoaded(TextureAsset* boxImage) {
        // Set first, so that names asked for from now on may show and later bubbles start out as
        // loaded.
        _skuDataLoaded = true;
        if (Ref<Sprite> sprite = SpriteOf(boxImage)) Presentation->SetBoxImage(std::move(sprite));
        const VarnelFranchiseData* theme = Abstraction->VarnelFranchiseData;
        for (const auto& [builder, bubble] : _bubbles) {
            // Each bubble gets the new avatars before it is told that loading is over. Without a
            // usable theme it gets null.
            bubble->UpdateAvatar(theme ? theme->GetAvatarsData() : nullptr);
            bubble->SetAvatarLoadedState(true);
        }
    }

    void OnBuilderAdded(const std::string& builderId, const std::string& installId, bool isPlayer,
                        bool isAnchoredToRight) {
        // The view may speak of a builder who has left in the meantime, and then nothing happens.
        // Before the product data is there the call asks for a hidden name. The last argument is 0
        // for the player and 2 for everybody else.
        if (Entry* entry = FindById(builderId, installId))
            entry->second->ShowNameBubble(_skuDataLoaded, isAnchoredToRight, isPlayer ? 0.0f : 2.0f);
    }

    void OnBuilderPositionRefreshed(const std::string& builderId, const std::string& installId,
                                    bool isAnchoredToRight) {
        // Passes on the new side alone and does not ask for the name to be shown or hidden.
        if (Entry* entry = FindById(builderId, installId)) entry->second->SetMirrorNameBubble(isAnchoredToRight);
    }

    // A list and not a map, which preserves the order of arrival. Lookups walk through it from the
    // start.
    std::vector<Entry> _bubbles;
    bool _shouldShowHostBadge = false;
    bool _shouldShowChangeAvatar = false;
    bool _skuDataLoaded = false;
};

const AgentKind<IAvatarLayoutControl, AvatarLayoutControlCreateOptions, VarnelAgentFactory>
    KIND([](VarnelAgentFactory& factory, auto& request) {
        auto* view = factory.View<AvatarLayoutPresentation>(request);
        // The view gets the same franchise data that the abstraction takes from the options, and
        // gets it before the control is made, so it is there when the control begins to use the
        // view.
        view->SetFranchiseData(request.Options.VarnelFranchiseData);
        return Make<AvatarLayoutControl>(view, Make<AvatarLayoutAbstraction>(request.Options), request.Parent);
    });

} // namespace
} // namespace QudaPlatform::CoBuilding
