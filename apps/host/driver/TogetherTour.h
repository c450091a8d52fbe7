#pragma once

#include "host/driver/Driver.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace QudaHostApp {

/// Builds one device's share of a co-building session as a child would: by touches alone, from the launcher to the
/// group photo. What the server said is read from the messages that the library logs, as a host app sees them.
class TogetherTour {
public:
    explicit TogetherTour(Driver& driver) : _driver(driver) {}

    /// Hears of each new screen on the road once it stands still, by a short name such as "hub" or "handover".
    std::function<void(const std::string& screen)> OnScreen;
    /// How long the builder looks at each step before going on.
    double Pace = 0;
    /// Steps that the builder holds on to, by name, whenever the server deals one: it stays on the step until that
    /// many sub-builds of the party are finished, each copy of a multi-build counting, and then builds the rest of
    /// that sub-build at once, without its pace. Any other step: it goes on at once.
    std::map<std::string, int, std::less<>> HeldSteps;
    /// A step that the builder holds on to, by name, whenever the server deals it, until the file `LetGoBy` exists,
    /// which whatever drives the devices makes as something comes about on another device; then it builds the step at
    /// once.
    std::string StepHeldUntilLetGo;
    std::filesystem::path LetGoBy;
    /// The builder closes the app as its step of this number comes, before building it. None: it builds on.
    int ClosesAtStep = 0;
    /// The builder saves the group photo only once every other builder has left the party.
    bool SavesLast = false;

    /// Opens a party, chooses the first sub-model that can be built and an avatar, waits in the lobby until that many
    /// builders have come, and starts. An app that was closed in the middle of a party goes on with that one instead.
    void HostParty(int builders);
    /// Joins the party with that code and chooses an avatar; the host starts.
    void JoinParty(const std::string& code);
    /// Comes back into the party that the app had when it was ended: the launcher opens the avatar chooser of a
    /// session under way, or, after the app was closed, first offers to continue the party.
    void Rejoin();
    /// Presses on through the hub, the steps and the hand-overs until the model is finished and celebrated. Looks
    /// back through the finished steps once, when the troubleshooter is offered. Ends early when the library ends the
    /// experience, as when the builder chose to leave a party that could not be reached, and as the builder closes the
    /// app at `ClosesAtStep`.
    void BuildToCelebration();
    /// Whether the experience ended before the model was finished.
    bool HasLeft() const { return _hasLeft; }
    /// Whether the screen said that the party is over, and how many times the builder had tried to rejoin before it.
    bool IsToldPartyOver() const { return _isToldPartyOver; }
    /// The words of the popup that said so, as its card showed them, one text a line.
    const std::string& PartyOverWords() const { return _partyOverWords; }
    int TriesToRejoin() const { return _triesToRejoin; }
    /// How many times the builder had tried to rejoin when the screen first said that the party cannot be reached,
    /// or -1 when it never did; and when it offered only to leave, once it has.
    int TriesBeforeUnreachable() const { return _triesBeforeUnreachable; }
    bool IsToldPartyLost() const { return _isToldPartyLost; }
    int TriesBeforePartyLost() const { return _triesBeforePartyLost; }
    /// On the host's clock, from the first word that the link is lost to the word that the party is over, and to the
    /// host app's own screen once the experience had ended.
    double SecondsUntilPartyOver() const { return _partyOverAt - _linkLostAt; }
    double SecondsUntilHome() const { return _leftAt - _linkLostAt; }
    /// In the device's own frames, from the first answer after the lost link that refused what the device asked, as
    /// the server that forgot the party refuses the rejoin, to the word that the party is over and to the host app's
    /// screen; -1 where no such answer came.
    long FramesFromRefusalToPartyOver() const { return _refusedInFrame < 0 ? -1 : _partyOverFrame - _refusedInFrame; }
    long FramesFromRefusalToHome() const { return _refusedInFrame < 0 ? -1 : _leftFrame - _refusedInFrame; }
    /// Whether the screen offered to rejoin after a lost link, and on the library's clock how long after the first
    /// action that went unanswered before it: what the device asked once it had last heard from the server.
    bool IsToldLinkLost() const { return _linkLostToldAfter >= 0; }
    double SecondsUntilLinkLostWords() const { return _linkLostToldAfter; }
    /// What could still be tapped on the host app's screen once the experience had ended, by name.
    const std::string& LeftOnHome() const { return _leftOnHome; }
    /// Whether the builder closed the app at `ClosesAtStep`.
    bool HasClosed() const { return _hasClosed; }
    /// Whether the start of the building phase failed and the launcher's home screen came back in its place, and
    /// whether that screen then offered to continue a party.
    bool IsHomeAfterFailedStart() const { return _isHomeAfterFailedStart; }
    bool OffersToContinue() const { return _offersToContinue; }
    /// Opens the troubleshooter, moves back through the strip, shows an earlier step and closes it again.
    void LookBack();
    /// From the model menu: takes the group photo, lets it develop, and saves it through the host.
    void TakeGroupPhoto();

