#pragma once

#include <quda.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace QudaHostApp {

/// Something that was asked for cannot be done; the message is one line for the user.
struct HostError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Pixels from the top left, as in a screenshot.
struct Point {
    float X = 0;
    float Y = 0;
};

/// An event as the library sent it.
struct BridgeEvent {
    std::string Name;
    std::string Text;
    std::string SecondText;
    int Number = 0;
    /// The host's frame in which it came: how many frames had run before it.
    long Frame = 0;
    /// The library's clock in that frame.
    double LibrarySeconds = 0;
};

/// A place where the library is shown in real time.
class Surface {
public:
    virtual ~Surface() = default;
    virtual void Describe(QudaHost& host) const = 0;
    /// Passes the user's input on until the next frame is due, and gives the seconds since the last.
    virtual double AwaitFrame() = 0;
};

struct DriverOptions {
    QudaDevice Device = quda_simulated_phone();
    std::filesystem::path DataFolder;
    std::string Locale = "en-us";
    std::string User;
    /// Laid over the library's settings, unless it is empty.
    std::string SettingsJson;
    /// The content that the host ships; the library's own when it is empty.
    std::filesystem::path StreamingFolder;
    /// Gets one JSON line for each event, unless it is empty.
    std::filesystem::path EventsFile;
    /// Agrees to every request for a page, a login, a photo or a popup.
    bool AnswersRequests = true;
    /// Without one, nothing is shown and time is simulated.
    Surface* Window = nullptr;
    std::function<void(const BridgeEvent&)> OnEvent;
};

/// What a start of building together adds to the launch.
struct CoBuildingLaunch {
    /// The session to join again; without one the builder hosts or joins on the launcher's screens.
    std::string SessionId;
    /// The library's simulated server in place of a real one.
    bool UseLocalServer = false;
    /// Which of the co-building configurations to load: "production", "protected", "qa" or "dev".
    std::string ServiceBackend = "production";
    /// Forget the product's stored session first.
    bool ResetSession = false;
};

struct Launch {
    std::string Product;
    bool Continue = false;
    bool Previewer = false;
    int ExitDelayMilliseconds = 0;
    /// Starts building together instead of alone.
    std::optional<CoBuildingLaunch> Together;
};

/// The party code that a co-building server sent, when the event is the log line of that message.
std::optional<std::string> PartyCodeIn(const BridgeEvent& event);

/// Whether the library finds an object of that name, or at a path such as "TopPanel/Back", that a touch would reach.
bool IsInReach(const std::string& name);
/// The buttons that the library names in reach, in its order.
std::vector<std::string> TappableNames();
/// Whether a finger can touch that point of a screen of that size, in pixels from its top left.
bool IsOnScreen(Point point, Point screen);
/// Whether the object's rectangle lies wholly on a screen of that size.
bool IsWhollyOnScreen(const QudaDrawnObject& drawn, Point screen);
/// The share of an object's pixels that the screen shows, as counted with its pixels; none of one that reaches past
/// the screen's edges.
float ShareSeen(const QudaDrawnObject& drawn, Point screen);

/// Plays the host app's part and the user's, through the library's C interface alone. The library is loaded for as long
/// as it lives. Each operation runs the frames that it takes, and throws a `HostError` when it cannot be done.
///
/// Its waits and their limits count the library's own clock, which gives a frame at most a third of a second however
/// long the machine took over it, as the library's animations do: a machine too busy to draw its frames in time makes
/// them longer, and fails none. Nor does a limit count the frames in which the library waits for content from the
/// server, behind its loading screen or a film's spinner, which run as fast as the frame rate lets them however slow
/// the server.
class Driver {
public:
    static constexpr double WAIT_LIMIT_SECONDS = 180;
    /// How long a script's tap waits for a name that is nowhere on the screen, once nothing loads.
    static constexpr double ABSENT_NAME_LIMIT_SECONDS = 10;
    /// How often a wait for a name notes what could be tapped meanwhile, in simulated seconds.
    static constexpr double TAPPABLE_LOOK_INTERVAL_SECONDS = 0.5;

    /// Returns once the library is ready for commands.
    explicit Driver(DriverOptions options);
    Driver(const Driver&) = delete;

