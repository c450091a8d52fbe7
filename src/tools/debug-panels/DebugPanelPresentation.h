/*
 * Declares a debug overlay together with the list and text components it uses and the record that
 * holds one tracking event. Data is pushed in through setters, console messages and tracking
 * calls, and is held in strings, maps and vectors beside the handles of the labels. Requests leave
 * through public events and the registered go-to-step callbacks, so the panel need not know who
 * carries them out. Showing and hiding each come in a form that takes a completion callback and an
 * immediate form without one.
 */
#pragma once

#include <chrono>
#include <memory>

#include "engine/input/PointerEvents.h"
#include "engine/json/JsonValue.h"
#include "framework/agents/Presentation.h"
#include "framework/logging/TavoLogger.h"
#include "tools/debug-panels/VumoWarning.h"
#include "ui-kit/Kit.h"

namespace Engine {
// Names alone are enough for these types here, since they appear just as handle arguments and
// references; code that uses their members needs the full definitions.
class InputField;
class ScrollView;
class Toggle;
} // namespace Engine

namespace QudaPlatform {

class DebugSettingsController;

/// The ten lines of what is loaded, on the panel's first tab.
class DebugInstructionsInfo final : public Component {
public:
    // The vector does not enforce the number of lines: its size is set at run time and is
    // independent of the size of the list passed to Set.
    std::vector<Handle<Text>> Fields;

    void Set(const std::vector<std::string>& values);
    void SetElementsAndStickers(const std::string& text);
};

/// A list of choices over the panel: the popups to trigger, or the languages.
class DebugPanelPopup final : public Component {
public:
    Handle<Text> Title;
    Handle<RectTransform> Container;
    ObjectTemplate EntryTemplate;

