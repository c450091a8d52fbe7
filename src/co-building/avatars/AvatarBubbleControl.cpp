/*
 * Ties one avatar bubble on screen to the builder it stands for. The callback at the end makes the
 * view, the state object and the control; the control then fills the view once and starts to
 * listen for session messages. A server-side avatar change travels from the connection through the
 * state object to the control, which lets the view animate to the new icon. Taps travel the other
 * way, from a view event through a control handler to `Notify`.
 */
#include "co-building/avatars/AvatarBubblePresentation.h"
#include "co-building/connection/IConnectionManager.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "framework/agents/ShowHideControl.h"

namespace QudaPlatform::CoBuilding {
namespace {

using BuilderRef = std::shared_ptr<Builder>;

/// The builder shown and the theme's avatars; it follows the server's avatar changes of that builder.
class AvatarBubbleAbstraction final : public Abstraction {
public:
    // The avatars pointer is not owned, so its target has to live as long as the bubble uses it.
    // It is null when the options carry no franchise data; the view then draws no avatar until
    // `UpdateAvatar` brings some.
    explicit AvatarBubbleAbstraction(const AvatarBubbleControlCreateOptions& options)
        : _isDisconnected(options.IsDisconnected),
          _connectionManager(options.ConnectionManager),
          _builder(options.Builder),
          _avatarsData(options.VarnelFranchiseData ? options.VarnelFranchiseData->GetAvatarsData() : nullptr) {}

    Event<int> BuilderAvatarChanged;

    void Listen() {
        if (IConnectionManager* connection = _connectionManager)
            connection->OnSessionMessage += Bind(this, &AvatarBubbleAbstraction::OnSessionMessage);
    }

    // The connection manager outlives every bubble, so a disposed one must stop hearing it.
    void Dispose() override {
        if (IConnectionManager* connection = _connectionManager)
            connection->OnSessionMessage -= Bind(this, &AvatarBubbleAbstraction::OnSessionMessage);
    }

    bool IsDisconnected() const { return _isDisconnected; }
    bool IsPlayer() const { return _builder && _builder->State.IsPlayer; }
    // -1 stands for no builder and is handed to the view like any other index.
    int GetAvatarIndex() const { return _builder ? _builder->AvatarIndex : -1; }
    const IAvatarsData* GetAvatarsData() const { return _avatarsData; }
    void SetAvatarsData(const IAvatarsData* avatarsData) { _avatarsData = avatarsData; }

private:
    // Messages about other builders, other kinds of message and a bubble without a builder end
    // here, so the event speaks only for the builder shown.
    void OnSessionMessage(const std::string& opCode, const std::shared_ptr<Session>&, const BuilderRef& builder) {
        if (opCode != WebSocketMessageBroadcast::MessageAvatarChanged || !builder || !_builder ||
            !_builder->IsSameBuilder(builder.get()))
            return;
        // Replaced before the event is raised, so a handler that asks for the index already gets
        // the new one. The index is not compared with the old one: a message that repeats it still
        // plays the swap.
        _builder = builder;
        BuilderAvatarChanged(builder->AvatarIndex);
    }

    const bool _isDisconnected;
    Handle<IConnectionManager> _connectionManager;
    BuilderRef _builder;
    const IAvatarsData* _avatarsData;
};

/// Fills the view from its builder once, swaps the icon when the server changes that builder's avatar, and turns the
/// view's taps into events.
class AvatarBubbleControl final : public ShowHideControl<IAvatarBubblePresentation, AvatarBubbleAbstraction>,
                                  public virtual IAvatarBubbleControl {
public:
    using ShowHideControl::ShowHideControl;

    RectTransform* GetViewRect() const override { return Presentation->GetRectTransform(); }
    void SetEnableChangeAvatar(bool show) override { Presentation->SetEnableChangeAvatar(show); }
    // The empty text makes the view choose the words itself: the avatar's name for others, the
    // own-user marker for the player. The final false keeps the player's bubble on that marker.
    void ShowNameBubble(bool show, bool mirror, float duration) override {
        Presentation->ShowNameBubble(show, mirror, {}, duration, false);
    }
    void SetMirrorNameBubble(bool mirror) override { Presentation->MirrorNameBubble(mirror); }
    void ShowHostBadge(bool show) override { Presentation->ShowHostBadge(show); }
    void SetSize(AvatarBubbleSize size, float duration) override { Presentation->SetSize(size, duration, 1); }
    // The duration is dropped, because the view applies an override size at once.
    void SetOverrideSize(AvatarBubbleSize size, float width, float) override {
        Presentation->SetOverrideSize(size, width);
    }
    void SetMaskEnabled(bool isEnabled) override { Presentation->SetMaskEnabled(isEnabled); }
    void SetInteractionState(AvatarState state) override { Presentation->SetInteractionState(state); }
    void ShowRepairBadge(bool show) override { Presentation->ShowRepair(show); }
    void SetAvatarLoadedState(bool loaded) override { Presentation->SetAvatarLoadedState(loaded); }
    void UpdateAvatar(const IAvatarsData* avatarsData) override {
        // Both sides keep the pointer, so both are changed before the redraw; the view would
        // otherwise draw from the old data.
        Abstraction->SetAvatarsData(avatarsData);
        Presentation->SetAvatarsData(avatarsData);
        Presentation->UpdateAvatar(true);
    }
    AvatarState GetInteractionState() const override { return Presentation->GetInteractionState(); }
    void ShowLoading(bool show) override { Presentation->ShowLoading(show); }

protected:
    void Construct() override {
        Control::Construct();
        Abstraction->BuilderAvatarChanged += Bind(this, &AvatarBubbleControl::OnBuilderAvatarChanged);
        // The avatars come before the index, since setting the index draws at once and drawing
        // without them does nothing.
        Presentation->SetAvatarsData(Abstraction->GetAvatarsData());
        Presentation->IconClicked += Bind(this, &AvatarBubbleControl::OnIconClicked);
        Presentation->ChangeAvatarClicked += Bind(this, &AvatarBubbleControl::OnChangeAvatarClicked);
        Presentation->SetAvatarIndex(Abstraction->GetAvatarIndex(), true);
        Presentation->SetIsPlayer(Abstraction->IsPlayer());
        Presentation->ShowDisconnected(Abstraction->IsDisconnected());
        // Last, so that no avatar message can start a swap on a view that is still being filled.
        Abstraction->Listen();
    }

    void OnDispose() override {
        Presentation->ChangeAvatarClicked -= Bind(this, &AvatarBubbleControl::OnChangeAvatarClicked);
        Abstraction->BuilderAvatarChanged -= Bind(this, &AvatarBubbleControl::OnBuilderAvatarChanged);
    }

private:
    // Not immediate, unlike the first fill: the old icon shrinks away before the new one is drawn.
    void OnBuilderAvatarChanged(int avatarIndex) { Presentation->SetAvatarIndex(avatarIndex, false); }

    void OnIconClicked(int iconIndex) {
        AvatarIconClickedEventArgument event;
        event.IconIndex = iconIndex;
        Notify(event);
    }

    void OnChangeAvatarClicked() {
        ChangeAvatarClickedEventArgument event;
        Notify(event);
    }
};

const AgentKind<IAvatarBubbleControl, AvatarBubbleControlCreateOptions, VarnelAgentFactory>
    KIND([](VarnelAgentFactory& factory, auto& request) {
        auto* view = factory.View<AvatarBubblePresentation>(request);
        return Make<AvatarBubbleControl>(view, Make<AvatarBubbleAbstraction>(request.Options), request.Parent);
    });

} // namespace
} // namespace QudaPlatform::CoBuilding
