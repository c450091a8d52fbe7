#pragma once

#include "agents/popups/IPopupManagerControl.h"
#include "agents/step-screen/BaseTimelineViewControl.h"
#include "content/launch/QudaAppSettings.h"
#include "directing/contracts/IElementOverviewControl.h"
#include "support/engine/Frames.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/services/ServicesHost.h"
#include "support/timeline/SampleTimeline.h"
#include "visualizer/navigation/IStepNavigationControl.h"

namespace Testing {

/// A step screen with all its real agents, on one path of a sample product. It fails the test on any error line.
class StepScreenStage {
public:
    /// Loads the path, with an open parts panel preferred and without tutorials. Change what you need, then `Open`.
    explicit StepScreenStage(const std::string& productNumber, std::string_view path = {}, int subModel = 0);
    ~StepScreenStage();

    void Open() { Open<IBaseTimelineViewControl>(TimelineOptions()); }
    /// Fills in what all options share.
    template <class TControl, class TOptions>
    void Open(TOptions options) {
        Fill(options);
        Screen = Host->Create<TControl>(std::move(options)).template As<BaseTimelineViewControl>();
        RunFrames(2);
    }
    void Fill(TimelineOptions& options) const;
    void Prefer(ElementOverviewState state) const;
    void SkipBags() const;

    /// The screen's first child of that kind, or null.
    template <class TControl>
    TControl* Child() const {
        for (IControl* child : Screen->GetChildren())
            if (auto* match = dynamic_cast<TControl*>(child)) return match;
        return nullptr;
    }
    IStepNavigationControl& Navigation() const { return *Child<IStepNavigationControl>(); }
    IElementOverviewControl& Panel() const { return *Child<IElementOverviewControl>(); }
    int Cursor() const { return Sample.Timeline->Cursor(); }
    int LastIndex() const { return Sample.Timeline->StepCount() - 1; }
    /// Whether every brick of the current view is on show, and none that comes later.
    bool ShowsCurrentStep() const;

    /// Both wait until their button takes touches.
    void TapNext() const;
    void TapBack() const;
    /// Waits for the transition, and taps Next for whatever waits for the builder. With a name, it saves a picture of
    /// each such stop.
    void Settle(const std::string& name = {}) const;
    /// Jumps, and settles.
    void GoTo(int index) const;
    /// Saves the screen under the name, with that of the kind of device.
    static void Photograph(const std::string& name);

    LogCapture Log;
    int ExpectedErrors = 0;
    SampleTimeline Sample;
    Ref<ServicesHost> Host = Make<ServicesHost>();
    std::shared_ptr<QudaAppSettings> AppSettings = std::make_shared<QudaAppSettings>();
    Ref<IPopupManagerControl> Popups;
    Ref<BaseTimelineViewControl> Screen;
};

} // namespace Testing