    void AddEntry(const std::string& text, Action<> action);
    void ClearAndCleanup();
    // Counts the tracked handles, not the children of Container, so an object put under Container
    // by other means does not change the result.
    int EntryCount() const { return static_cast<int>(_entries.size()); }

private:
    std::vector<Handle<SceneObject>> _entries;
};

/// One line the panel has heard from the tracking service.
struct DebugTrackingEventEntry {
    std::string Id;
    JsonValue Args;
    // Wall-clock time, which can jump when the system clock is adjusted, so the difference between
    // two entries is not a dependable duration.
    std::chrono::system_clock::time_point Time;
};

/// The sliding overlay: a toggle button that stays on screen, and a body with four tabs.
class DebugPanelPresentation final : public Presentation,
                                     public virtual IGameConsoleController,
                                     public virtual IPointerClickHandler {
public:
    static Ui::Node Template();

    Event<bool> OptionalEopChanged;
    Event<bool> SkipTransitionsChanged;
    Event<bool> ShowSubBuildIconsChanged;
    Event<bool> DisableOdrChanged;
    // The name arrives by reference; a listener that needs it after the call must keep its own
    // copy.
    Event<const std::string&> PopupTriggerRequested;
    Event<> OnUnlockPathsEvent;

    // Dereferences the button's handle, so the button must be bound before this is called. The
    // returned pointer passes no ownership.
    RectTransform* ToggleButtonLayoutRectangle() const { return _togglePanelButton->GetRectTransform(); }

    /// Registering the same callback again changes nothing.
    void SetOnGoToStepLogic(Action<const std::string&> onGoToStep);
    void SetDiagnosticsValue(const std::string& name, std::string value);
    void LogMessage(const std::string& text);
    void AddDebugButton(const std::string& text, Action<> onClick);
    void SetDebugSettingsDataSource(Handle<DebugSettingsController> settingsController);
    void HandleTrackingEvent(const std::string& eventId, const JsonValue& arguments);
    // Replaces the whole set and shares ownership of it; the panel cannot modify the warnings
    // through this pointer. The call just stores the pointer and redraws nothing itself.
    void SetVumoWarnings(std::shared_ptr<const VumoWarnings> warnings) { _vumoWarnings = std::move(warnings); }
    void SetElementsAndStickers(const std::string& text);

    void Show(Action<> onComplete) override;
    void Hide(Action<> onComplete) override;
    void ShowImmediate() override;
    void HideImmediate() override;
    bool IsShowing() const override;
    bool IsHidden() const override;

    /// The colour of the warnings indicator: white without warnings, else that of the worst severity found.
    Color HighestSeverityColor() const;
    /// One line per warning, coloured and linked as configured.
    std::string BuildWarningsText() const;

    void AddMessage(ConsoleLogLevel level, const std::string& line) override;
    void OnPointerClick(PointerEventData& eventData) override;

    /// Each warning kind's severity and colour.
    std::vector<VumoWarningSeverityConfig> SeverityConfig;

private:
    static constexpr float UPDATE_INTERVAL_SECONDS = 0.4f;
    static constexpr std::size_t LOG_CAPACITY = 10'000;
    static constexpr Color SELECTED_TAB_COLOR = Color::FromHex(0xFFF700);
    static constexpr Color DEFAULT_TAB_COLOR = Color::FromHex(0x9A9A9E);

    // Private here, so code that holds this class cannot call these hooks directly; they are
    // reached by virtual dispatch through a base.
    void OnCreate() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;

    void WireTab(Toggle& toggle, SceneObject& container, bool isSubView);
    void UpdateToggleButton();
    void Refresh();
    void CollectSceneData();
    void RebuildDiagnosticsText();
    void UpdateInstructionsInfo();
    void RebuildNormalMapsText();
    void ShowPopupList();
    void ShowLanguageList();
    void GoToStep();
    void TogglePanel();

    Handle<RectTransform> _componentRect;
    Handle<SceneObject> _enlargedDebugPanel;
    Handle<ConfigurableButton> _togglePanelButton;
    Handle<Image> _vumoWarningsIndicator;
    Handle<Text> _odrIndicator;
    Handle<Text> _currentStepLabel;
    Handle<Text> _diagnosticsLabel;
    Handle<Text> _logLabel;
    Handle<ScrollView> _logScroll;
    Handle<Text> _normalMapsLabel;
    Handle<Text> _trackingLabel;
    Handle<Text> _vumoWarningsLabel;
    Handle<InputField> _goToStepInput;
    Handle<ConfigurableButton> _goToStepButton;
    Handle<Toggle> _optionalEopToggle;
    Handle<Toggle> _skipTransitionsToggle;
    Handle<Toggle> _showSubBuildIcons;
    Handle<Toggle> _odrToggle;
    std::vector<Handle<Toggle>> _tabToggles;
    std::vector<Handle<SceneObject>> _tabContainers;
    std::vector<Handle<Toggle>> _subViewToggles;
    std::vector<Handle<SceneObject>> _subViews;
    Handle<DebugInstructionsInfo> _debugInstructionsInfo;
    Handle<ConfigurableButton> _language;
    Handle<ConfigurableButton> _popups;
    Handle<ConfigurableButton> _unlockPaths;
    Handle<RectTransform> _debugButtonContainer;
    ObjectTemplate _debugButtonTemplate;
    Handle<DebugPanelPopup> _popupContainer;

    // A list rather than a single slot, so different callbacks can be registered side by side.
    std::vector<Action<const std::string&>> _onGoToStep;
    Handle<DebugSettingsController> _debugSettingsController;
    std::vector<std::string> _popupNames;
    bool _consoleTargetSet = false;
    // Colour is found in two steps, from type to severity and from severity to colour, so two
    // warning types of equal severity share one colour.
    OrderedMap<VumoWarningType, VumoWarningSeverity> _severityMapping;
    OrderedMap<VumoWarningSeverity, Color> _severityColorMapping;
    float _accum = 0;
    int _frames = 0;
    float _fps = 0;
    // Starts one interval in the past: at time 0 the elapsed time is 0 - (-0.4) = 0.4 seconds, a
    // full interval, so the first refresh need not wait.
    double _lastUpdated = -UPDATE_INTERVAL_SECONDS;
    // Holds one value per name, so a name cannot appear twice among the extra diagnostics.
    OrderedMap<std::string, std::string> _extraDiagnosticsValues;
    OrderedMap<std::string, std::vector<std::string>> _normalMapDimensions;
    std::vector<DebugTrackingEventEntry> _trackingEvents;
    std::string _sb;
    std::string _logText;
    std::string _trackingText;
    // Null until SetVumoWarnings supplies a set, and null again if it is passed null.
    std::shared_ptr<const VumoWarnings> _vumoWarnings;
    std::int64_t _triangleCount = 0;
    std::int64_t _vertexCount = 0;
};

} // namespace QudaPlatform
