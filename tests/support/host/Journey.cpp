/*
 * Runs a test against one host of the library and checks what stays behind. Host() loads the
 * library at its first use and keeps the live counts of that moment as a baseline, and the other
 * calls reach the library through it. Error lines gather in the event callback as they arrive.
 * Unload exits, compares the counts with the baseline, drops the host and only then judges the
 * errors. Whatever a test changes in Options has to be set before the first use of Host().
 */
#include "support/host/Journey.h"

#include "engine/async/FrameLoop.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Collections.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/input/ScreenSearch.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/Folders.h"
#include "support/engine/Gestures.h"
#include "support/engine/Processes.h"

#include <fmt/ranges.h>

#include <fstream>
#include <unistd.h>

namespace Testing {

using Engine::JsonValue;

namespace {

bool IsPlaying(const Engine::AudioSource* source) { return source->IsPlaying(); }

// Gives the lines of the first text that the second lacks: "a 1, b 3" against "a 1, b 2", one
// entry a line, gives "b 3". Lines that only the second text has are not reported.
std::string LinesOnlyIn(const std::string& text, const std::string& other) {
    std::string lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        if (other.find(line + '\n') == std::string::npos) lines += line + '\n';
    return lines;
}

} // namespace

// The environment is noted before anything else, so that the destructor can compare against the
// state before the test.
Journey::Journey() : _environment(Environment()) {
    Service.TakeMadeMedia();
    Options.DataFolder = Engine::Folders::Data();
    Options.OnEvent = [this](const BridgeEvent& event) {
        constexpr int ERROR_SEVERITY = 3;
        if (event.Name == "OnVexelLog" && event.Number == ERROR_SEVERITY) _errors.push_back(event.Text);
    };
}

// The set difference needs both lists in sorted order. An entry whose text changed is listed
// twice, in its old and its new form.
Journey::~Journey() {
    const std::vector<std::string> now = Environment();
    std::vector<std::string> changed;
    std::ranges::set_symmetric_difference(_environment, now, std::back_inserter(changed));
    if (!changed.empty())
        ADD_FAILURE() << "The journey has left the environment changed: "
                      << fmt::format("{}", fmt::join(changed, ", "));
}

QudaHostApp::Driver& Journey::Host() {
    // The baseline is taken right after loading, before the test can start an experience. After an
    // Unload the host is empty again, so the next use takes a new baseline.
    if (!_host) {
        _host.emplace(Options);
        _countsAtLoad = SettledCounts();
    }
    return *_host;
}

void Journey::Start(const QudaHostApp::Launch& launch) {
    // The instructions of a large model, written as they are asked for, take a loaded machine under the sanitizers
    // longer to begin than the library lets a slow answer take: a content service has its files before anybody asks.
    Service.Content().MakeInstructionsOf(launch.Product);
    Host().Start(launch);
    Host().WaitFor("OnExperienceStart");
}

void Journey::Settle(double seconds) {
    Host().Wait(seconds);
    Host().WaitUntil([] { return !Engine::FrameLoop::HasBackgroundWork(); }, "the work under way to end");
}

void Journey::Unload() {
    // TearDown calls this too, so after a test's own Unload, or when the host was never used,
    // there is nothing to do.
    if (!_host) return;
    EXPECT_NO_THROW(_host->Exit());
    // Has to come between the exit and the reset: before the exit the experience is still alive,
    // and after the reset LeftBehind would load the library anew and compare it with itself.
    if (const std::string left = LeftBehind(); !left.empty())
        ADD_FAILURE() << "The experience has left something behind:\n" << left;
    _host.reset();
    // Errors are judged after the reset, so lines that arrive during the exit count as well.
    CheckErrors();
}

// Equal counts give an empty text. Otherwise the result holds the current lines that differ from
// the baseline, which includes a count that has fallen.
std::string Journey::LeftBehind() {
    Host();
    const std::string counts = SettledCounts();
    return counts == _countsAtLoad ? std::string() : LinesOnlyIn(counts, _countsAtLoad);
}

// Needs a loaded host. The baseline and the later check both go through these same steps, which is
// what makes the two texts comparable.
std::string Journey::SettledCounts() {
    _host->WaitUntil([] { return !Engine::FrameLoop::HasBackgroundWork(); }, "the last download");
    // A sound that began while the experience left plays to its end, and only then goes with its source.
    _host->WaitUntil([] { return std::ranges::none_of(Engine::FindComponents<Engine::AudioSource>(), IsPlaying); },
                     "the last sound");
    _host->Wait(0.1);
    quda_trim_memory();
    _host->Wait(0.1);
    return quda_live_counts();
}

// An expected text must occur in at least one line, and every line must contain at least one
// expected text. One expectation can therefore cover several lines.
void Journey::CheckErrors() {
    for (const std::string& expected : _expectedErrors)
        EXPECT_THAT(_errors, testing::Contains(testing::HasSubstr(expected)));
    for (const std::string& line : _errors) {
        const auto isInLine = [&](const std::string& text) { return line.find(text) != std::string::npos; };
        if (std::ranges::none_of(_expectedErrors, isInLine)) ADD_FAILURE() << "Unexpected error line: " << line;
    }
    // Cleared so that a library loaded again in the same test starts with no errors and no
    // expectations.
    _errors.clear();
    _expectedErrors.clear();
}

// Throws when no such event has come, so callers that can't be sure ask CountOf first.
JsonValue Journey::Last(std::string_view event) {
    const std::vector<BridgeEvent> events = Host().Events(event);
    if (events.empty()) throw QudaHostApp::HostError(std::string(event) + " has not come");
    return JsonValue::Parse(events.back().Text);
}

std::vector<std::pair<Engine::Vector3, Engine::Quaternion>> Journey::CameraPoses() {
    return Engine::Map(Engine::Camera::AllEnabled(), [](const Engine::Camera* camera) {
        return std::pair{camera->GetTransform()->Position(), camera->GetTransform()->Rotation()};
    });
}

// Poses are compared exactly and as a whole list, so a camera that is switched on or off starts
// the count again, just as a movement does. After 14 equal looks, one that differs sets the count
// back to 0.
void Journey::WaitUntilTheCamerasStandStill() {
    const auto poses = &CameraPoses;
    auto last = poses();
    int stillFor = 0;
    Host().WaitUntil(
        [&] {
            auto now = poses();
            stillFor = now == last ? stillFor + 1 : 0;
            last = std::move(now);
            return stillFor >= 15;
        },
        "the cameras to stand still");
}

// Several active objects of one name give an empty result, as does one that LookAt finds not
// drawn.
std::optional<std::pair<Engine::Rect, float>> Journey::AsDrawn(const std::string& objectName) {
    const std::vector<Engine::SceneObject*> found = Engine::ScreenSearch::FindActive(objectName);
    if (found.size() != 1) return std::nullopt;
    const std::optional<Engine::ScreenSearch::Drawn> drawn = Engine::ScreenSearch::LookAt(found.front(), false);
    if (!drawn) return std::nullopt;
    return std::pair{drawn->ScreenRect, drawn->Opacity};
}

void Journey::BuildPastTheFirstStep() {
    // The count is checked first because Last throws without an event. A savedStepIndex above 0 in
    // any path of any submodel is enough.
    const auto hasBuiltAStep = [&] {
        if (CountOf("OnSkuProgressUpdated") == 0) return false;
        const JsonValue record = Last("OnSkuProgressUpdated");
        for (const JsonValue& subModel : record["submodelsProgressList"].Items())
            for (const JsonValue& path : subModel["pathsProgressList"].Items())
                if (path["savedStepIndex"].AsInt() > 0) return true;
        return false;
    };
    // Progress is looked at before each tap, so tapping stops at the first saved step. With two
    // seconds after each of at most eight taps, this waits up to 16 seconds; the check below also
    // covers the eighth tap.
    for (int taps = 0; taps < 8 && !hasBuiltAStep(); ++taps) Play("tap NextButton\nwait 2");
    if (!hasBuiltAStep()) throw QudaHostApp::HostError("Next did not go past the first step");
}

// Matches any part of the identifier, and keeps the order in which Events gives them.
std::vector<JsonValue> Journey::Tracked(std::string_view identifier) {
    std::vector<JsonValue> data;
    for (const BridgeEvent& event : Host().Events("OnTrackingEvent")) {
        const JsonValue json = JsonValue::Parse(event.Text);
        if (json["identifier"].AsString().find(identifier) != std::string::npos) data.push_back(json["trackingData"]);
    }
    return data;
}

void Journey::Picture(const std::string& name) {
    if (const char* folder = std::getenv("QUDA_PICTURES"))
        Host().Screenshot(std::filesystem::path(folder) / (name + ".png"));
}

// Goes through a file because Screenshot writes one. The bytes are read in full before the file is
// removed, and decoded from memory.
Engine::Bitmap Journey::Screen() {
    const auto file = std::filesystem::temp_directory_path() / fmt::format("journey-screen-{}.png", getpid());
    Host().Screenshot(file);
    std::ifstream stream(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(stream), {}};
    std::filesystem::remove(file);
    return Engine::ImageCodec::Decode(bytes).value();
}

// Returns 0 when the object is there but no warm pixel is, which differs from the -1 for a missing
// object. With several of that name, the first one found counts.
int Journey::SunAround(const std::string& objectName, float margin) {
    const Engine::Bitmap screen = Screen();
    const auto objects = Engine::ScreenSearch::FindActive(objectName);
    if (objects.empty()) return -1;
    const Engine::Rect rect = ScreenRectOf(objects.front());
    int count = 0;
    // The area is clamped to the screen, with its upper ends left out. A rectangle from x 10 to 50
    // with a margin of 20 covers the columns 0 to 69 on a screen wide enough.
    for (int y = std::max(0, int(rect.YMin() - margin)); y < std::min(screen.Height, int(rect.YMax() + margin)); ++y) {
        for (int x = std::max(0, int(rect.XMin() - margin)); x < std::min(screen.Width, int(rect.XMax() + margin));
             ++x) {
            if (IsWarm(screen.At(x, y))) ++count;
        }
    }
    return count;
}

} // namespace Testing