    /// Sends the start command, with the progress record that the library last sent for that product and user.
    void Start(const Launch& launch);
    /// Starts a batch export of the settings file of that name in the streaming folder's "ScreenshotParameters",
    /// adjusted by option words; the experience ends with the run.
    void StartExporter(const std::string& settingsName, const std::string& optionWords);
    /// Asks a running experience to exit, and waits for its end.
    void Exit();
    bool IsRunning() const { return _isRunning; }
    /// The host's clock: the real one in a window, the simulated one without.
    double Seconds() const { return _seconds; }
    /// How many frames have run: the device's own count, however fast or slow the machine draws them.
    long Frames() const { return _frames; }
    /// The most processor time that the library's frame took of the main thread so far, in seconds: how long the
    /// library held the frame with work of its own, however slow or busy the machine.
    double LongestFrameProcessorSeconds() const { return _longestFrameProcessorSeconds; }
    /// The library's clock, which the waits count: the host's, each frame counted at most a third of a second.
    double LibrarySeconds() const { return _librarySeconds; }
    /// Whether the library waits for content from the server: a load (`AwaitsLoad`), or a film that loads.
    bool AwaitsContent() const;
    /// Whether the library's loading screen is up for a load under way: no popup stands over it, and the host was not
    /// told that the load failed.
    bool AwaitsLoad() const;
    /// Whether the library's loading screen is up.
    bool IsLoading() const;
    void Send(const std::string& command, const std::string& argument = {});

    void RunFrame();
    /// Runs after every frame, while set.
    std::function<void()> AfterFrame;
    /// On the library's clock, without the frames of a load (`AwaitsLoad`), as `WaitUntil` counts its limit.
    void Wait(double seconds);
    /// The first event of that name since the last command or gesture began that no earlier wait has taken.
    BridgeEvent WaitFor(const std::string& event);
    /// Gives up once the library's clock has counted the limit in frames in which it awaited no content.
    void WaitUntil(const std::function<bool()>& condition, const std::string& awaited,
                   double limitSeconds = WAIT_LIMIT_SECONDS);
    /// Until a touch would reach the object and it stands still. The name may be a path, such as "TopPanel/Back".
    /// It gives up once no such object has been there for that long while nothing loads, and names the buttons that
    /// can be tapped instead.
    Point WaitForObject(const std::string& name, double absentLimitSeconds = WAIT_LIMIT_SECONDS);
    /// Until the screen has shown the same picture for `STILL_SECONDS` of the library's clock, in `STILL_FRAMES`
    /// frames at least: whatever moved, faded or turned on it has come to rest.
    void WaitForStillScreen();
    static constexpr double STILL_SECONDS = 1;
    static constexpr int STILL_FRAMES = 3;

    void Tap(Point point);
    void Tap(const std::string& objectName, double absentLimitSeconds = WAIT_LIMIT_SECONDS) {
        Tap(WaitForObject(objectName, absentLimitSeconds));
    }
    /// Comes to rest before it lifts.
    void Drag(Point from, Point to);
    /// About the middle of the screen; above 1 the fingers spread.
    void Pinch(float factor);
    void Key(const std::string& name);
    void Type(const std::string& text);
    /// Swings the device from side to side, well beyond the pull of gravity, then holds it still and upright.
    void Shake(double seconds);
    void Screenshot(const std::filesystem::path& file);

    /// Whether an active object has that name, within reach or not.
    bool Has(const std::string& objectName) const { return quda_has_object(objectName.c_str()); }
    Point ScreenSize() const;
    /// All so far, in order.
    const std::vector<BridgeEvent>& Events() const { return _events; }
    std::vector<BridgeEvent> Events(std::string_view name) const;
    /// The record that would be handed back for the product.
    std::optional<std::string> StoredProgress(const std::string& product) const;
    /// Where the photos that the library asks to keep are saved.
    std::filesystem::path PhotoLibrary() const { return _options.DataFolder / "photos"; }

private:
    /// Unloads the library before the members that its last events need are gone.
    struct LoadedLibrary {
        bool IsLoaded = false;
        ~LoadedLibrary();
    };

    void OnEvent(const QudaEvent& event);
    void Record(const QudaEvent& event);
    void PlayHostsPart(const BridgeEvent& event);
    void Answer(const BridgeEvent& request) const;
    void BeginAction();
    void Slide(const std::vector<std::pair<Point, Point>>& fingers);
    std::filesystem::path ProgressFile(const std::string& product) const;
    /// A copy of the picture in the photo library, if it is one.
    bool SaveToPhotoLibrary(const std::filesystem::path& photo) const;

    DriverOptions _options;
    std::ofstream _eventsFile;
    std::vector<BridgeEvent> _events;
    std::size_t _actionStart = 0;
    /// By event name, where the next wait begins to look.
    std::map<std::string, std::size_t> _waitPositions;
    double _seconds = 0;
    long _frames = 0;
    double _librarySeconds = 0;
    double _longestFrameProcessorSeconds = 0;
    bool _isRunning = false;
    LoadedLibrary _library;
};

} // namespace QudaHostApp
