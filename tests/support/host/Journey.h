#pragma once

#include "engine/graphics/ImageCodec.h"
#include "engine/json/JsonValue.h"
#include "host/driver/Script.h"
#include "support/samples/SampleService.h"

#include <gmock/gmock.h>

namespace Testing {

using QudaHostApp::BridgeEvent;

/// Runs the whole library as a host does, against the sample service.
///
///     TEST_F(Journey, BuildsTheCar) {
///         Start(Sku::CAR);
///         Host().Tap("NextButton");
///         Host().WaitFor("OnSkuProgressUpdated");
///         Picture("second-step");
///     }
///
/// At the end it exits, and fails on any error line that was not expected and on anything that is left alive.
class Journey : public testing::Test {
protected:
    Journey();
    /// Fails a journey that leaves the process's environment changed: the journeys after it in the process, and the
    /// hosts that they start, would read it.
    ~Journey() override;
    void TearDown() override { Unload(); }

    /// The first use loads the library with `Options`.
    QudaHostApp::Driver& Host();
    /// Both return once the experience has started.
    void Start(const std::string& product) { Start(QudaHostApp::Launch{.Product = product}); }
    void Start(const QudaHostApp::Launch& launch);
    void Play(const std::string& script) { QudaHostApp::Script(script).Run(Host()); }
    /// For as long as a word that ought not to come would take on the library's clock, and then until no download or
    /// other work beside the frames is under way: what the start set going has said all that it will, however slow the
    /// machine.
    void Settle(double seconds);
    /// As when the app is closed: what is on disk stays, and the next use of `Host` loads the library again.
    void Unload();

    /// An error line that contains the text must come, and may come again.
    void ExpectError(std::string text) { _expectedErrors.push_back(std::move(text)); }
    int CountOf(std::string_view event) { return static_cast<int>(Host().Events(event).size()); }
    /// The payload of the latest such event.
    Engine::JsonValue Last(std::string_view event);
    /// In a path that has just opened, taps Next until the stored progress has gone past a first step: the first taps
    /// may open a bag or close the list of its parts.
    void BuildPastTheFirstStep();
    /// Until no camera has moved for fifteen frames, as when the hub has ended its swing round the model.
    void WaitUntilTheCamerasStandStill();
    /// Where each camera stands and which way it looks.
    static std::vector<std::pair<Engine::Vector3, Engine::Quaternion>> CameraPoses();
    /// Runs until what the sample sees has stayed as it is for a quarter of a second of frames, while nothing loads:
    /// fades, swings and slides are then over, however long the frames took. A sample that can be empty rests only once
    /// it holds something. A film that is awaited does not hold it up: what is seen around its spinner may rest.
    template <class Sample>
    void ComesToRest(const Sample& sample, const std::string& what) {
        constexpr int STILL_FRAMES = 15;
        auto last = sample();
        int still = 0;
        Host().WaitUntil(
            [&] {
                auto seen = sample();
                bool isThere = true;
                if constexpr (requires { seen.has_value(); }) isThere = seen.has_value();
                still = isThere && seen == last && !Host().AwaitsLoad() ? still + 1 : 0;
                last = std::move(seen);
                return still >= STILL_FRAMES;
            },
            what + " to come to rest", 30);
    }
    /// Where the object stands on the screen and how strongly it is drawn; empty unless there is one of that name.
    static std::optional<std::pair<Engine::Rect, float>> AsDrawn(const std::string& objectName);
    /// The data of the analytics events whose identifier contains the text.
    std::vector<Engine::JsonValue> Tracked(std::string_view identifier);
    /// Saves the screen into $QUDA_PICTURES, if that is set.
    void Picture(const std::string& name);
    /// How many pixels show the sun's warm yellow within the object's rectangle and a margin around it; -1 without it.
    int SunAround(const std::string& objectName, float margin);
    /// Whether a pixel is as warm as the sun: sky, clouds and the interface's blues are as blue as they are red.
    static bool IsWarm(Engine::Color32 pixel) { return pixel.r > pixel.b + 60; }
    /// What the screen shows now, bottom row first as screen rectangles count. Its file is the process's own, since
    /// other journeys run beside it.
    Engine::Bitmap Screen();
    /// Once downloads and sounds have ended: the live counts that differ from those after the library loaded.
    std::string LeftBehind();

    SampleService Service;
    QudaHostApp::DriverOptions Options;

private:
    std::string SettledCounts();
    void CheckErrors();

    std::vector<std::string> _environment;
    std::vector<std::string> _expectedErrors;
    std::vector<std::string> _errors;
    std::string _countsAtLoad;
    std::optional<QudaHostApp::Driver> _host;
};

} // namespace Testing
