#include "host/driver/TogetherTour.h"

#include "engine/json/JsonValue.h"
#include "engine/text/Strings.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <string>
#include <utility>

namespace QudaHostApp {
namespace {

using Engine::JsonValue;

constexpr double PAUSE_SECONDS = 0.25;
/// What waits on the server or on the other devices ends when it comes, or when the library tells that it never will
/// (the link lost for good, the party over, the experience ended): neither the library's clock nor the frames, which
/// run at the frame rate while the server is awaited or the machine's workers are busy, can tell a slow server or
/// device from one that has stopped. This limit only ends a hang: at a load of 108 to 134 a whole party took 23
/// minutes.
constexpr std::chrono::minutes MOST_TIME_WAITING_ON_OTHERS{30};
constexpr double MOST_SECONDS_WAITING_ON_OTHERS = std::chrono::seconds(MOST_TIME_WAITING_ON_OTHERS).count();
/// The lobby's buttons: the host's start, and everybody else's wait for the host, which takes no tap.
constexpr auto START_BUTTON = "StartButton";
constexpr auto WAIT_BUTTON = "WaitButton";
/// The lobby's words of who has come, on its sheet.
constexpr auto LOBBY_WORDS = "SubTitle";
/// Each builder's bubble on the lobby's ring, by the builder's number.
constexpr std::string_view RING_BUBBLE = "Builder";
/// The bricks that burst over the word that the party code let the builder in.
constexpr auto CODE_CONFIRMED_BRICKS = "BricksImage";
/// The host-or-join screen's card of a party that the app was in when it was closed.
constexpr auto CONTINUE_BUTTON = "ContinueCardButton";
constexpr auto AVATAR_READY_BUTTON = "AvatarEditorReadyButton";
constexpr auto PHOTO_CARD_BUTTON = "PhotoMomentCard(Clone)/Button";
/// On the library's clock, without the frames in which the end film loads from the server.
constexpr double MOST_SECONDS_OF_CELEBRATION = 60;
/// What the celebration logs as its confetti begins to fall.
constexpr auto CONFETTI = "Confetti isPlaying: True";
/// The screen that the hub reports as the celebration of the finished model begins; its confetti follows.
constexpr auto CELEBRATION_SCREEN = "\"name\":\"DuZE Celebration\"";
/// The picture of the celebration's figure of each builder, by its place in the row.
constexpr auto CELEBRATION_FIGURE = "AvatarContainer/AvatarParent_{}/AvatarImage(Clone)/Figure";
/// A figure that has risen is drawn at full strength; one that the screen shows whole has this much of it in sight,
/// the rest being the rim that blends into what lies around it.
constexpr float RISEN_OPACITY = 0.99f;
constexpr float LEAST_SHARE_SEEN = 0.97f;
/// A button that has come in: its soft shadow blends into the screen behind it.
constexpr float LEAST_SHARE_OF_BUTTON_SEEN = 0.9f;
/// A card's soft shadow falls on the menu's darkened backdrop, which the screen shows darker than the card alone draws
/// it: the rest of a card that the screen shows whole.
constexpr float LEAST_SHARE_OF_CARD_SEEN = 0.95f;
/// The cards that the model menu may hold: the film's, the survey's and the photo's, each with a picture of its own
/// that is drawn at the card's strength.
struct MenuCard {
    const char* Card;
    const char* Picture;
};
constexpr std::array MODEL_MENU_CARDS{
    MenuCard{"Cards/VideoCard(Clone)", "Cards/VideoCard(Clone)/Cover"},
    MenuCard{"Cards/NpsCard(Clone)", "Cards/NpsCard(Clone)/Smile"},
    MenuCard{"Cards/PhotoMomentCard(Clone)", "Cards/PhotoMomentCard(Clone)/Model"},
};
/// The buttons in the corners of the screen under the menu, which its backdrop dims, and its own close button: a card
/// that meets one stands crowded by it.
constexpr std::array MENU_CORNER_BUTTONS{"FinishedButton", "TroubleshooterButton", "ElementListButton",
                                         "CloseArea/Close"};
/// A builder who waits in the hand-over screen's row for their turn.
constexpr auto QUEUED_BUBBLE = "AvatarContainer/AvatarBubble(Clone)";
constexpr auto TRAY_STICKER = "Tray/Grid/Sticker(Clone)";
constexpr auto EDITED_PHOTO = "Polaroid/Photo";
/// The stages of the group photo, as they stand on the screen.
constexpr auto COUNTDOWN = "TakePhoto/CountDown";
constexpr auto UNDEVELOPED_PHOTO = "Reveal/Undeveloped";
constexpr auto DEVELOPED_PHOTO = "Reveal/Developed";
constexpr auto DEVELOPED_PHOTO_CARD = "Developed/Photo";
constexpr auto EDITOR = "Edit/Container";
/// Each stage of the photo follows the last within seconds of the library's clock, which a busy machine stretches.
constexpr double MOST_SECONDS_OF_PHOTO_STAGE = 60;
/// In which a tap on the photo card shows what it did.
constexpr double SECONDS_FOR_A_TAP_TO_TELL = 3;
/// What the photo logs once its flash has faded off the undeveloped photo, and once the developed photo has faded in
/// over the darkened backdrop.
constexpr std::string_view FLASH_FADED = "[PhotoIntro] AnimateFlash completed";
constexpr std::string_view PHOTO_DEVELOPED = "[PhotoIntro] ShowDevelopedPhoto completed";
/// The step view's button, which it offers once an earlier step of the sub-build came from somebody else.
constexpr auto TROUBLESHOOTER_BUTTON = "MediumTonalTroubleshooterButton";
/// The troubleshooter's own button, which shows that it opened.
constexpr auto TROUBLESHOOTER_FORWARD = "MediumTonalRightArrowButton";
/// What the library logs as a sub-build handed to this builder comes onto the hand-over screen.
constexpr std::string_view HANDOVER_RECEIVED = "] Handover received: ";
/// The local builder's bubble on the hand-over screen, there from the frame in which the screen shows.
constexpr auto HANDOVER_BUILDER = "LeftCircle/Slot/AvatarBubble(Clone)";
constexpr auto HANDOVER_PICTURE = "SubBuildImage";
/// The face of the hand-over screen's other builder: in the right circle, or beside the column once the builder has
/// come from the waiting row.
constexpr auto HANDOVER_OTHER_BUILDER = "RightCircle/Slot/AvatarBubble(Clone)/Main/Background";
constexpr auto HANDOVER_NEXT_BUILDER = "Fit/AvatarBubble(Clone)/Main/Background";
constexpr auto HANDOVER_OWN_BUILDER = "LeftCircle/Slot/AvatarBubble(Clone)/Main/Background";
/// How far, in screen pixels, a builder may stand from where the circles say.
constexpr float MOST_PIXELS_ASTRAY = 3;
/// The longest that the server may leave a builder without news while others build, and a builder held on its first
/// step hears only of whole sub-builds that the others finish.
constexpr auto MOST_TIME_WITHOUT_NEWS = MOST_TIME_WAITING_ON_OTHERS;
/// From a popup's buttons standing in place until its card has risen, on a busy machine.
constexpr double POPUP_ENTRANCE_SECONDS = 2;
/// What the connection logs when its socket fails, as when the link is cut.
constexpr std::string_view SOCKET_FAILED = "Error! ";
/// What the connection logs of each action that it sends, and the actions that the server never answers.
constexpr std::string_view ACTION_SENT = "SendWebSocketMessage ";
constexpr std::array<std::string_view, 3> UNANSWERED_ACTIONS{"\"action\":\"keepalive\"", "\"action\":\"leavesession\"",
                                                             "\"action\":\"acknowledgehandover\""};
/// An answer of the server that refuses what the device asked.
constexpr std::string_view REFUSED = "\"IsSuccess\":false";
/// The popups that follow a lost link, each standing on the screen under its name: the offer to rejoin, the word after
/// a try that failed that the party cannot be reached, with the offer to try again, the word that only leaving is left,
/// and the word that the party is over; in the place of the first three, the word that the server that turned the
/// rejoin away is busy, and then that it is busy still.
constexpr auto REJOIN_POPUP = "ReconnectPopup";
constexpr auto PARTY_UNREACHABLE_POPUP = "PartyUnreachablePopup";
constexpr auto PARTY_LOST_POPUP = "PartyLostPopup";
constexpr auto SERVER_BUSY_POPUP = "PartyServerBusyPopup";
constexpr auto SERVER_STILL_BUSY_POPUP = "PartyServerStillBusyPopup";
constexpr auto PARTY_OVER_POPUP = "PartyEndedPopup";
/// The popup of a start of the building phase that failed.
constexpr auto START_FAILED_POPUP = "SkuFailedPopup";
/// How long the home screen may take to ask the server about the party that it would offer to continue.
constexpr double HOME_SETTLE_SECONDS = 3;
/// Its title, beside the picture on a phone held sideways and under it elsewhere. The card rises once its words have
/// been laid out, and until then the screen shows the dimmed step alone.
constexpr std::array PARTY_OVER_TITLES{"PartyEndedPopup/Panel/Card/Texts/Scroll/Content/Title",
                                       "PartyEndedPopup/Panel/Card/Scroll/Content/Title"};
/// How long a popup's card may take to rise on the library's clock, however long the machine takes over its frames.
constexpr double MOST_SECONDS_FOR_A_POPUP = 30;
/// A child who has tried to rejoin this often without being let in or told why has met an offer that never ends.
constexpr int MOST_TRIES_TO_REJOIN = 20;
/// A server that has said nothing for this long is pictured, once until it speaks again.
constexpr std::chrono::seconds SILENCE{20};
/// A step that is told to the tour's owner now and then, and not each one.
constexpr int STEPS_BETWEEN_PICTURES = 8;

/// What the library names in reach a finger can touch: each has a place on the screen. A panel that slid off the
/// screen to hide, as the step view's top panel does while a bag waits, takes its buttons out of reach with it; one
/// reported in reach beside the screen takes a tap that is lost while it stays in reach.
void ExpectReachOnScreen(Point screen) {
    for (const std::string& name : TappableNames()) {
        Point place{-1, -1};
        quda_find_object(name.c_str(), &place.X, &place.Y);
        if (!IsOnScreen(place, screen))
            throw HostError(fmt::format("'{}' is in reach at ({}, {}), beside the screen of {} by {}", name, place.X,
                                        place.Y, screen.X, screen.Y));
    }
}

/// Whether the object is drawn at full strength: whatever faded it in has ended.
bool IsDrawnWhole(const std::string& name) {
    QudaDrawnObject drawn;
    return quda_drawn_object(name.c_str(), 0, false, &drawn) && drawn.opacity >= RISEN_OPACITY;
}

/// The builders' bubbles on the lobby's ring that a touch would reach.
std::vector<std::string> RingBubbles() {
    std::vector<std::string> bubbles;
    for (std::string& name : TappableNames())
        if (name.size() > RING_BUBBLE.size() && name.starts_with(RING_BUBBLE) &&
            std::ranges::all_of(name.substr(RING_BUBBLE.size()), [](char c) { return c >= '0' && c <= '9'; }))
            bubbles.push_back(std::move(name));
    return bubbles;
}

/// Whether the screen shows the building phase, or a popup over it.
bool IsBuilding() {
    return IsInReach("BuildButton") || IsInReach("NextButton") || IsInReach("CompletionButton") ||
           IsInReach("PrimaryButton") || IsInReach("ConfirmButton");
}

bool Overlap(const QudaDrawnObject& a, const QudaDrawnObject& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

/// The server's messages arrive as log lines of their whole text.
bool IsMessage(const BridgeEvent& event) {
    return event.Name == "OnVexelLog" && event.Text.starts_with('{') &&
           Engine::Strings::Contains(event.Text, "\"MessageType\":");
}

/// The type that a message of the server names, as in `"MessageType":"buildstep"`.
std::string_view TypeOf(std::string_view message) {
    constexpr std::string_view MARKER = "\"MessageType\":\"";
    const std::size_t start = message.find(MARKER);
    if (start == std::string_view::npos) return {};
    const std::string_view rest = message.substr(start + MARKER.size());
    return rest.substr(0, rest.find('"'));
}

/// The name of the step that a "buildstep" message deals, as in `"StepName":"Finial 1"`.
std::string StepNameOf(std::string_view message) {
    const std::optional<JsonValue> parsed = JsonValue::TryParse(message);
    if (!parsed) return {};
    const JsonValue& name = (*parsed)["Message"]["StepName"];
    return name.IsString() ? name.AsString() : std::string();
}

} // namespace

bool TogetherTour::Stillness::Holds(const std::vector<std::string>& names, double librarySeconds) {
    // A slide goes past its place and back, and turns there for a frame or two: what has stood in one place for a
    // while of the library's clock has come to rest, however many frames a busy machine draws in it.
    constexpr double STILL_SECONDS = 0.4;
    constexpr int STILL_FRAMES = 2;
    std::vector<Point> places;
    for (const std::string& name : names) {
        QudaDrawnObject drawn;
        if (!quda_drawn_object(name.c_str(), 0, false, &drawn)) {
            _places.clear();
            return false;
        }
        // Its corners, so that what grows in place moves too.
        places.push_back({drawn.x, drawn.y});
        places.push_back({drawn.x + drawn.width, drawn.y + drawn.height});
    }
    const bool isInPlace = places.size() == _places.size() && std::ranges::equal(places, _places, [](Point a, Point b) {
                               return std::hypot(a.X - b.X, a.Y - b.Y) < 0.5f;
                           });
    if (!isInPlace) {
        _stillSince = librarySeconds;
        _stillFrames = 0;
    } else {
        ++_stillFrames;
    }
    _places = std::move(places);
    return _stillFrames >= STILL_FRAMES && librarySeconds - _stillSince >= STILL_SECONDS;
}

bool TogetherTour::LobbyStands(const char* button, int builders, Stillness& stillness) {
    // The sheet slides and fades in with its words, and each builder's bubble flies onto the ring as it comes; the
    // loading screen of the building phase may already stand over them. The button may beat on its own.
    if (_driver.IsLoading() || !_driver.Has(button)) return false;
    std::vector<std::string> shown = RingBubbles();
    if (static_cast<int>(shown.size()) < builders) return false;
    shown.emplace_back(LOBBY_WORDS);
    return stillness.Holds(shown, _driver.LibrarySeconds()) && IsDrawnWhole(LOBBY_WORDS);
}

void TogetherTour::AwaitStepView() {
    // Its bricks move for as long as it stands, and its buttons slide in with it; a hand-over or the end of the
    // sub-build may take it away first.
    Stillness view;
    _driver.WaitUntil(
        [&] {
            const char* button = IsInReach("CompletionButton") ? "CompletionButton" : "NextButton";
            return !IsInReach(button) || view.Holds({button}, _driver.LibrarySeconds());
        },
        "the step to come in");
}

void TogetherTour::AwaitStanding(const std::string& name) {
    Stillness stillness;
    _driver.WaitUntil([&] { return stillness.Holds({name}, _driver.LibrarySeconds()); },
                      fmt::format("'{}' to stand", name));
}

void TogetherTour::ReadEvents() {
    const std::vector<BridgeEvent>& events = _driver.Events();
    for (; _readEvents < events.size(); ++_readEvents) {
        const BridgeEvent& event = events[_readEvents];
        if (event.Name == "OnVexelLog" && event.Text.starts_with(ACTION_SENT) && _unansweredSince < 0 &&
            std::ranges::none_of(
                UNANSWERED_ACTIONS,
                [&](std::string_view action) { return Engine::Strings::Contains(event.Text, action); }))
            _unansweredSince = event.LibrarySeconds;
        if (IsMessage(event)) {
            _unansweredSince = -1;
            const std::string_view type = TypeOf(event.Text);
            ++_received[std::string(type)];
            if (type == "buildstep") {
                _step = StepNameOf(event.Text);
                if (const auto held = HeldSteps.find(_step); held != HeldSteps.end()) _heldFor = held->second;
            }
        }
        if (event.Name == "OnVexelLog" && event.Text.starts_with(SOCKET_FAILED)) ++_linkLosses;
        if (_linkLosses > 0 && _refusedInFrame < 0 && IsMessage(event) && TypeOf(event.Text) == "responsemessage" &&
            Engine::Strings::Contains(event.Text, REFUSED))
            _refusedInFrame = event.Frame;
        if (event.Name == "OnVexelLog" && Engine::Strings::Contains(event.Text, HANDOVER_RECEIVED))
            ++_receivedHandovers;
        if (event.Name == "OnTrackingEvent" && Engine::Strings::Contains(event.Text, CELEBRATION_SCREEN))
            _isCelebrating = true;
        // A finished sub-build has confetti of its own.
        if (_isCelebrating && event.Name == "OnVexelLog" && Engine::Strings::Contains(event.Text, CONFETTI))
            _hasConfettiFallen = true;
    }
}

int TogetherTour::Received(std::string_view type) {
    ReadEvents();
    const auto found = _received.find(type);
    return found == _received.end() ? 0 : found->second;
}

bool TogetherTour::IsHeld() {
    if (HeldSteps.empty()) return false;
    ReadEvents();
    // A step comes before the hub lets the builder build; it may be one to hold on to.
    if (_step.empty()) return true;
    const auto held = HeldSteps.find(_step);
    return held != HeldSteps.end() && Received("subbuildcompleted") < held->second;
}

bool TogetherTour::IsDealtStepHeldUntilLetGo() {
    ReadEvents();
    return !StepHeldUntilLetGo.empty() && _step == StepHeldUntilLetGo;
}

bool TogetherTour::AwaitsLetGo() { return IsDealtStepHeldUntilLetGo() && !std::filesystem::exists(LetGoBy); }

bool TogetherTour::Rushes() { return _heldFor > 0 && Received("subbuildcompleted") <= _heldFor; }

int TogetherTour::LinkLosses() {
    ReadEvents();
    return _linkLosses;
}

void TogetherTour::WatchReceivedHandovers() {
    ReadEvents();
    // Only a screen that was not up already: one that arrives while another shows waits in its row.
    if (_receivedHandovers > std::exchange(_watchedHandovers, _receivedHandovers) && !_wasHandoverUp)
        ++(_driver.Has(HANDOVER_PICTURE) ? _receivedWithPicture : _receivedWithoutPicture);
    _wasHandoverUp = _driver.Has(HANDOVER_BUILDER);
}

void TogetherTour::CheckHandoverBuilders() {
    Point own;
    Point other;
    Point button;
    if (!quda_find_object(HANDOVER_OWN_BUILDER, &own.X, &own.Y) ||
        !quda_find_object("ConfirmButton", &button.X, &button.Y))
        return;
    const bool isInCircle = quda_find_object(HANDOVER_OTHER_BUILDER, &other.X, &other.Y);
    if (!isInCircle && !quda_find_object(HANDOVER_NEXT_BUILDER, &other.X, &other.Y)) return;
    const float level = std::abs(own.Y - other.Y);
    const float sides = std::abs((button.X - own.X) - (other.X - button.X));
    if (level <= MOST_PIXELS_ASTRAY && sides <= MOST_PIXELS_ASTRAY) {
        ++_buildersInPlace;
        if (!isInCircle) ++_nextBuildersInPlace;
        return;
    }
    ++_buildersAstray;
    Show("handover-builders-astray");
    fmt::print("The hand-over screen's builders stand apart: {:.0f} pixels higher or lower, {:.0f} further out on one "
               "side\n",
               level, sides);
}

// The figures rise one after another, each in a second of the library's clock, which a slow device stretches: the
// picture waits until each is drawn at full strength, and then says how much of each the screen shows.
void TogetherTour::LookAtFigures() {
    _celebratingBuilders = BuildersInSession();
    const auto figures = [](bool countPixels) {
        std::vector<QudaDrawnObject> drawn;
        for (QudaDrawnObject figure;
             quda_drawn_object(fmt::format(CELEBRATION_FIGURE, drawn.size()).c_str(), 0, countPixels, &figure);)
            drawn.push_back(figure);
        return drawn;
    };
    const auto haveRisen = [&] {
        const std::vector<QudaDrawnObject> drawn = figures(false);
        return static_cast<int>(drawn.size()) >= std::max(_celebratingBuilders, 1) &&
               std::ranges::all_of(drawn,
                                   [](const QudaDrawnObject& figure) { return figure.opacity >= RISEN_OPACITY; });
    };
    // Frames run until they have all risen, or for as long as a celebration may take on the library's clock, however
    // long the machine takes over those frames; the verdict says which.
    constexpr double LOOK_INTERVAL_SECONDS = 0.1;
    for (double waited = 0; !haveRisen() && waited < MOST_SECONDS_OF_CELEBRATION; waited += LOOK_INTERVAL_SECONDS)
        _driver.Wait(LOOK_INTERVAL_SECONDS);
    const bool risen = haveRisen();
    const std::vector<QudaDrawnObject> drawn = figures(true);
    Show("celebration-figures");
    _figures = static_cast<int>(drawn.size());
    const Point screen = _driver.ScreenSize();
    _leastSeenFigure = drawn.empty() ? 0 : 1;
    for (const QudaDrawnObject& figure : drawn) {
        const float seen = ShareSeen(figure, screen);
        _leastSeenFigure = std::min(_leastSeenFigure, seen);
        _figuresSeen += risen && seen >= LEAST_SHARE_SEEN;
    }
}

// The menu is looked at once it has come to rest: each of its cards must lie on the screen, drawn at full strength,
// covered by nothing and clear of the buttons in the screen's corners.
void TogetherTour::LookAtModelMenu() {
    const Point screen = _driver.ScreenSize();
    std::vector<QudaDrawnObject> corners;
    for (const char* button : MENU_CORNER_BUTTONS)
        if (QudaDrawnObject drawn; quda_drawn_object(button, 0, false, &drawn)) corners.push_back(drawn);
    _menuCards = 0;
    _menuCardsSeen = 0;
    _leastSeenMenuCard = 1;
    for (const MenuCard& card : MODEL_MENU_CARDS) {
        QudaDrawnObject drawn;
        if (!quda_drawn_object(card.Card, 0, true, &drawn)) continue;
        ++_menuCards;
        QudaDrawnObject picture;
        const float opacity = quda_drawn_object(card.Picture, 0, false, &picture) ? picture.opacity : 0;
        const float seen = ShareSeen(drawn, screen);
        _leastSeenMenuCard = std::min(_leastSeenMenuCard, seen);
        const bool isClear = std::ranges::none_of(corners, [&](const QudaDrawnObject& c) { return Overlap(drawn, c); });
        _menuCardsSeen += opacity >= RISEN_OPACITY && seen >= LEAST_SHARE_OF_CARD_SEEN && isClear;
    }
    if (_menuCards == 0) _leastSeenMenuCard = 0;
}

bool TogetherTour::HasConfettiFallen() {
    ReadEvents();
    return _hasConfettiFallen;
}

bool TogetherTour::IsCelebrating() {
    ReadEvents();
    return _isCelebrating;
}

int TogetherTour::BuildersInSession() const {
    const std::vector<BridgeEvent>& events = _driver.Events();
    for (auto event = events.rbegin(); event != events.rend(); ++event) {
        if (!IsMessage(*event) || !Engine::Strings::Contains(event->Text, "\"Builders\":[")) continue;
        const std::optional<JsonValue> message = JsonValue::TryParse(event->Text);
        if (!message) continue;
        const JsonValue& body = (*message)["Message"];
        const JsonValue& builders = body["Session"].IsObject() ? body["Session"]["Builders"] : body["Builders"];
        return static_cast<int>(std::ranges::count_if(builders.Items(), [](const JsonValue& builder) {
            return builder["BuilderState"] != JsonValue("Disconnected");
        }));
    }
    return 0;
}

bool TogetherTour::TapIfThere(const std::string& name) {
    Point place;
    if (!quda_find_object(name.c_str(), &place.X, &place.Y)) return false;
    _driver.Tap(place);
    return true;
}

bool TogetherTour::StandsStill(const std::string& name) {
    constexpr double LOOK_SECONDS = 0.2;
    constexpr int MOST_LOOKS = 15;
    // Two looks as far before and after the turn of a slide that goes past its place and back find it in one place:
    // it stands still only once three looks do.
    Point before{-1, -1};
    int stillLooks = 0;
    for (int look = 0; look < MOST_LOOKS; ++look) {
        Point place;
        if (!quda_find_object(name.c_str(), &place.X, &place.Y)) return false;
        stillLooks = std::hypot(place.X - before.X, place.Y - before.Y) < 0.5f ? stillLooks + 1 : 0;
        if (stillLooks == 2) return true;
        before = place;
        _driver.Wait(LOOK_SECONDS);
    }
    return false;
}

void TogetherTour::Show(const std::string& screen) {
    if (OnScreen) OnScreen(screen);
}

void TogetherTour::AwaitOthers(const std::function<bool()>& condition, const std::string& awaited) {
    _driver.WaitUntil([&] { return condition() || !_driver.IsRunning(); }, awaited, MOST_SECONDS_WAITING_ON_OTHERS);
    if (!condition()) throw HostError(fmt::format("the experience ended while waiting for {}", awaited));
}

void TogetherTour::ShowAndTap(const std::string& screen, const std::string& button) {
    // A launcher screen may wait for the server first. It slides in, so it is photographed once its button has come to
    // rest.
    AwaitOthers([&] { return IsInReach(button); }, fmt::format("an object '{}' to tap", button));
    AwaitStanding(button);
    Show(screen);
    _driver.Tap(button, Driver::ABSENT_NAME_LIMIT_SECONDS);
}

void TogetherTour::HostParty(int builders) {
    _driver.WaitFor("OnExperienceStart");
    AwaitOthers([&] { return IsInReach("HostCardButton") || IsInReach(CONTINUE_BUTTON); }, "the host card");
    // An app that was closed in the middle of a party offers to go on with it, and the child does.
    if (IsInReach(CONTINUE_BUTTON)) return ContinueParty();
    ShowAndTap("host-or-join", "HostCardButton");
    ShowAndTap("pre-lobby", "ReadyButton");
    ShowAndTap("sub-model-chooser", "ConfirmButton");
    ShowAndTap("avatar-chooser", AVATAR_READY_BUTTON);
    // The start button is there as soon as the lobby comes; its sheet then fades in and the own bubble flies onto the
    // ring, which a picture taken at once showed half done.
    Stillness lobby;
    AwaitOthers([&] { return LobbyStands(START_BUTTON, 1, lobby); }, "the lobby");
    Show("lobby");
    // Each newcomer's bubble flies onto the ring.
    Stillness full;
    AwaitOthers([&] { return BuildersInSession() >= builders && LobbyStands(START_BUTTON, builders, full); },
                fmt::format("{} builders in the lobby", builders));
    ShowAndTap("lobby-full", START_BUTTON);
}

void TogetherTour::JoinParty(const std::string& code) {
    _driver.WaitFor("OnExperienceStart");
    ShowAndTap("host-or-join", "JoinCardButton");
    for (std::size_t digit = 0; digit < code.size(); ++digit) {
        const std::string key = fmt::format("Key{}", code[digit]);
        if (digit == 3) {
            ShowAndTap("party-code", key);
        } else {
            _driver.Tap(key, Driver::ABSENT_NAME_LIMIT_SECONDS);
        }
    }
    // The server lets the builder in, and bricks burst over the word that says so.
    AwaitOthers([] { return IsDrawnWhole(CODE_CONFIRMED_BRICKS); }, "the word that the party code let the builder in");
    Show("party-code-confirmed");
    ShowAndTap("avatar-chooser", AVATAR_READY_BUTTON);
    // The lobby ends as soon as the host starts, which may be before it has come in here: it is pictured once it
    // stands, and the party is not held back for it.
    Stillness lobby;
    bool standsInLobby = false;
    AwaitOthers(
        [&] { return (standsInLobby = LobbyStands(WAIT_BUTTON, 1, lobby)) || _driver.IsLoading() || IsBuilding(); },
        "the lobby");
    if (standsInLobby) Show("lobby");
}

void TogetherTour::Rejoin() {
    _driver.WaitFor("OnExperienceStart");
    AwaitOthers([&] { return IsInReach(CONTINUE_BUTTON) || IsInReach(AVATAR_READY_BUTTON); },
                "the way back into the party");
    if (IsInReach(CONTINUE_BUTTON)) return ContinueParty();
    ShowAndTap("rejoin-avatar-chooser", AVATAR_READY_BUTTON);
}

void TogetherTour::ContinueParty() {
    ShowAndTap("continue-party", CONTINUE_BUTTON);
    // A party whose model was finished while the app was away opens on its celebration, with nothing to tap.
    AwaitOthers([&] { return IsInReach(AVATAR_READY_BUTTON) || IsBuilding() || IsCelebrating(); },
                "the party to go on");
    if (IsInReach(AVATAR_READY_BUTTON)) ShowAndTap("rejoin-avatar-chooser", AVATAR_READY_BUTTON);
}

void TogetherTour::BuildToCelebration() {
    // The others build on their own clocks, so how long the server has been silent is told by the wall clock.
    using Clock = std::chrono::steady_clock;
    int news = -1;
    Clock::time_point lastNews = Clock::now();
    int picturedSteps = -STEPS_BETWEEN_PICTURES;
    int handovers = 0;
    // The popup last pictured, by its name on the screen: each that comes up is pictured once.
    std::string picturedPopup;
    const auto popupOnScreen = [&]() -> std::string {
        for (const char* popup : {PARTY_LOST_POPUP, PARTY_UNREACHABLE_POPUP, REJOIN_POPUP, SERVER_BUSY_POPUP,
                                  SERVER_STILL_BUSY_POPUP, START_FAILED_POPUP})
            if (_driver.Has(popup)) return popup;
        return "another";
    };
    // What the network does is pictured as the builder sees it: its own link lost, another builder gone and back, a
    // server that has gone quiet. A link lost before the building began, while a slow device was still on its way in,
    // is pictured as soon as it does: a server's cut comes by the server's clock, not the tour's.
    int linkLosses = 0;
    int departures = Received("builderleftsession");
    int arrivals = Received("builderjoinedsession");
    bool isSilencePictured = false;
    const auto pictureWhenMore = [&](int now, int& before, const char* screen) {
        if (now > std::exchange(before, now)) Show(screen);
    };
    const auto canLookBack = [&] {
        return !_hasLookedBack && IsInReach(TROUBLESHOOTER_BUTTON) && IsInReach("NextButton");
    };
    // The celebration's finished button takes a tap for about a second before the confetti and again after it, and
    // a tour that meanwhile pictures the hub or waits on a step may miss that second.
    _driver.AfterFrame = [this] { WatchReceivedHandovers(); };
    const struct Unwatch {
        Driver& Watched;
        ~Unwatch() { Watched.AfterFrame = nullptr; }
    } unwatch{_driver};
    while (!IsInReach("FinishedButton") && !HasConfettiFallen()) {
        if (!_driver.IsRunning()) {
            _hasLeft = true;
            LookAtHome();
            return;
        }
        if (LinkLosses() > linkLosses && _linkLostAt == 0) _linkLostAt = _driver.Seconds();
        pictureWhenMore(LinkLosses(), linkLosses, "link-lost");
        pictureWhenMore(Received("builderleftsession"), departures, "builder-away");
        pictureWhenMore(Received("builderjoinedsession"), arrivals, "builder-back");
        const int steps = Received("buildstep");
        // A builder who waits for the others hears of each sub-build that they finish. Where the server has gone, what
        // the device does about it is news too: each link lost, each try to get back and the word that only leaving is
        // left, which a busy machine spreads over minutes.
        const int now = steps + Received("handoversubbuild") + Received("handoveracknowledged") +
                        Received("buildcomplete") + Received("nostepsavailable") + Received("subbuildcompleted") +
                        LinkLosses() + _triesToRejoin + (_isToldPartyLost ? 1 : 0);
        const bool isHeld = IsHeld() || AwaitsLetGo();
        const auto limit = MOST_TIME_WITHOUT_NEWS;
        if (now != news) {
            news = now;
            lastNews = Clock::now();
            isSilencePictured = false;
        } else if (Clock::now() - lastNews > SILENCE && !std::exchange(isSilencePictured, true)) {
            Show("silence");
        } else if (Clock::now() - lastNews > limit) {
            throw HostError(fmt::format("no news from the server for {}; what can be tapped now: {}", limit,
                                        quda_tappable_names()));
        }

        if (IsInReach("HostCardButton")) {
            // The start failed, and its popup has been answered: the launcher's home screen is back, and what it
            // offers once it has asked the server about the party is the builder's way on.
            _driver.Wait(HOME_SETTLE_SECONDS);
            _isHomeAfterFailedStart = true;
            _offersToContinue = IsInReach(CONTINUE_BUTTON);
            Show("home-after-failed-start");
            return;
        }
        if (IsInReach("ConfirmButton")) {
            // The screen flies both builders in and the sub-build between them before its button takes a tap, and the
            // screen is looked at once they have come to rest; the server may take it away first.
            Stillness handover;
            const auto stands = [&] {
                std::vector<std::string> shown{"ConfirmButton", HANDOVER_OWN_BUILDER};
                for (const char* part : {HANDOVER_OTHER_BUILDER, HANDOVER_NEXT_BUILDER, HANDOVER_PICTURE})
                    if (_driver.Has(part)) shown.emplace_back(part);
                return handover.Holds(shown, _driver.LibrarySeconds());
            };
            _driver.WaitUntil([&] { return !IsInReach("ConfirmButton") || stands(); }, "the hand-over screen to stand");
            if (!IsInReach("ConfirmButton")) continue;
            // A child taps what they see: a button in reach is drawn, and a tap on it is heard.
            QudaDrawnObject button{};
            const float seen =
                quda_drawn_object("ConfirmButton", 0, true, &button) ? ShareSeen(button, _driver.ScreenSize()) : 0;
            if (seen < LEAST_SHARE_OF_BUTTON_SEEN) {
                Show("handover-unseen-button");
                throw HostError(fmt::format("the hand-over's button is in reach with {} of it seen", seen));
            }
            CheckHandoverBuilders();
            if (_driver.Has(QUEUED_BUBBLE)) {
                Show("handover-queue");
            } else {
                Show(++handovers == 1 ? "handover" : "handover-later");
            }
            TapIfThere("ConfirmButton");
        } else if (canLookBack()) {
            LookBack();
        } else if (IsInReach(TROUBLESHOOTER_FORWARD)) {
            CloseTroubleshooter();
        } else if (isHeld) {
            // Nothing but the others' sub-builds end this wait.
        } else if (ClosesAtStep > 0 && steps >= ClosesAtStep && IsInReach("NextButton")) {
            // The step comes in before the child closes the app on it.
            AwaitStepView();
            Show("closing");
            _hasClosed = true;
            return;
        } else if (IsInReach("CompletionButton") || IsInReach("NextButton")) {
            ExpectReachOnScreen(_driver.ScreenSize());
            // A builder let go of a held step builds the rest of that sub-build at once, and the later ones at its
            // pace; one let go as something came about elsewhere builds that step at once, as it came about.
            const bool isLetGo = IsDealtStepHeldUntilLetGo();
            if (steps >= picturedSteps + STEPS_BETWEEN_PICTURES && !isLetGo) {
                picturedSteps = steps;
                AwaitStepView();
                Show("step");
            }
            _driver.Wait(Rushes() || isLetGo ? 0 : Pace);
            // The step view offers the troubleshooter only once the step has come in, which may be after the builder
            // began to look at it: then the builder looks back first.
            if (canLookBack()) continue;
            TapIfThere("CompletionButton") || TapIfThere("NextButton");
        } else if (IsInReach("BuildButton")) {
            // The hub flies in before its button takes a tap, and a hand-over or the celebration may take its place.
            Stillness hub;
            _driver.WaitUntil(
                [&] { return !IsInReach("BuildButton") || hub.Holds({"BuildButton"}, _driver.LibrarySeconds()); },
                "the hub to stand");
            // The celebration of the finished model ends in its model menu; the hub's home must not cut it short.
            if (IsCelebrating() && IsInReach("BuildButton")) {
                Show("finished-under-build-button");
                throw HostError("the celebration of the finished model gave way to the hub's build button");
            }
            if (!IsInReach("BuildButton")) continue;
            Show("hub");
            TapIfThere("BuildButton");
        } else if (IsInReach("PrimaryButton") && IsInReach("Close")) {
            if (_linkLostToldAfter < 0 && _unansweredSince >= 0 && _driver.Has(REJOIN_POPUP))
                _linkLostToldAfter = _driver.LibrarySeconds() - _unansweredSince;
            // A popup, such as the one that says that no step is free now or the one that offers to rejoin after the
            // link was lost: read, then answered. Each that comes up is pictured once, by what the screen shows: after
            // a try that failed, the popup that stands says so, and at last only leaving is offered.
            // A popup that the library takes away by itself, as the one that offers to rejoin once the link is
            // back, may be gone before it has come in; its card waits for its layout before it rises.
            // One popup may give way to the next as the tour looks: it answers the one that stands.
            if (!StandsStill("PrimaryButton")) continue;
            _driver.Wait(POPUP_ENTRANCE_SECONDS);
            // The party is over: the child reads it once its card is drawn, and takes the one way home. The card
            // rises frames after the popup has come, which a busy machine stretches past any fixed wait.
            if (_driver.Has(PARTY_OVER_POPUP)) {
                if (!_isToldPartyOver) {
                    const auto risenTitle = []() -> const char* {
                        for (const char* title : PARTY_OVER_TITLES)
                            if (QudaDrawnObject drawn;
                                quda_drawn_object(title, 0, false, &drawn) && drawn.opacity >= RISEN_OPACITY)
                                return title;
                        return nullptr;
                    };
                    constexpr double LOOK_INTERVAL_SECONDS = 0.1;
                    for (double waited = 0; !risenTitle() && waited < MOST_SECONDS_FOR_A_POPUP;
                         waited += LOOK_INTERVAL_SECONDS)
                        _driver.Wait(LOOK_INTERVAL_SECONDS);
                    const char* title = risenTitle();
                    if (!title)
                        throw HostError("the popup that says that the party is over stood on the screen without its "
                                        "card");
                    StandsStill(title);
                    _isToldPartyOver = true;
                    _partyOverWords = quda_object_words(PARTY_OVER_POPUP);
                    _partyOverAt = _driver.Seconds();
                    _partyOverFrame = _driver.Frames();
                    Show("party-over");
                }
                TapIfThere("PrimaryButton");
                _driver.Wait(PAUSE_SECONDS);
                continue;
            }
            const std::string popup = popupOnScreen();
            if (IsInReach("PrimaryButton") && std::exchange(picturedPopup, popup) != popup) {
                if (popup == PARTY_LOST_POPUP) {
                    if (!std::exchange(_isToldPartyLost, true)) _triesBeforePartyLost = _triesToRejoin;
                    Show("party-lost");
                } else if (popup == PARTY_UNREACHABLE_POPUP) {
                    if (_triesBeforeUnreachable < 0) _triesBeforeUnreachable = _triesToRejoin;
                    Show("unreachable");
                } else if (popup == SERVER_BUSY_POPUP || popup == SERVER_STILL_BUSY_POPUP) {
                    Show(popup == SERVER_BUSY_POPUP ? "server-busy" : "server-still-busy");
                } else {
                    Show("popup");
                }
                if (popup != "another") {
                    std::string words = quda_object_words(popup.c_str());
                    std::ranges::replace(words, '\n', ' ');
                    fmt::print("The words of {}: {}\n", popup, words);
                }
            }
            _driver.Wait(0.5);
            // The last try may have failed meanwhile: what comes in its place is pictured before it is answered.
            if (popupOnScreen() != popup) continue;
            const bool offersToRejoin =
                popup == REJOIN_POPUP || popup == PARTY_UNREACHABLE_POPUP || popup == SERVER_BUSY_POPUP;
            if (offersToRejoin && ++_triesToRejoin > MOST_TRIES_TO_REJOIN)
                throw HostError(fmt::format("the party offered to try again {} times, and the child gave up",
                                            MOST_TRIES_TO_REJOIN));
            TapIfThere("PrimaryButton");
        }
        if (!IsInReach("PrimaryButton")) picturedPopup.clear();
        _driver.Wait(PAUSE_SECONDS);
    }
    // After the film the camera turns once around the model, and the confetti and the builders' figures come in on
    // the way.
    if (!HasConfettiFallen()) {
        Show("end-film");
        // Should it never come, the verdict says what stood instead, and the screen is pictured as it was.
        try {
            _driver.WaitUntil([&] { return HasConfettiFallen(); }, "the confetti", MOST_SECONDS_OF_CELEBRATION);
        } catch (const HostError& error) {
            Show("no-confetti");
            throw HostError(fmt::format("{}; the celebration {}; what can be tapped now: {}", error.what(),
                                        IsCelebrating() ? "had begun" : "had not begun", quda_tappable_names()));
        }
    }
    _driver.Wait(0.3);
    Show("celebration");
    LookAtFigures();
}

// The experience has ended, and the host app's own screen is back: nothing of the party may be left on it to tap.
void TogetherTour::LookAtHome() {
    _leftAt = _driver.Seconds();
    _leftFrame = _driver.Frames();
    _leftOnHome = quda_tappable_names();
    while (!_leftOnHome.empty() && _leftOnHome.back() == '\n') _leftOnHome.pop_back();
    std::ranges::replace(_leftOnHome, '\n', ' ');
    Show("home");
}

void TogetherTour::LookBack() {
    // The button goes with the step, which a hand-over or the end of the build can take away at any frame, and with the
    // top panel as that slides away for a bag: then the builder looks back once it is offered again. A child taps it
    // where it stands, not as it slides by.
    if (!StandsStill(TROUBLESHOOTER_BUTTON) || !TapIfThere(TROUBLESHOOTER_BUTTON)) return;
    // It opens unless something came over the step first, as a hand-over screen or a popup does, which takes the
    // touches from both buttons.
    Stillness opened;
    _driver.WaitUntil(
        [&] {
            return opened.Holds({TROUBLESHOOTER_FORWARD}, _driver.LibrarySeconds()) ||
                   (!IsInReach(TROUBLESHOOTER_FORWARD) && !IsInReach(TROUBLESHOOTER_BUTTON));
        },
        "the troubleshooter");
    if (!IsInReach(TROUBLESHOOTER_FORWARD)) return;
    _hasLookedBack = true;
    Show("troubleshooter");
    const Point size = _driver.ScreenSize();
    // The strip of finished steps runs along the bottom; a swipe to the right goes back in time.
    const Point from{size.X * 0.3f, size.Y * 0.85f};
    const Point to{size.X * 0.7f, size.Y * 0.85f};
    _driver.Drag(from, to);
    _driver.Wait(2);
    Show("troubleshooter-back");
    CloseTroubleshooter();
}

void TogetherTour::CloseTroubleshooter() {
    // A popup that comes meanwhile, as when the link is lost, stands over the troubleshooter and takes the touches:
    // it is answered first, and the troubleshooter closed once it has gone.
    if (StandsStill(TROUBLESHOOTER_FORWARD) && TapIfThere(TROUBLESHOOTER_FORWARD))
        _driver.WaitUntil([] { return !IsInReach(TROUBLESHOOTER_FORWARD); }, "the troubleshooter to close");
}

void TogetherTour::TakeGroupPhoto() {
    const std::size_t photoBegins = _driver.Events().size();
    const auto hasLogged = [&](std::string_view words) {
        const std::vector<BridgeEvent>& events = _driver.Events();
        return std::any_of(events.begin() + static_cast<std::ptrdiff_t>(photoBegins), events.end(),
                           [&](const BridgeEvent& event) {
                               return event.Name == "OnVexelLog" && Engine::Strings::Contains(event.Text, words);
                           });
    };
    _driver.WaitUntil([] { return IsInReach(PHOTO_CARD_BUTTON); }, "the photo card", MOST_SECONDS_OF_CELEBRATION);
    // The menu slides in past its place and back, which on a busy machine can take longer than its second.
    _driver.WaitForObject(PHOTO_CARD_BUTTON, Driver::ABSENT_NAME_LIMIT_SECONDS);
    StandsStill(PHOTO_CARD_BUTTON);
    _driver.Wait(0.5);
    LookAtModelMenu();
    Show("model-menu");
    // The menu slides away first, and the builders rise before the count begins. A tap that the menu did not take, as
    // it moved, is made again.
    _driver.WaitUntil(
        [&] {
            if (_driver.Has(COUNTDOWN)) return true;
            if (IsInReach(PHOTO_CARD_BUTTON)) _driver.Tap(PHOTO_CARD_BUTTON, Driver::ABSENT_NAME_LIMIT_SECONDS);
            for (double waited = 0; waited < SECONDS_FOR_A_TAP_TO_TELL && !_driver.Has(COUNTDOWN);
                 waited += PAUSE_SECONDS)
                _driver.Wait(PAUSE_SECONDS);
            return false;
        },
        "the countdown", MOST_SECONDS_OF_PHOTO_STAGE);
    _driver.Wait(0.3);
    Show("photo-countdown");
    _driver.WaitUntil([&] { return _driver.Has(UNDEVELOPED_PHOTO); }, "the flash", MOST_SECONDS_OF_PHOTO_STAGE);
    _driver.WaitUntil([&] { return hasLogged(FLASH_FADED); }, "the flash to fade", MOST_SECONDS_OF_PHOTO_STAGE);
    Show("photo-undeveloped");
    // A shake during the flash does not count, and how long the flash lasts on this machine is not known: the device
    // is shaken until the photo develops, as a child would.
    _driver.WaitUntil(
        [&] {
            if (_driver.Has(DEVELOPED_PHOTO)) return true;
            _driver.Shake(0.5);
            return false;
        },
        "the photo to develop", MOST_SECONDS_OF_PHOTO_STAGE);
    _driver.WaitUntil([&] { return hasLogged(PHOTO_DEVELOPED); }, "the developed photo to fade in",
                      MOST_SECONDS_OF_PHOTO_STAGE);
    Show("photo-developed");
    // Only a tap after the photo has come in leads on to the editor; one while it fades in is not heard.
    _driver.WaitUntil(
        [&] {
            if (_driver.Has(EDITOR)) return true;
            if (!TapIfThere(DEVELOPED_PHOTO_CARD))
                _driver.Tap(Point{_driver.ScreenSize().X / 2, _driver.ScreenSize().Y / 2});
            _driver.Wait(1);
            return false;
        },
        "the photo editor", MOST_SECONDS_OF_PHOTO_STAGE);
    // The editor slides in.
    _driver.WaitForObject("Done", Driver::ABSENT_NAME_LIMIT_SECONDS);
    AwaitStanding("Done");
    Show("photo-editor");
    PlaceSticker();
    Show("photo-sticker");
    _driver.Tap("Done", Driver::ABSENT_NAME_LIMIT_SECONDS);
    _driver.WaitForObject("Save", Driver::ABSENT_NAME_LIMIT_SECONDS);
    AwaitStanding("Save");
    Show("photo-save");
    if (SavesLast) {
        AwaitOthers([&] { return BuildersInSession() == 1; }, "the others to leave the party");
        _driver.Wait(1);
        Show("photo-save-alone");
    }
    _driver.Tap("Save", Driver::ABSENT_NAME_LIMIT_SECONDS);
    _driver.WaitFor("OnSavePhotoToLibrary");
    // The menu comes back as the message tells that the photo is saved.
    _driver.WaitForObject(PHOTO_CARD_BUTTON, Driver::ABSENT_NAME_LIMIT_SECONDS);
    AwaitStanding(PHOTO_CARD_BUTTON);
    Show("photo-saved");
}

void TogetherTour::PlaceSticker() {
    Point sticker;
    Point photo;
    if (!quda_find_object(TRAY_STICKER, &sticker.X, &sticker.Y) || !quda_find_object(EDITED_PHOTO, &photo.X, &photo.Y))
        throw HostError(
            fmt::format("the photo editor offers no sticker; what can be tapped now: {}", quda_tappable_names()));
    _driver.Drag(sticker, {photo.X * 0.9f, photo.Y * 0.8f});
    _driver.Wait(1);
}

} // namespace QudaHostApp
