/*
 * Connects the code entry screen with the launcher above it and with the messages of the
 * connection. A complete code comes from the presentation as an event and goes up as another, with
 * the back button switched off just before. A refusal comes back as a connection message and is
 * answered here, while hiding the screen is the other way in which the button is switched on
 * again. The subscriptions to the presentation and the connection are made in Construct.
 */
#include "co-building/connection/IConnectionManager.h"
#include "co-building/launcher/ILauncherControl.h"
#include "co-building/launcher/party-code/IPartyCodeInputControl.h"
#include "co-building/launcher/party-code/PartyCodeInputPresentation.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "services/audio/AudioLibrary.h"
#include "services/audio/Sounds.h"

namespace QudaPlatform::CoBuilding {
namespace {

constexpr auto WRONG_PIN_SOUND = "vn_wrong_pin_code";

/// Two low buzzes, which say "not that one" without a fright.
const LibrarySound WRONG_PIN(AudioLibrary::VARNEL, WRONG_PIN_SOUND,
                             {{.Length = 0.12f, .Hertz = 220, .EndHertz = 180, .Volume = 0.25f},
                              {.Start = 0.16f, .Length = 0.16f, .Hertz = 200, .EndHertz = 150, .Volume = 0.25f}});

using PartyCodeInputAbstraction = BaseLauncherScreenAbstraction;

/// Sends a typed party code up to the launcher, which joins with it, and answers a refusal itself. The launcher's back
/// button is off from the sending until the answer.
class PartyCodeInputControl final
    : public BaseLauncherScreenControl<IPartyCodeInputPresentation, PartyCodeInputAbstraction>,
      public virtual IPartyCodeInputControl {
public:
    using BaseLauncherScreenControl::BaseLauncherScreenControl;

    // After a submitted code the back button is still off when the screen leaves, so it is
    // switched on before the base starts hiding; otherwise the next screen would inherit a dead
    // button.
    void Hide(Action<> onComplete) override {
        ToggleLoading(false);
        BackActionAllowChanged(true);
        BaseLauncherScreenControl::Hide(std::move(onComplete));
    }

    void HideImmediate(Action<> onComplete) override {
        BackActionAllowChanged(true);
        BaseLauncherScreenControl::HideImmediate(std::move(onComplete));
    }

protected:
    // The presentation's own requests about the back button go through the same method as the
    // control's, so the launcher hears of both in one form. The last call gives the button a known
    // state from the start.
    void Construct() override {
        BaseLauncherScreenControl::Construct();
        Presentation->PinSubmitted += Bind(this, &PartyCodeInputControl::PinSubmitted);
        Presentation->BackActionAllowed += Bind(this, &PartyCodeInputControl::BackActionAllowChanged);
        if (IConnectionManager* connection = Abstraction->ConnectionManager.Get())
            connection->OnSimpleMessage += Bind(this, &PartyCodeInputControl::OnPinError);
        BackActionAllowChanged(true);
    }

    // Unsubscribes while the presentation and the abstraction are still in place, so before the
    // base disposes. A subscription left on the connection would let a later message call into a
    // disposed control.
    void OnDispose() override {
        Presentation->PinSubmitted -= Bind(this, &PartyCodeInputControl::PinSubmitted);
        if (IConnectionManager* connection = Abstraction->ConnectionManager.Get())
            connection->OnSimpleMessage -= Bind(this, &PartyCodeInputControl::OnPinError);
        BaseLauncherScreenControl::OnDispose();
    }

    std::unique_ptr<EventArgument> GenerateBackButtonEventArgument() override {
        return std::make_unique<PartyCodeInputBackButtonEventArgument>();
    }

private:
    void BackActionAllowChanged(bool allowed) {
        LauncherBackButtonSetStateEventArgument event;
        event.Interactable = allowed;
        Notify(event);
    }

    // The button goes off before the code is sent. In the reverse order, a refusal that came back
    // during Notify would switch it on first, and this call would then leave it off.
    void PinSubmitted(const std::string& pin) {
        BackActionAllowChanged(false);
        PartyCodeInputSubmitEventArgument event;
        event.PinCode = pin;
        Notify(event);
    }

    // The connection reports other kinds of message through the same event, so all but the refusal
    // of a code are ignored. The back button comes on last, once the screen shows the failure and
    // takes keys again.
    void OnPinError(const std::string& messageType) {
        if (messageType != WebSocketMessageBroadcast::MessageWrongOrExpiredPincode) return;
        if (IAudioManager* audio = GetAudioManager()) audio->PlaySfxForId(WRONG_PIN_SOUND, 0, false);
        ToggleLoading(false);
        Presentation->OnWrongPinEntered();
        BackActionAllowChanged(true);
    }
};

const AgentKind<IPartyCodeInputControl, PartyCodeInputControlCreateOptions, VarnelAgentFactory>
    KIND([](VarnelAgentFactory& factory, auto& request) {
        auto* view = factory.View<PartyCodeInputPresentation>(request);
        view->GetSceneObject()->Name = "PartyCodeInput";
        return Make<PartyCodeInputControl>(view, Make<PartyCodeInputAbstraction>(request.Options), request.Parent,
                                           factory.AudioManager, request.Options);
    });

} // namespace
} // namespace QudaPlatform::CoBuilding
