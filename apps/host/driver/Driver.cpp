/*
 * Loads the library, plays the host app for it and drives it frame by frame with commands and
 * gestures. The library's events arrive in OnEvent, which appends them to one list, does the
 * host's part and then records them; WaitFor and the loading checks read that list. RunFrame is
 * where frames run and both clocks advance, and the waits and gestures are built on it. A command
 * or gesture first notes the list's length through BeginAction, so that a later WaitFor does not
 * take an event from before it.
 */
#include "host/driver/Driver.h"

#include "engine/async/Time.h"
#include "engine/json/JsonValue.h"
#include "engine/storage/Files.h"
#include "engine/text/Strings.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cmath>
#include <ctime>

namespace QudaHostApp {
namespace {

using Engine::JsonValue;
namespace Files = Engine::Files;

constexpr double FRAME_SECONDS = 1.0 / 60;
// The moving part of a drag or pinch: 20 simulated frames are a third of a second.
constexpr int GESTURE_FRAMES = 20;
constexpr double REST_SECONDS = 0.3;
constexpr auto GUEST_ID = "00000000-0000-0000-0000-000000000000";
/// What a film shows while it loads.
constexpr auto FILM_SPINNER = "LoadingSpinner/Brick";
/// The button that answers a popup, which every popup has.
constexpr auto POPUP_BUTTON = "PrimaryButton";

Point Between(Point from, Point to, float progress) {
    return {std::lerp(from.X, to.X, progress), std::lerp(from.Y, to.Y, progress)};
}

void Touch(QudaTouchPhase phase, int finger, Point point) { quda_touch(phase, finger, point.X, point.Y); }

// Counts only the time in which the calling thread really ran, so sleeping, or waiting for a
// processor that other programs hold, adds nothing.
double MainThreadProcessorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

/// An exception must not travel through the library.
template <class Work>
void Guarded(const char* event, Work&& work) noexcept {
    try {
        work();
    } catch (const std::exception& error) {
        fmt::print(stderr, "quda-host: {}: {}\n", event, error.what());
    }
}

} // namespace

// A load that failed is not unloaded. As a member's destructor this also runs when the Driver
// constructor throws after the load, where ~Driver would not.
Driver::LoadedLibrary::~LoadedLibrary() {
    if (IsLoaded) quda_unload();
}

Driver::Driver(DriverOptions options) : _options(std::move(options)) {
    if (_options.User.empty()) _options.User = GUEST_ID;
    if (!_options.EventsFile.empty()) {
        _eventsFile.open(_options.EventsFile);
        if (!_eventsFile) throw HostError(fmt::format("cannot write {}", _options.EventsFile.string()));
    }

    // QudaHost takes bare pointers, so the paths need named strings here; temporaries would be
    // gone before quda_load reads them.
    const std::string libraryFolder = _options.DataFolder / "library";
    const std::string streamingFolder = _options.StreamingFolder;
    QudaHost host{
        .device = _options.Device,
        .data_folder = libraryFolder.c_str(),
        .streaming_folder = streamingFolder.empty() ? nullptr : streamingFolder.c_str(),
        .settings_json = _options.SettingsJson.empty() ? nullptr : _options.SettingsJson.c_str(),
        .on_event = [](void* self, const QudaEvent* event) { static_cast<Driver*>(self)->OnEvent(*event); },
        .context = this,
    };
    // The window adds its native handles to the host description, so this must come before the
    // load.
    if (_options.Window) _options.Window->Describe(host);
    _library.IsLoaded = quda_load(&host);
    if (!_library.IsLoaded) throw HostError("the library did not load");
    // No action has begun yet, so the wait searches from the first event and also finds one that
    // came during quda_load.
    WaitFor("OnVexelLoaded");
}

std::optional<std::string> PartyCodeIn(const BridgeEvent& event) {
    // The connection logs every message that it receives whole, and the party code is shown on screen anyway.
    if (event.Name != "OnVexelLog" || !event.Text.starts_with('{') ||
        !Engine::Strings::Contains(event.Text, "sessionpincode"))
        return std::nullopt;
    const std::optional<JsonValue> message = JsonValue::TryParse(event.Text);
    // The text search above only spares most log lines the parsing. A message that merely mentions
    // the word somewhere else is turned away here, by its type.
    if (!message || (*message)["MessageType"].AsString() != "sessionpincode") return std::nullopt;
    const JsonValue& code = (*message)["Message"]["Pincode"]["Value"];
    return code.IsString() ? std::optional(code.AsString()) : std::nullopt;
}

// Starting together and starting alone are separate commands. Only the second carries the stored
// progress and the previewer flag.
void Driver::Start(const Launch& launch) {
    if (launch.Together) {
        const CoBuildingLaunch& together = *launch.Together;
        const JsonValue arguments = JsonValue::Object({
            {"productNumber", launch.Product},
            {"userId", _options.User},
            {"locale", _options.Locale},
            {"continue", launch.Continue},
            {"exitDelay", launch.ExitDelayMilliseconds},
            {"sessionId", together.SessionId},
            {"useLocalServer", together.UseLocalServer},
            {"serviceBackend", together.ServiceBackend},
            {"resetSession", together.ResetSession},
        });
        Send("OnStartVarnelExperience", arguments.ToString());
        // Set without waiting for OnExperienceStart, so that Exit and IsLoading already treat the
        // experience as running.
        _isRunning = true;
        return;
    }
    const JsonValue arguments = JsonValue::Object({
        {"productNumber", launch.Product},
        {"userId", _options.User},
        {"locale", _options.Locale},
        {"continue", launch.Continue},
        {"launchIntoModelPreviewer", launch.Previewer},
        {"exitDelay", launch.ExitDelayMilliseconds},
        {"qudaProgress", StoredProgress(launch.Product).value_or("")},
    });
    Send("OnStartVanillaExperience", arguments.ToString());
    _isRunning = true;
}

void Driver::StartExporter(const std::string& settingsName, const std::string& optionWords) {
    BeginAction();
    if (!quda_start_exporter(settingsName.c_str(), optionWords.c_str()))
        throw HostError(fmt::format("the export '{}' did not start", settingsName));
    _isRunning = true;
}

// Does nothing when no experience runs. The flag falls in PlayHostsPart, during the frames that
// WaitUntil runs.
void Driver::Exit() {
    if (!_isRunning) return;
    Send("OnRequestExperienceExit");
    WaitUntil([this] { return !_isRunning; }, "the exit");
}

void Driver::Send(const std::string& command, const std::string& argument) {
    // Must come before the call: events that the library sends from within quda_send then count as
    // following the command, and WaitFor can find them.
    BeginAction();
    if (!quda_send(command.c_str(), argument.c_str()))
        throw HostError(fmt::format("the library does not take '{}' with '{}'", command, argument));
}

void Driver::OnEvent(const QudaEvent& event) {
    // Absent texts become empty and an absent number 0. The frame and clock are those before the
    // current frame is counted, as RunFrame advances them after the library returns.
    _events.push_back({event.name, event.text ? event.text : "", event.second_text ? event.second_text : "",
                       event.number ? *event.number : 0, _frames, _librarySeconds});
    // A progress record is kept before the events file tells of it, so that after a kill the file never claims more
    // than the host has.
    Guarded(event.name, [&] { PlayHostsPart(_events.back()); });
    // Guarded apart from the host's part, so that a failure there, such as a progress file that
    // cannot be written, does not keep the event from the file and the listener.
    Guarded(event.name, [&] {
        Record(event);
        if (_options.OnEvent) _options.OnEvent(_events.back());
    });
}

// Works from the library's event rather than the stored copy, because only there does an absent
// argument differ from an empty one. An event with just the number 3 gets "args":[3].
void Driver::Record(const QudaEvent& event) {
    if (!_eventsFile.is_open()) return;
    JsonValue arguments = JsonValue::Array();
    if (event.text) arguments.Add(event.text);
    if (event.second_text) arguments.Add(event.second_text);
    if (event.number) arguments.Add(*event.number);
    // When, on the library's clock: a road judges the library's own waits by it, however slow the machine.
    _eventsFile
        << JsonValue::Object({{"event", event.name}, {"seconds", _librarySeconds}, {"args", arguments}}).ToString()
        << '\n'
        << std::flush;
}

// Keeps the running flag and the progress records whatever the options say; AnswersRequests
// governs only the replies in Answer.
void Driver::PlayHostsPart(const BridgeEvent& event) {
    if (event.Name == "OnExperienceStart") {
        _isRunning = true;
    } else if (event.Name == "OnExperienceExitEnd") {
        _isRunning = false;
    } else if (event.Name == "OnExitQuda") {
        // No exit-end follows the report of an unsupported product.
        if (!JsonValue::Parse(event.Text)["isQudaSupported"].AsBool()) _isRunning = false;
    } else if (event.Name == "OnSkuProgressUpdated") {
        // Filed under the product that the record itself names, where StoredProgress finds it for
        // the next Start.
        Files::WriteText(ProgressFile(JsonValue::Parse(event.Text)["skuId"].AsString()), event.Text);
    } else if (_options.AnswersRequests) {
        Answer(event);
    }
}

// Replies through quda_send and not through Send, which would move _actionStart: a reply sent
// during a WaitFor is no new action of the script's.
void Driver::Answer(const BridgeEvent& request) const {
    if (request.Name == "OnOpenUrl") {
        quda_send("OnSetUrlPassed", "true");
    } else if (request.Name == "OnSavePhotoToLibrary") {
        const bool isSaved = SaveToPhotoLibrary(JsonValue::Parse(request.Text)["path"].AsString());
        quda_send("OnSaveToPhotoLibraryHandled", isSaved ? "true" : "false");
    } else if (request.Name == "OnLogin") {
        const JsonValue user = JsonValue::Object({{"id", _options.User}, {"nickname", "Builder"}});
        quda_send("OnLoginComplete", JsonValue::Object({{"success", true}, {"user", user}}).ToString().c_str());
    } else if (request.Name == "OnShowDeviceBarelySupportedPopup") {
        quda_send("OnDeviceBarelySupportedPopupContinued", nullptr);
    } else if (request.Name == "OnShowDeviceNotSupportedPopup") {
        quda_send("OnDeviceNotSupportedPopupExited", nullptr);
    }
}

bool Driver::SaveToPhotoLibrary(const std::filesystem::path& photo) const {
    static constexpr std::string_view PNG_SIGNATURE = "\x89PNG\r\n\x1a\n";
    // Only the file name is kept, so the copy lands directly in the photo folder whatever folder
    // the library named.
    const std::optional<std::filesystem::path> saved = Files::ResolveInside(PhotoLibrary(), photo.filename());
    if (!saved || !Files::Exists(photo)) return false;
    const Engine::Bytes picture = Files::ReadBytes(photo);
    // std::span::first must not ask for more bytes than there are, hence the min. A file shorter
    // than the signature then differs in length and is refused. The cast is needed because a plain
    // char may be signed, and the first signature byte would compare as negative.
    if (!std::ranges::equal(
            std::span(picture).first(std::min(picture.size(), PNG_SIGNATURE.size())), PNG_SIGNATURE,
            [](std::uint8_t byte, char expected) { return byte == static_cast<std::uint8_t>(expected); }))
        return false;
    Files::WriteBytes(*saved, picture);
    return true;
}

// User "ann" and product "123" give progress/ann/123.json in the data folder, so users do not
// share records. A product that leads out of the progress folder throws.
std::filesystem::path Driver::ProgressFile(const std::string& product) const {
    const auto file = Files::ResolveInside(_options.DataFolder / "progress", _options.User + "/" + product + ".json");
    if (!file) throw HostError(fmt::format("'{}' is no product number", product));
    return *file;
}

std::optional<std::string> Driver::StoredProgress(const std::string& product) const {
    return Files::TryReadText(ProgressFile(product));
}

std::vector<BridgeEvent> Driver::Events(std::string_view name) const {
    std::vector<BridgeEvent> named;
    std::ranges::copy_if(_events, std::back_inserter(named),
                         [&](const BridgeEvent& event) { return event.Name == name; });
    return named;
}

// In a window the frame is as long as AwaitFrame measured; without one it is 1/60 s, however long
// the machine took.
void Driver::RunFrame() {
    double length = FRAME_SECONDS;
    if (_options.Window) length = _options.Window->AwaitFrame();
    // Read after AwaitFrame, so that neither the wait for the frame nor the handling of input
    // counts as the frame's own work.
    const double busyBefore = MainThreadProcessorSeconds();
    if (_options.Window) {
        quda_run_frame();
    } else {
        quda_run_simulated_frame(FRAME_SECONDS);
    }
    _longestFrameProcessorSeconds = std::max(_longestFrameProcessorSeconds, MainThreadProcessorSeconds() - busyBefore);
    _seconds += length;
    // A frame that took 2 s adds 2 to _seconds, but no more than MAXIMUM_DELTA here.
    _librarySeconds += std::min<double>(length, Engine::Time::MAXIMUM_DELTA);
    ++_frames;
    // Comes last, so the callback sees the clocks and the count with this frame included.
    if (AfterFrame) AfterFrame();
}

void Driver::Wait(double seconds) {
    // A load that a busy machine or a slow server draws out puts off what follows the wait as long, so that it comes as
    // long after the load as it would after a quick one. A film's spinner counts: the product goes on around a film
    // that loads.
    double counted = 0;
    // The half frame absorbs rounding in the sum of many 1/60ths. A wait of 0.3 s simulated stops
    // after 18 frames, since 17 make only 0.283, below the threshold of 0.292, and no rounding can
    // add a 19th.
    for (double before = _librarySeconds; counted < seconds - FRAME_SECONDS / 2; before = _librarySeconds) {
        RunFrame();
        if (!AwaitsLoad()) counted += _librarySeconds - before;
    }
}

// The condition is asked before the first frame and once after each frame, so one that already
// holds runs none. WaitForObject and WaitForStillScreen rely on this, as their conditions compare
// one frame with the next.
void Driver::WaitUntil(const std::function<bool()>& condition, const std::string& awaited, double limitSeconds) {
    double counted = 0;
    for (double before = _librarySeconds; !condition(); RunFrame()) {
        // Looks at the frame that has just run: its time counts against the limit only if no
        // content is awaited now.
        if (!AwaitsContent()) counted += _librarySeconds - before;
        before = _librarySeconds;
        if (counted > limitSeconds) throw HostError("timed out waiting for " + awaited);
    }
}

bool Driver::AwaitsContent() const { return AwaitsLoad() || quda_has_object(FILM_SPINNER); }

bool Driver::AwaitsLoad() const {
    if (!IsLoading()) return false;
    // A load that failed waits for the user: the host was told, or the library's popup stands over its loading screen.
    const auto last = std::ranges::find_if(_events.rbegin(), _events.rend(), [](const BridgeEvent& event) {
        return event.Name == "OnShowLoadingScreen" || event.Name == "OnLoadingError";
    });
    Point place;
    return last->Name == "OnShowLoadingScreen" && !quda_find_object(POPUP_BUTTON, &place.X, &place.Y);
}

BridgeEvent Driver::WaitFor(const std::string& event) {
    // Starts at the later of the action's begin and the place after the last event of this name
    // that was taken. With such events at 3 and 7 and an action begun at 2, the first wait returns
    // 3 and the second 7. A name not waited for before starts from 0.
    std::size_t position = std::max(_actionStart, _waitPositions[event]);
    WaitUntil(
        [&] {
            while (position < _events.size() && _events[position].Name != event) ++position;
            return position < _events.size();
        },
        event);
    _waitPositions[event] = position + 1;
    return _events[position];
}

Point Driver::WaitForObject(const std::string& name, double absentLimitSeconds) {
    std::optional<Point> place;
    // When the object was last there, or content was last awaited. The absence limit runs from
    // here, beside the overall limit of WaitUntil.
    double seenOrLoading = _librarySeconds;
    const std::string awaited = fmt::format("an object '{}' to tap", name);
    // What could be tapped on the way, for the message should the name never come: a warning or a film's controls
    // may have gone by the time the wait gives up.
    std::vector<std::string> seen;
    // One interval before zero, so that the first look happens at once even if the library's clock
    // still stands at 0.
    double lastLook = -TAPPABLE_LOOK_INTERVAL_SECONDS;
    try {
        WaitUntil(
            [&] {
                if (_librarySeconds - lastLook >= TAPPABLE_LOOK_INTERVAL_SECONDS) {
                    lastLook = _librarySeconds;
                    for (std::string& tappable : TappableNames())
                        if (std::ranges::find(seen, tappable) == seen.end()) seen.push_back(std::move(tappable));
                }
                Point found;
                const bool isThere = quda_find_object(name.c_str(), &found.X, &found.Y);
                // An object that exists but is out of reach, behind a popup for instance, also
                // restarts the absence count. Such a wait ends by the longer limit of WaitUntil.
                if (isThere || AwaitsContent() || quda_has_object(name.c_str())) seenOrLoading = _librarySeconds;
                if (_librarySeconds - seenOrLoading > absentLimitSeconds)
                    throw HostError("timed out waiting for " + awaited);
                // The object must be found in two looks running, less than 0.1 pixels apart. If it
                // vanishes in between, place is emptied and the comparison starts afresh.
                const std::optional<Point> before = std::exchange(place, isThere ? std::optional(found) : std::nullopt);
                return isThere && before && std::hypot(found.X - before->X, found.Y - before->Y) < 0.1f;
            },
            awaited);
    } catch (const HostError& error) {
        const std::vector<std::string> names = TappableNames();
        std::vector<std::string> gone;
        for (const std::string& tappable : seen)
            if (std::ranges::find(names, tappable) == names.end()) gone.push_back(tappable);
        throw HostError(
            fmt::format("{}; what can be tapped now: {}{}", error.what(),
                        names.empty() ? "nothing" : fmt::format("{}", fmt::join(names, ", ")),
                        gone.empty() ? "" : fmt::format("; while it waited, also: {}", fmt::join(gone, ", "))));
    }
    return *place;
}

void Driver::WaitForStillScreen() {
    // Each frame's picture against the last, for a while of the library's clock: what pauses between two moves, as
    // the bricks that jiggle in a bag do, is not at rest.
    const std::filesystem::path file = _options.DataFolder / "still-screen.png";
    Engine::Bytes last;
    int alike = 0;
    double stillSince = _librarySeconds;
    WaitUntil(
        [&] {
            Screenshot(file);
            Engine::Bytes picture = Engine::Files::ReadBytes(file);
            if (picture == last) {
                ++alike;
            } else {
                // A changed picture restarts both the count and the clock. The first picture has
                // only the empty buffer to compare with.
                alike = 0;
                stillSince = _librarySeconds;
            }
            last = std::move(picture);
            // alike counts matches between neighbours, and three equal pictures make two, hence
            // the - 1.
            return alike >= STILL_FRAMES - 1 && _librarySeconds - stillSince >= STILL_SECONDS;
        },
        "the screen to stand still");
    std::filesystem::remove(file);
}

// The newest show or hide event decides. An experience that has ended is not loading, even if no
// hide event came.
bool Driver::IsLoading() const {
    const auto last = std::ranges::find_if(_events.rbegin(), _events.rend(), [](const BridgeEvent& event) {
        return event.Name == "OnShowLoadingScreen" || event.Name == "OnHideLoadingScreen";
    });
    return _isRunning && last != _events.rend() && last->Name == "OnShowLoadingScreen";
}

void Driver::BeginAction() { _actionStart = _events.size(); }

void Driver::Tap(Point point) {
    // No finger touches beside the screen. The places that the library hands out for what is in reach lie on it; one
    // named beside it, as a script's `tap X Y` may, is refused, with what could be tapped instead.
    const Point size = ScreenSize();
    if (!IsOnScreen(point, size))
        throw HostError(fmt::format("a tap at ({}, {}) lies beside the screen of {} by {}; what can be tapped now: {}",
                                    point.X, point.Y, size.X, size.Y, fmt::join(TappableNames(), ", ")));
    BeginAction();
    // Each phase gets a frame of its own, so the library runs once with the finger down before it
    // lifts.
    for (const QudaTouchPhase phase : {QUDA_TOUCH_DOWN, QUDA_TOUCH_UP}) {
        Touch(phase, 0, point);
        RunFrame();
    }
}

void Driver::Drag(Point from, Point to) { Slide({{from, to}}); }

void Driver::Pinch(float factor) {
    const Point size = ScreenSize();
    // The farthest that a finger gets from the middle, which keeps both on the screen. With a
    // shorter side of 900 that is 300 pixels: a factor of 2 moves each finger from 150 out to 300,
    // and 0.5 from 300 in to 150.
    const float widest = std::min(size.X, size.Y) / 3;
    const float start = factor > 1 ? widest / factor : widest;
    const auto finger = [&](float side) {
        return std::pair<Point, Point>{{size.X / 2 + side * start, size.Y / 2},
                                       {size.X / 2 + side * start * factor, size.Y / 2}};
    };
    Slide({finger(-1), finger(1)});
}

void Driver::Slide(const std::vector<std::pair<Point, Point>>& fingers) {
    // Moves every finger before the frame runs, so the library sees the fingers of a pinch
    // together.
    const auto touchAll = [&](QudaTouchPhase phase, float progress) {
        int finger = 0;
        for (const auto& [from, to] : fingers) Touch(phase, finger++, Between(from, to, progress));
        RunFrame();
    };
    BeginAction();
    touchAll(QUDA_TOUCH_DOWN, 0);
    // Runs from 1 to GESTURE_FRAMES inclusive: the first move already leaves the start, and the
    // last, at progress 1, lands on the end point.
    for (int frame = 1; frame <= GESTURE_FRAMES; ++frame)
        touchAll(QUDA_TOUCH_MOVE, static_cast<float>(frame) / GESTURE_FRAMES);
    // The fingers stay down at their end points meanwhile, about 18 simulated frames, so no
    // movement comes just before the lift.
    Wait(REST_SECONDS);
    touchAll(QUDA_TOUCH_UP, 1);
}

void Driver::Key(const std::string& name) {
    BeginAction();
    for (const bool isDown : {true, false}) {
        // An unknown name throws on the press, before any frame has run for it.
        if (!quda_key(name.c_str(), isDown)) throw HostError(fmt::format("there is no key '{}'", name));
        RunFrame();
    }
}

void Driver::Type(const std::string& text) {
    BeginAction();
    quda_type(text.c_str());
    RunFrame();
}

void Driver::Shake(double seconds) {
    constexpr float SWING_G = 2.5f;
    constexpr int FRAMES_A_SWING = 3;
    BeginAction();
    // As long as the clock says, which in a window is the real one, whatever the frame rate.
    for (const double end = _seconds + seconds; _seconds < end;) {
        // Taken from the clock and not counted, so that the swing keeps its pace at other frame
        // rates. Sixtieths 0 to 2 pull one way and 3 to 5 the other, which makes ten full swings a
        // second.
        const int frame = static_cast<int>(_seconds / FRAME_SECONDS);
        quda_set_acceleration(frame / FRAMES_A_SWING % 2 ? -SWING_G : SWING_G, -1, 0);
        RunFrame();
    }
    // Leaves only the downward pull of a device at rest, and runs one more frame so that the
    // library gets to see it.
    quda_set_acceleration(0, -1, 0);
    RunFrame();
}

void Driver::Screenshot(const std::filesystem::path& file) {
    if (!quda_save_screenshot(file.c_str())) throw HostError(fmt::format("cannot write {}", file.string()));
}

// The null pointers leave out the position, as only the answer is wanted.
bool IsInReach(const std::string& name) { return quda_find_object(name.c_str(), nullptr, nullptr); }

std::vector<std::string> TappableNames() {
    // Dropping empty pieces makes an empty text an empty list, not a list with one nameless
    // button.
    return Engine::Strings::Split(quda_tappable_names(), '\n', Engine::Strings::EmptyPieces::Remove);
}

bool IsOnScreen(Point point, Point screen) {
    // The far edges are outside: on a screen 1080 wide, 1079.5 can be touched and 1080 cannot.
    return point.X >= 0 && point.Y >= 0 && point.X < screen.X && point.Y < screen.Y;
}

bool IsWhollyOnScreen(const QudaDrawnObject& drawn, Point screen) {
    // Here the far edge may equal the screen's, since x + width is where the object ends: 1000 +
    // 80 fits a width of 1080.
    return drawn.x >= 0 && drawn.y >= 0 && drawn.x + drawn.width <= screen.X && drawn.y + drawn.height <= screen.Y;
}

// An object that crosses an edge by even one pixel counts as 0, however much of it shows.
float ShareSeen(const QudaDrawnObject& drawn, Point screen) { return IsWhollyOnScreen(drawn, screen) ? drawn.seen : 0; }

Point Driver::ScreenSize() const {
    int width = 0;
    int height = 0;
    quda_screen_size(&width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

} // namespace QudaHostApp