    /// How many messages of that type the server has sent this device so far.
    int Received(std::string_view type);
    /// The builders in the session, as the server last said.
    int BuildersInSession() const;
    /// How often the link to the server was lost so far.
    int LinkLosses();
    /// Whether the confetti of the finished model's celebration has begun to fall.
    bool HasConfettiFallen();
    /// Whether the celebration of the finished model has begun.
    bool IsCelebrating();
    /// The hand-over screens of sub-builds handed to this builder, counted in the frame in which each came up, by
    /// whether the sub-build's picture came up with it.
    int ReceivedHandoversWithPicture() const { return _receivedWithPicture; }
    int ReceivedHandoversWithoutPicture() const { return _receivedWithoutPicture; }
    /// The hand-over screens looked at before their button was tapped, by whether both builders stood level and as far
    /// from the middle of the screen's column, each on its circle.
    int HandoversWithBuildersInPlace() const { return _buildersInPlace; }
    int HandoversWithBuildersAstray() const { return _buildersAstray; }
    /// Of those in place, the ones whose other builder had come from the waiting row.
    int NextHandoversWithBuildersInPlace() const { return _nextBuildersInPlace; }

    /// At the celebration: the party's connected builders as the figures rose, the figures drawn, how many of them
    /// the screen showed whole once all had risen, and the least share of a figure that it showed.
    int CelebratingBuilders() const { return _celebratingBuilders; }
    int Figures() const { return _figures; }
    int FiguresSeen() const { return _figuresSeen; }
    float LeastSeenFigure() const { return _leastSeenFigure; }
    /// At the model menu, once it stood still: the cards that it holds, how many of them the screen showed whole and
    /// clear of the buttons in its corners, and the least share of a card that it showed.
    int MenuCards() const { return _menuCards; }
    int MenuCardsSeen() const { return _menuCardsSeen; }
    float LeastSeenMenuCard() const { return _leastSeenMenuCard; }

private:
    /// Waits until every builder's figure has risen, pictures them and judges what the screen shows of each.
    void LookAtFigures();
    /// Judges what the screen shows of each card of the model menu.
    void LookAtModelMenu();
    /// Taps the troubleshooter's button back to the step once it stands still, unless a popup covers it.
    void CloseTroubleshooter();
    /// Pictures the host app's screen once the experience has ended, and notes what could still be tapped there.
    void LookAtHome();
    /// Taps the continue card of the host-or-join screen, and then the avatar chooser's ready when it comes.
    void ContinueParty();
    bool TapIfThere(const std::string& name);
    /// Whether the object has come to rest within three seconds; false once it is gone.
    bool StandsStill(const std::string& name);
    void ReadEvents();
    /// Whether the builder holds on to the step that it was dealt last, or waits for its first to see.
    bool IsHeld();
    /// Whether the builder was let go of a held step and its sub-build is not finished yet.
    bool Rushes();
    /// Whether the builder was dealt `StepHeldUntilLetGo` last, and whether it has not been let go of it yet.
    bool IsDealtStepHeldUntilLetGo();
    bool AwaitsLetGo();
    void Show(const std::string& screen);
    /// After each frame: a hand-over screen of a received sub-build that came up in it is counted.
    void WatchReceivedHandovers();
    /// Follows objects frame after frame until they have come to rest.
    class Stillness {
    public:
        /// Whether each of them has been drawn in one place for long enough; false while one is not drawn at all.
        bool Holds(const std::vector<std::string>& names, double librarySeconds);

    private:
        std::vector<Point> _places;
        double _stillSince = 0;
        int _stillFrames = 0;
    };
    /// Whether the lobby with that button stands with at least that many builders on its ring: their bubbles and the
    /// words of its sheet at rest, the words faded in.
    bool LobbyStands(const char* button, int builders, Stillness& stillness);
    /// Until the step view's button has come to rest, or the step has gone.
    void AwaitStepView();
    /// Until the object has come to rest.
    void AwaitStanding(const std::string& name);
    /// Waits on the server or the other devices: until the condition holds, or throws once the experience has ended,
    /// which is a stop. A launcher screen waits for the server, and the party's host loads every sub-model before the
    /// party is made.
    void AwaitOthers(const std::function<bool()>& condition, const std::string& awaited);
    /// Waits for the button, tells of the screen, then taps it.
    void ShowAndTap(const std::string& screen, const std::string& button);
    /// Whether the hand-over screen's two builders stand where their circles are: level, and as far on either side
    /// of its button's middle, under which the column stands; counted, and told of when not.
    void CheckHandoverBuilders();
    /// Drags the first sticker of the tray onto the photo.
    void PlaceSticker();

    Driver& _driver;
    bool _hasLookedBack = false;
    bool _hasLeft = false;
    bool _hasClosed = false;
    bool _isHomeAfterFailedStart = false;
    bool _offersToContinue = false;
    /// The server's messages by type, counted as far as the events have been read: a tour asks several times a frame.
    std::map<std::string, int, std::less<>> _received;
    int _linkLosses = 0;
    bool _isToldPartyOver = false;
    std::string _partyOverWords;
    int _triesBeforeUnreachable = -1;
    bool _isToldPartyLost = false;
    int _triesBeforePartyLost = 0;
    int _triesToRejoin = 0;
    double _linkLostAt = 0;
    /// When the first action since the last message went out, on the library's clock; below 0 while none waits.
    double _unansweredSince = -1;
    double _linkLostToldAfter = -1;
    double _partyOverAt = 0;
    double _leftAt = 0;
    long _refusedInFrame = -1;
    long _partyOverFrame = 0;
    long _leftFrame = 0;
    std::string _leftOnHome;
    bool _isCelebrating = false;
    bool _hasConfettiFallen = false;
    int _celebratingBuilders = 0;
    int _figures = 0;
    int _figuresSeen = 0;
    float _leastSeenFigure = 0;
    int _menuCards = 0;
    int _menuCardsSeen = 0;
    float _leastSeenMenuCard = 0;
    /// The library's word that sub-builds handed to this builder are on the hand-over screen, and how many of those
    /// the watch has looked at.
    int _receivedHandovers = 0;
    int _watchedHandovers = 0;
    /// Whether a hand-over screen held builders at the end of the last frame.
    bool _wasHandoverUp = false;
    int _receivedWithPicture = 0;
    int _receivedWithoutPicture = 0;
    int _buildersInPlace = 0;
    int _buildersAstray = 0;
    int _nextBuildersInPlace = 0;
    std::size_t _readEvents = 0;
    /// The name of the step that the server dealt last; empty until the first.
    std::string _step;
    /// How many finished sub-builds the last held step that the builder was dealt waits for; 0 before it is dealt one.
    int _heldFor = 0;
};

} // namespace QudaHostApp
