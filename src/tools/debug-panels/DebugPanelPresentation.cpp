/*
 * Builds the debug panel's interface and keeps its texts up to date. Setters mostly store what
 * they are given; a timed refresh then gathers frame rate, memory, scene and warning data and
 * writes the labels, while the log and tracking texts are written as soon as a message arrives.
 * The toggle button with its indicators is updated apart from that, so it stays current while the
 * panel is hidden. Tabs, pages and info fields are matched by position, so their order in the
 * template matters. User actions leave as events or through a list of go-to-step handlers.
 */
#include "tools/debug-panels/DebugPanelPresentation.h"

#include <fmt/chrono.h>

#include <regex>

#include "agents/popups/PopupData.h"
#include "agents/popups/PopupLayout.h"
#include "content/configuration/Constants.h"
#include "content/quality/QualityManager.h"
#include "engine/async/Time.h"
#include "engine/device/ProcessMemory.h"
#include "engine/graphics/renderers/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Resources.h"
#include "engine/text/Languages.h"
#include "engine/text/Strings.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/widgets/Widgets.h"
#include "framework/agents/ShowHideAnimator.h"
#include "framework/helpers/TextHelpers.h"
#include "scene/SceneBrick.h"
#include "services/events/PlatformEvents.h"
#include "services/localization/LocalizationService.h"
#include "services/settings/DebugSettingsController.h"

namespace QudaPlatform {
namespace {

using namespace Kit;
using Self = DebugPanelPresentation;

const Ui::ViewTemplate<DebugPanelPresentation> TEMPLATE{"Presentations/NaturalScale/DebugPanel"};

constexpr Color PANEL_COLOR = Color::FromHex(0x1B1B1F, 0.94f);
constexpr Color FIELD_COLOR = Color::FromHex(0x2E2E34);
constexpr float FONT_SIZE = 13;

/// Each warning kind's severity and colour: what would stop a release is red, what only looks odd is orange.
const std::vector<VumoWarningSeverityConfig> SEVERITY_CONFIG = {
    {VumoWarningType::InconsistentVisibilityRanges, VumoWarningSeverity::Major, Color::FromHex(0xFF4D4D)},
    {VumoWarningType::InBricksInMountingStep, VumoWarningSeverity::Major, Color::FromHex(0xFF4D4D)},
    {VumoWarningType::InBricksInFmp, VumoWarningSeverity::Major, Color::FromHex(0xFF4D4D)},
    {VumoWarningType::VariantSubstitutionInExtraView, VumoWarningSeverity::Minor, Color::FromHex(0xFFA031)},
    {VumoWarningType::NonFinalBrickInFinalBI, VumoWarningSeverity::Major, Color::FromHex(0xFF4D4D)},
    {VumoWarningType::NoEndOnAHighView, VumoWarningSeverity::Minor, Color::FromHex(0xFFA031)},
    {VumoWarningType::StickersInUse, VumoWarningSeverity::Minor, Color::FromHex(0xFFA031)},
    {VumoWarningType::ExplodedPartsOutOfCurrentTimeline, VumoWarningSeverity::Major, Color::FromHex(0xFF4D4D)},
    {VumoWarningType::EmptyExplodeNode, VumoWarningSeverity::Minor, Color::FromHex(0xFFA031)},
};

// With rich set, tags such as <b> and <color> are read as markup; otherwise they would show as
// plain characters. The size is 13 or 15, depending on the device.
TextFormat Body(bool rich = false) {
    return {.FontSize = ByDevice(FONT_SIZE, FONT_SIZE + 2), .Alignment = Align::TopLeft, .RichText = rich};
}

// The panel is 440 wide on the smaller layout. The pages take 8 off each side and the scrolling
// content another 8, which leaves 408, so a width of 404 fits. The larger layout gives 540 - 32 =
// 508 for 504. A change to the panel's width or paddings has to be carried over here.
Ui::Node Paragraph(std::string name, bool rich = false) {
    // As wide as the panel's pages, so that long lines wrap there.
    return PlainText(std::move(name), "", Body(rich), Color::White).Width(ByDevice(404, 504)).With<ComputeTextHeight>();
}

/// A scrolling page of one long text.
Ui::Node TextPage(std::string name, Ui::Node text) {
    // The content grows with its text, which is what gives the area something to scroll. It does
    // not control the width of its children, so a paragraph keeps the width at which it wraps.
    return ScrollArea(std::move(name), Axis::Vertical,
                      Node("Content")
                          .Column({.Padding = 8, .Alignment = Align::TopLeft, .ControlWidth = false})
                          .FitHeight()
                          .Children({
                              std::move(text),
                          }))
        .Set(&ScrollView::Movement, ScrollMovement::Clamped);
}

/// Lengths as the log's cap counts them: in UTF-16 units.
std::size_t Utf16Length(std::string_view text) {
    // Bytes of the form 10xxxxxx continue a character and are not counted. A lead byte of 0xF0 or
    // more starts a four-byte character, which takes two units in UTF-16. The letters "aé"
    // followed by one emoji are 1 + 2 + 4 = 7 bytes, but 1 + 1 + 2 = 4 units.
    std::size_t units = 0;
    for (const unsigned char byte : text) {
        if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

/// The first `units` UTF-16 units, never splitting a character.
std::string Utf16Prefix(const std::string& text, std::size_t units) {
    // The cut is made only at a lead byte, so the result stays valid UTF-8. If a two-unit
    // character would cross the limit it is left out whole and the result is one unit short: for
    // "aé" and an emoji with a limit of 3, the emoji would bring the count to 4, so "aé" is
    // returned. A text within the limit comes back unchanged.
    std::size_t counted = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) == 0x80) continue;
        const std::size_t width = byte >= 0xF0 ? 2 : 1;
        if (counted + width > units) return text.substr(0, i);
        counted += width;
    }
    return text;
}

// The label has to stay inside the toggle, because WireTab finds the text to colour among the
// toggle's children.
Ui::Node TabToggle(std::string name, std::string label) {
    return Node(std::move(name))
        .GrowWidth()
        .Height(ByDevice(36, 44))
        .CatchTouches()
        .With<Toggle>()
        .Children({
            PlainText("Label", std::move(label),
                      {.FontSize = FONT_SIZE + 1, .Weight = FontWeight::Bold, .Alignment = Align::Center}, Color::White)
                .Stretch(),
        });
}

Ui::Node SettingToggle(std::string name, std::string label) {
    // clang-format off
    return Node(std::move(name)).Height(ByDevice(40, 48)).Row({.Spacing = 8, .Alignment = Align::Left,
                                                               .ControlWidth = false, .ControlHeight = false})
        .CatchTouches().With<Toggle>().Children({
            Box("Box", FIELD_COLOR, 6).Size(28).Children({
                Icon("Check", Types::Icon::Checkmark, 22, Colors::Yellow400).Into(&Toggle::SetCheckmark),
            }),
            PlainText("Label", std::move(label), Body(), Color::White).Size(300, 28),
        });
    // clang-format on
}

Ui::Node SmallButton(std::string name, std::string text) {
    return ActionButton(std::move(name), {.appearance = Types::Appearance::Filled,
                                          .size = Types::Size::Small,
                                          .style = Types::ColorStyle::TonalOnDark,
                                          .text = std::move(text)});
}

Ui::Node DebugButtonTemplate() { return SmallButton("DebugPanelButton", ""); }

// Has no text of its own; AddEntry sets it on each copy. The fixed width replaces the button's
// usual minimum.
Ui::Node PopupEntryTemplate() {
    return ActionButton("Entry", {.appearance = Types::Appearance::Filled,
                                  .size = Types::Size::Small,
                                  .style = Types::ColorStyle::TonalOnDark,
                                  .fitMinWidth = false})
        .Size(260, 44);
}

} // namespace

// Into connects each node to a field, and a field that is a list receives several nodes in the
// order written here. The four tab toggles and the four pages must keep the same order, as
// OnCreate pairs them by index. ElementsAndStickers must remain the last paragraph bound to
// Fields, because its setter takes the last field; Diagnostics follows it but has a field of its
// own.
Ui::Node DebugPanelPresentation::Template() {
    const float width = ByDevice(440, 540);
    // clang-format off
    Node info = Node("Info").Stretch().Children({
        TextPage("Scroll", Node("Texts").Column({.Spacing = 8, .Alignment = Align::TopLeft, .ControlWidth = false}).Width(ByDevice(404, 504)).FitHeight()
            .With<DebugInstructionsInfo>().Into(&Self::_debugInstructionsInfo).Children({
                Paragraph("Product", true).Into(&DebugInstructionsInfo::Fields),
                Paragraph("Platform", true).Into(&DebugInstructionsInfo::Fields),
                Paragraph("Instructions", true).Into(&DebugInstructionsInfo::Fields),
                Paragraph("LastModified", true).Into(&DebugInstructionsInfo::Fields),
                Paragraph("Revision", true).Into(&DebugInstructionsInfo::Fields),
                Paragraph("Maturity", true).Into(&DebugInstructionsInfo::Fields),
                Paragraph("Path", true).Into(&DebugInstructionsInfo::Fields),
                Paragraph("Step", true).Into(&DebugInstructionsInfo::Fields),
                Paragraph("Tier", true).Into(&DebugInstructionsInfo::Fields),
                Paragraph("ElementsAndStickers", true).Into(&DebugInstructionsInfo::Fields),
                Paragraph("Diagnostics", true).Into(&Self::_diagnosticsLabel),
            })).Stretch(),
    });
    // The order of these three toggles must match the order of the three views below, which
    // OnCreate pairs by index.
    const Node subViewToggles = Node("SubViews").Height(ByDevice(36, 44)).Row({.Spacing = 4}).Children({
        TabToggle("Console", "Console").Into(&Self::_subViewToggles),
        TabToggle("NormalMaps", "Normal maps").Into(&Self::_subViewToggles),
        TabToggle("Tracking", "Tracking").Into(&Self::_subViewToggles),
    });
    // The console's page is bound twice: as one of the views that the toggles switch, and as the
    // scroll area that LogMessage moves.
    Node logs = Node("Logs").Stretch().Column({.Spacing = 4, .ExpandWidth = true}).Children({
        subViewToggles,
        Node("Views").GrowHeight().Children({
            TextPage("ConsoleView", Paragraph("Log", true).Into(&Self::_logLabel)).Stretch()
                .Into(&Self::_subViews).Into(&Self::_logScroll),
            TextPage("NormalMapsView", Paragraph("NormalMaps").Into(&Self::_normalMapsLabel)).Stretch()
                .Into(&Self::_subViews),
            TextPage("TrackingView", Paragraph("TrackingLog").Into(&Self::_trackingLabel)).Stretch()
                .Into(&Self::_subViews),
        }),
    });
    // The last column starts out empty and receives the buttons that AddDebugButton creates.
    Node settings = TextPage("Settings", Node("Controls").Column({.Spacing = 8, .Alignment = Align::TopLeft})
        .FitHeight().Children({
            SettingToggle("OptionalEop", "Skip the full-screen parts list").Into(&Self::_optionalEopToggle),
            SettingToggle("SkipTransitions", "Skip transitions").Into(&Self::_skipTransitionsToggle),
            SettingToggle("SubBuildIcons", "Show sub-build icons").Into(&Self::_showSubBuildIcons),
            SettingToggle("DisableOdr", "Render every frame").Into(&Self::_odrToggle),
            Node("GoToStep").Height(ByDevice(40, 48)).Row({.Spacing = 8, .ControlHeight = false}).Children({
                TextBox("StepName", "Step name", Body(), FIELD_COLOR, Color::White).Size(220, 36)
                    .Into(&Self::_goToStepInput),
                SmallButton("Go", "Go to step").Into(&Self::_goToStepButton),
            }),
            Node("Buttons").Height(ByDevice(40, 48)).Row({.Spacing = 8, .ControlHeight = false}).Children({
                SmallButton("Popups", "Popups").Into(&Self::_popups),
                SmallButton("Language", "Language").Into(&Self::_language),
                SmallButton("UnlockPaths", "Unlock paths").Into(&Self::_unlockPaths),
            }),
            Node("DebugButtons").Column({.Spacing = 8, .Alignment = Align::TopLeft, .ControlWidth = false})
                .FitHeight().Into(&Self::_debugButtonContainer),
        })).Stretch();
    // Stands 8 units to the right of the panel, at 448 or 548, and starts inactive. The popup
    // names and the languages share this one list, so opening one replaces the other.
    const Node popupList = Card("PopupList", PANEL_COLOR).Width(300).At(Align::TopLeft, {width + 8, -8})
        .Column({.Spacing = 8, .Padding = 12, .ControlWidth = false}).FitHeight().Inactive()
        .With<DebugPanelPopup>().Into(&Self::_popupContainer)
        .Set(&DebugPanelPopup::EntryTemplate, PopupEntryTemplate().ToTemplate()).Children({
            Node("Header").Size(276, 36).Children({
                PlainText("Title", "", {.FontSize = 16, .Weight = FontWeight::Bold, .Alignment = Align::Left},
                          Color::White).Stretch({0, 44, 0, 0}).Into(&DebugPanelPopup::Title),
                RoundButton("Close", Types::Icon::Close, Types::ColorStyle::TransparentOnDark).At(Align::Right)
                    .Do([](SceneObject& close) {
                        // Climbs two levels, from the button to the header and from there to the
                        // list, and switches the list off. The button must stay a direct child of
                        // the header, and the header of the list, or another object would be
                        // switched off.
                        close.GetComponent<ConfigurableButton>()->OnClick += Bind(&close, [&close] {
                            close.GetTransform()->Parent()->GetSceneObject()->GetTransform()->Parent()->GetSceneObject()->SetActive(false);
                        });
                    }),
            }),
            TextPage("Entries", Node("List").Column({.Spacing = 6, .Padding = 4, .ControlWidth = false}).Fit()
                .Into(&DebugPanelPopup::Container)).Size(276, 200),
        });
    // The toggle button lies outside the component that the hide animation moves, so it stays on
    // screen to bring the panel back. The popup list lies inside and slides away with the panel.
    return Node().Screen().Children({
        SafeArea().Children({
            Node("Component").Stretch().Into(&Self::_componentRect).Children({
                Card("Body", PANEL_COLOR, BorderRadius::Sm).Dock(Align::Left, width).Clip()
                    .Into(&Self::_enlargedDebugPanel).Children({
                        Node("Tabs").Dock(Align::Top, ByDevice(40, 48), {8, 8, 4, 0}).Row({.Spacing = 4}).Children({
                            TabToggle("InfoTab", "Info").Into(&Self::_tabToggles),
                            TabToggle("WarningsTab", "Warnings").Into(&Self::_tabToggles),
                            TabToggle("LogsTab", "Logs").Into(&Self::_tabToggles),
                            TabToggle("SettingsTab", "Settings").Into(&Self::_tabToggles),
                        }),
                        Node("Pages").Stretch({8, 8, ByDevice(48, 56), 8}).Children({
                            info.Into(&Self::_tabContainers),
                            TextPage("Warnings", Paragraph("WarningsText", true).CatchTouches()
                                .Into(&Self::_vumoWarningsLabel)).Stretch().Into(&Self::_tabContainers),
                            logs.Into(&Self::_tabContainers),
                            settings.Into(&Self::_tabContainers),
                        }),
                    }),
                popupList,
            }),
            RoundButton("TogglePanelButton", Types::Icon::Gear, Types::ColorStyle::Secondary)
                .At(Align::BottomLeft, {width + 8, 0}).Into(&Self::_togglePanelButton).Children({
                    Box("WarningsIndicator", Color::White, 7).Size(14).At(Align::TopRight, {2, 2}).PassTouches()
                        .Inactive().Into(&Self::_vumoWarningsIndicator),
                    PlainText("CurrentStep", "", {.FontSize = 11, .Alignment = Align::Left}, Color::White)
                        .Size(200, 16).At(Align::Right, {208, 6}).Into(&Self::_currentStepLabel),
                    PlainText("Odr", "ODR", {.FontSize = 11, .Weight = FontWeight::Bold, .Alignment = Align::Left},
                              Colors::Yellow400).Size(60, 16).At(Align::Right, {68, -10}).Inactive()
                        .Into(&Self::_odrIndicator),
                }),
        }),
    });
    // clang-format on
}

// Names, values and fields are matched by position, and the shortest of the three lists ends the
// loop. With nine values, nine names and ten fields the last field is left alone; it belongs to
// SetElementsAndStickers.
void DebugInstructionsInfo::Set(const std::vector<std::string>& values) {
    static const std::vector<std::string> NAMES = {"Product",  "Platform", "Instructions", "Last modified", "Revision",
                                                   "Maturity", "Path",     "Step",         "Graphics tier"};
    for (std::size_t i = 0; i < values.size() && i < NAMES.size() && i < Fields.size(); ++i)
        Fields[i]->SetText(NAMES[i] + " : " + values[i]);
}

// Takes the last field, so Fields must not be empty. The old text is cleared first, so a blank
// text leaves nothing of the previous step behind.
void DebugInstructionsInfo::SetElementsAndStickers(const std::string& text) {
    Text& field = *Fields.back();
    field.SetText("");
    if (!Strings::IsBlank(text)) field.SetText(text);
}

// Handlers that came with the copied template are removed before the new one is added, so a click
// runs just this action. The entry is remembered so that ClearAndCleanup can destroy it.
void DebugPanelPopup::AddEntry(const std::string& text, Action<> action) {
    SceneObject* entry = EntryTemplate.Instantiate(Container.Get());
    auto* button = entry->GetComponent<ConfigurableButton>();
    button->SetText(text);
    button->OnClick.Clear();
    button->OnClick += action;
    _entries.emplace_back(entry);
}

// An entry may have been destroyed by other means, for example together with its container, so
// each handle is tested before use.
void DebugPanelPopup::ClearAndCleanup() {
    for (const Handle<SceneObject>& entry : _entries) {
        if (entry) entry->Destroy();
    }
    _entries.clear();
}

// Sets up what the template alone cannot: the hide animation, the pairing of tabs and pages, the
// button handlers and the warning colours. SeverityConfig has to be filled first, because the
// mappings at the end are built from it.
void DebugPanelPresentation::OnCreate() {
    SeverityConfig = SEVERITY_CONFIG;
    auto* animator = GetSceneObject()->GetOrAddComponent<ShowHideAnimator>();
    // A hide sequence the animator already has is killed before it is replaced, so that two
    // sequences do not move the same rectangle.
    animator->HideSequence.Kill();
    // Two base screen widths to the left, so a base width of 1000 gives -2000. That is far enough
    // for the panel and the popup list beside it to leave the screen.
    const float hiddenX = -2.0f * static_cast<float>(QualityManager::GetBaseScreenSize().x);
    // Built once and left paused, since it must not run on creation; the animator starts it. It is
    // not killed on completion, so it can be used again. While it runs, each update asks for the
    // high refresh rate to keep the movement smooth.
    animator->HideSequence =
        Sequence::Create(this)
            .Append(Tweens::AnchoredPositionX(_componentRect, hiddenX, 1).SetEase(Ease::InOutQuad))
            .OnUpdate(Bind(this, [this] { TriggerHighRefreshRate(HighRefreshRateType::TwoDimensional); }))
            .SetAutoKill(false)
            .Pause();

    _popupNames = Resources::LoadedPaths(TypeOf<PopupAsset>());
    // Keeps what follows the last slash: "Popups/Rating" becomes "Rating". In a name without a
    // slash the search gives npos, and npos + 1 wraps round to 0, so the whole name stays.
    for (std::string& name : _popupNames) name = name.substr(name.find_last_of('/') + 1);

    // The toggles set the number of rounds, so there must be at least as many pages as toggles.
    // The first toggle is switched on only after the loop, when its handler and group are in
    // place.
    for (std::size_t i = 0; i < _tabToggles.size(); ++i) WireTab(*_tabToggles[i], *_tabContainers[i], false);
    _tabToggles.front()->SetIsOn(true);
    for (std::size_t i = 0; i < _subViewToggles.size(); ++i) WireTab(*_subViewToggles[i], *_subViews[i], true);
    _subViewToggles.front()->SetIsOn(true);

    _language->OnClick += Bind(this, &Self::ShowLanguageList);
    _popups->OnClick += Bind(this, &Self::ShowPopupList);
    _unlockPaths->OnClick += Bind(this, [this] { OnUnlockPathsEvent(); });
    _goToStepButton->OnClick += Bind(this, &Self::GoToStep);
    _togglePanelButton->OnClick += Bind(this, &Self::TogglePanel);
    _skipTransitionsToggle->OnValueChanged.Clear();
    _skipTransitionsToggle->OnValueChanged += Bind(this, [this](bool on) { SkipTransitionsChanged(on); });
    _odrToggle->OnValueChanged.Clear();
    _odrToggle->OnValueChanged += Bind(this, [this](bool on) { DisableOdrChanged(on); });
    _optionalEopToggle->OnValueChanged += Bind(this, [this](bool on) { OptionalEopChanged(on); });
    _showSubBuildIcons->OnValueChanged += Bind(this, [this](bool on) { ShowSubBuildIconsChanged(on); });

    _debugButtonTemplate = DebugButtonTemplate().ToTemplate();

    // The flag keeps the logger from being given this console a second time.
    if (!_consoleTargetSet) {
        TavoLogger::SetIGameConsoleController(Handle<IGameConsoleController>(this));
        _consoleTargetSet = true;
    }
    // Severity is stored by kind, but colour by severity, so the last configured kind of a
    // severity decides the colour for all kinds of that severity. Giving a single kind its own
    // colour in the configuration would recolour its whole severity or have no effect.
    if (_severityMapping.empty()) {
        for (const VumoWarningSeverityConfig& config : SeverityConfig) {
            _severityMapping[config.WarningType] = config.WarningSeverity;
            _severityColorMapping[config.WarningSeverity] = config.Color;
        }
    }
}

// Ties a toggle to the page it shows. The group sits on the toggles' common parent, so the main
// tabs exclude one another and the log views do the same among themselves.
void DebugPanelPresentation::WireTab(Toggle& toggle, SceneObject& container, bool isSubView) {
    Text* label = toggle.GetComponentInChildren<Text>();
    const Color selected = isSubView ? Color::White : SELECTED_TAB_COLOR;
    const auto apply = [label, selected, container = Handle<SceneObject>(&container)](bool on) {
        label->SetColor(on ? selected : DEFAULT_TAB_COLOR);
        container->SetActive(on);
    };
    auto* group = toggle.GetTransform()->Parent()->GetSceneObject()->GetOrAddComponent<ToggleGroup>();
    toggle.SetGroup(group);
    toggle.OnValueChanged += Bind(this, [apply](bool on) { apply(on); });
    // Applies the current state at once, because no change event comes for a toggle that already
    // has its value; without this the pages that are off would stay visible.
    apply(toggle.IsOn());
}

// Adds a handler rather than replacing the earlier ones; one that is already in the list is not
// added again, so it does not run twice for one request.
void DebugPanelPresentation::SetOnGoToStepLogic(Action<const std::string&> onGoToStep) {
    if (std::ranges::find(_onGoToStep, onGoToStep) == _onGoToStep.end()) _onGoToStep.push_back(std::move(onGoToStep));
}

// The name is put in upper case, so "a12b" is sent as "A12B". The loop runs over a copy of the
// list, so a handler may add another one without disturbing it. The field is cleared afterwards
// for the next entry.
void DebugPanelPresentation::GoToStep() {
    const std::string stepName = Strings::ToUpper(_goToStepInput->GetText());
    for (const auto& onGoToStep : std::vector(_onGoToStep)) onGoToStep(stepName);
    _goToStepInput->SetText("");
}

// Only stores the value. The info page shows it at the next refresh, so frequent calls cost no
// text layout.
void DebugPanelPresentation::SetDiagnosticsValue(const std::string& name, std::string value) {
    _extraDiagnosticsValues[name] = std::move(value);
}

// The controller must not be null, as it is read at once. The template must have been built by
// now, since the switches take their state here.
void DebugPanelPresentation::SetDebugSettingsDataSource(Handle<DebugSettingsController> settingsController) {
    _debugSettingsController = std::move(settingsController);
    _skipTransitionsToggle->SetIsOn(_debugSettingsController->GetSkipTransitions());
    _odrToggle->SetIsOn(_debugSettingsController->GetDisableOdr());
}

// The action is wrapped so that a button added without one can be clicked and does nothing.
void DebugPanelPresentation::AddDebugButton(const std::string& text, Action<> onClick) {
    SceneObject* entry = _debugButtonTemplate.Instantiate(_debugButtonContainer.Get());
    auto* button = entry->GetComponent<ConfigurableButton>();
    button->SetText(text);
    button->OnClick.Clear();
    button->OnClick += [onClick = std::move(onClick)] {
        if (onClick) onClick();
    };
}

// The level is dropped; lines of all levels look alike in the console.
void DebugPanelPresentation::AddMessage(ConsoleLogLevel, const std::string& line) { LogMessage(line); }

// The cap is applied before the new text is added, so the newest message is shown whole and the
// log may exceed the cap until the next call. With a cap of 100, a full log and a message of 14
// characters, the text grows to 100 + 14 + 4 for the line break = 118; the next call cuts it back
// to 100 and adds its own message.
void DebugPanelPresentation::LogMessage(const std::string& text) {
    static const std::regex TAG("<.*?>");
    // The cap keeps the oldest lines: what went wrong first is what a developer looks for.
    if (Utf16Length(_logText) > LOG_CAPACITY - 1) _logText = Utf16Prefix(_logText, LOG_CAPACITY);
    // Removes markup from the message, so "a<b>c</b>" is logged as "ac" and an unclosed tag cannot
    // change the lines after it. The line break is added afterwards, or it would be removed as
    // well.
    _logText += std::regex_replace(text, TAG, "");
    _logText += "<br>";
    _logLabel->SetText(_logText);
    // Scrolling needs a laid-out text, so it is skipped while the panel is inactive. The first
    // forced update lets the content grow by the new line, position 0 then means the new bottom,
    // and the second update brings the move to the screen.
    if (GetSceneObject()->ActiveInHierarchy() && Enabled()) {
        Canvas::ForceUpdateCanvases();
        _logScroll->SetVerticalNormalizedPosition(0);
        Canvas::ForceUpdateCanvases();
    }
}

// Keeps the event itself and adds its text to the tracking view. The time is cut to whole seconds
// because %S would otherwise print the fraction too. Arguments that are not an object add no
// lines; string values are written without quotes, the others as JSON.
void DebugPanelPresentation::HandleTrackingEvent(const std::string& eventId, const JsonValue& arguments) {
    const auto now = Time::Calendar();
    _trackingEvents.push_back({eventId, arguments, now});
    _trackingText +=
        fmt::format("ID {0}, {1:%Y-%m-%d %H:%M:%S}\n", eventId, std::chrono::floor<std::chrono::seconds>(now));
    if (arguments.IsObject()) {
        for (const auto& [key, value] : arguments.Members())
            _trackingText += fmt::format("\t{0} = {1}\n", key, value.IsString() ? value.AsString() : value.ToString());
    }
    _trackingLabel->SetText(_trackingText);
}

void DebugPanelPresentation::SetElementsAndStickers(const std::string& text) {
    _debugInstructionsInfo->SetElementsAndStickers(text);
}

// The body is switched on before the animation starts, since an inactive body would not be seen
// sliding in.
void DebugPanelPresentation::Show(Action<> onComplete) {
    _enlargedDebugPanel->SetActive(true);
    GetComponent<ShowHideAnimator>()->AnimateShow(std::move(onComplete));
}

void DebugPanelPresentation::Hide(Action<> onComplete) {
    GetComponent<ShowHideAnimator>()->AnimateHide(std::move(onComplete));
}

// Uses the same animator with a duration of 0, so its shown and hidden states stay right. It takes
// no callback; the caller runs its own afterwards.
void DebugPanelPresentation::ShowImmediate() {
    _enlargedDebugPanel->SetActive(true);
    GetComponent<ShowHideAnimator>()->AnimateShow({}, 0);
}

void DebugPanelPresentation::HideImmediate() { GetComponent<ShowHideAnimator>()->AnimateHide({}, 0); }

bool DebugPanelPresentation::IsShowing() const { return GetComponent<ShowHideAnimator>()->IsShowing(); }

bool DebugPanelPresentation::IsHidden() const { return GetComponent<ShowHideAnimator>()->IsHidden(); }

// Asks whether the panel is hidden, not whether it is showing, so a press in a state between the
// two hides it.
void DebugPanelPresentation::TogglePanel() {
    if (IsHidden()) return Show({});
    Hide({});
}

// Adds up the rate of each frame for Refresh to average. A frame with a delta of zero adds no
// rate, which avoids a division by zero, but it still counts as a frame.
void DebugPanelPresentation::OnUpdate() {
    Presentation::OnUpdate();
    _frames += 1;
    const float delta = Time::UnscaledDelta();
    if (delta > 0) _accum += Time::Scale() / delta;
}

// The toggle button is updated before the early returns, as it is visible while the panel is not.
// The costly refresh waits for an active body and for the interval to pass. Several fixed updates
// can fall between two frames, so the test for zero frames protects the division in Refresh.
void DebugPanelPresentation::OnFixedUpdate() {
    UpdateToggleButton();
    if (!GetSceneObject()->ActiveInHierarchy() || !Enabled() || !_enlargedDebugPanel->ActiveInHierarchy()) return;
    const double now = Time::Real();
    if (now - _lastUpdated < UPDATE_INTERVAL_SECONDS || _frames == 0) return;
    Refresh();
    _lastUpdated = now;
}

// Must not be called with zero frames. Two frames of 0.01 s and 0.04 s at normal time scale give
// (100 + 25) / 2 = 62.5. The scene data must be collected before the diagnostics text is built,
// because that text prints the counts.
void DebugPanelPresentation::Refresh() {
    _fps = _accum / static_cast<float>(_frames);
    _accum = 0;
    _frames = 0;
    CollectSceneData();
    RebuildDiagnosticsText();
    _vumoWarningsLabel->SetText(BuildWarningsText());
}

// Without a settings controller the step label keeps its text. The ODR mark needs the exact value
// "True"; a missing value or another spelling hides it.
void DebugPanelPresentation::UpdateToggleButton() {
    const bool hasWarnings = _vumoWarnings && !_vumoWarnings->empty();
    _vumoWarningsIndicator->GetSceneObject()->SetActive(hasWarnings);
    if (hasWarnings) _vumoWarningsIndicator->SetColor(HighestSeverityColor());
    if (_debugSettingsController) _currentStepLabel->SetText(_debugSettingsController->GetCurrentStepId());
    const auto odr = _extraDiagnosticsValues.find(DebugConstants::IsODRActive);
    _odrIndicator->GetSceneObject()->SetActive(odr != _extraDiagnosticsValues.end() && odr->second == "True");
}

// Starts from zero on each refresh. The normal maps are listed for hidden bricks too, while
// vertices and triangles count only the bricks that are not hidden. A mesh shared by two visible
// bricks counts twice.
void DebugPanelPresentation::CollectSceneData() {
    _triangleCount = 0;
    _vertexCount = 0;
    _normalMapDimensions.clear();
    std::vector<std::pair<Handle<SceneBrick>, std::vector<Mesh*>>> gathered;
    for (SceneObject* root : Scene::AllRoots()) {
        for (SceneBrick* brick : root->GetComponentsInChildren<SceneBrick>(true)) {
            std::vector<Mesh*> meshes;
            for (MeshFilter* filter : brick->GetComponentsInChildren<MeshFilter>(true))
                if (filter->SharedMesh) meshes.push_back(filter->SharedMesh.Get());
            for (SkinnedMeshRenderer* skinned : brick->GetComponentsInChildren<SkinnedMeshRenderer>(true))
                if (skinned->SharedMesh) meshes.push_back(skinned->SharedMesh.Get());
            std::vector<std::string> normalMaps;
            for (MeshRenderer* renderer : brick->GetComponentsInChildren<MeshRenderer>(true)) {
                const Material* material = renderer->SharedMaterial();
                const Ref<Texture> bumpMap = material ? material->GetTexture(Constants::SHADER_BUMP_MAP) : nullptr;
                if (bumpMap)
                    normalMaps.push_back(
                        fmt::format("{0} - {1}x{2}", bumpMap->Name, bumpMap->Width(), bumpMap->Height()));
            }
            // Stored by brick id, so several bricks with one id leave one entry, that of the last
            // one visited. A brick without normal maps still gets its entry.
            _normalMapDimensions[brick->Id()] = std::move(normalMaps);
            gathered.emplace_back(brick, std::move(meshes));
        }
    }
    for (const auto& [brick, meshes] : gathered) {
        if (!brick || brick->IsHidden()) continue;
        for (const Mesh* mesh : meshes) {
            _vertexCount += mesh->VertexCount();
            // Three indices make one triangle: 36 indices count as 12.
            _triangleCount += mesh->IndexCount() / 3;
        }
    }
}

// Reuses one buffer, which must be cleared first or the old text would stay in front. It also
// starts the other two rebuilds, so one call brings the whole info page and the normal maps view
// up to date.
void DebugPanelPresentation::RebuildDiagnosticsText() {
    _sb.clear();
    // Whole megabytes of a million bytes, rounded down: 1,999,999 bytes show as 1. An unknown size
    // shows as 0.
    const auto megabytes = [](std::optional<std::uint64_t> bytes) { return bytes.value_or(0) / 1'000'000; };
    fmt::format_to(std::back_inserter(_sb), "\nFPS : <b>{0:.1f}</b>\n", _fps);
    fmt::format_to(std::back_inserter(_sb), "\nMemory : <b>{0} / {1} MB</b>\n", megabytes(AllocatedHeapBytes()),
                   megabytes(ReservedHeapBytes()));
    _sb += "\nTriangles : <b>" + FormatNumberSuffix(_triangleCount, 2) + "</b>\n";
    _sb += "\nVertices : <b>" + FormatNumberSuffix(_vertexCount, 2) + "</b>\n";
    for (const auto& [name, value] : _extraDiagnosticsValues) {
        // Values whose names carry this prefix stay out of the general list;
        // UpdateInstructionsInfo looks up the ones it shows by name.
        if (!name.starts_with(DebugConstants::BI_Prefix))
            fmt::format_to(std::back_inserter(_sb), "\n{0} : <b>{1}</b>\n", name, value);
    }
    _diagnosticsLabel->SetText(_sb);
    UpdateInstructionsInfo();
    RebuildNormalMapsText();
}

// The order here must match the names in DebugInstructionsInfo::Set, as only the position links a
// value to its label. The seven looked-up values come first, then the step, then the graphics
// tier.
void DebugPanelPresentation::UpdateInstructionsInfo() {
    std::vector<std::string> values;
    for (const char* name : {DebugConstants::BI_SkuId, DebugConstants::BI_Platform, DebugConstants::BI_ID,
                             DebugConstants::BI_LastModifiedDate, DebugConstants::BI_Revision,
                             DebugConstants::BI_Maturity, DebugConstants::BI_CurrentPath}) {
        const auto value = _extraDiagnosticsValues.find(name);
        const bool blank = value == _extraDiagnosticsValues.end() || Strings::IsBlank(value->second);
        // An entry is added even for a missing value. Leaving it out would move the later values
        // up by one, and the revision would appear under the date's label.
        values.push_back(blank ? "" : value->second);
    }
    values.push_back(_debugSettingsController ? _debugSettingsController->GetCurrentStepId() : "");
    const QualityManager* quality = QualityManager::Instance();
    values.push_back(quality ? ToFriendlyString(const_cast<QualityManager*>(quality)->TargetQualityTier()) : "");
    _debugInstructionsInfo->Set(values);
}

// A brick without normal maps still gets its heading, which shows that it was looked at.
void DebugPanelPresentation::RebuildNormalMapsText() {
    std::string text;
    for (const auto& [brick, entries] : _normalMapDimensions) {
        text += "Brick " + brick + "\n";
        for (const std::string& entry : entries) text += "\t" + entry + "\n";
    }
    _normalMapsLabel->SetText(text);
}

// Groups the warnings by kind, in the order of the enum and not in the order in which they were
// found. Before the warnings have been handed over there is nothing to list.
std::string DebugPanelPresentation::BuildWarningsText() const {
    if (!_vumoWarnings) return "";
    std::vector<std::string> lines;
    for (const VumoWarningType type : EnumValues<VumoWarningType>()) {
        const auto list = _vumoWarnings->find(type);
        if (list == _vumoWarnings->end()) continue;
        for (const VumoWarning& warning : list->second) {
            const auto severity = _severityMapping.find(warning.Type);
            // A kind without a configured severity is still listed, but plain: without colour and
            // without its link.
            if (severity == _severityMapping.end()) {
                lines.push_back(warning.Message);
                continue;
            }
            const auto color = _severityColorMapping.find(severity->second);
            const Color shown = color == _severityColorMapping.end() ? Color::White : color->second;
            std::string line = "<color=#" + shown.ToHtmlRgba() + ">" + warning.Message + "</color>";
            // The link goes around the colour tag and carries the step's name, which
            // OnPointerClick reads back to jump there. A message for step A1 becomes
            // <link=A1><color=#...>...</color></link>.
            if (warning.Link && !warning.Link->empty()) line = fmt::format("<link={}>{}</link>", *warning.Link, line);
            lines.push_back(std::move(line));
        }
    }
    return Strings::Join(lines, "\n");
}

// One major warning is enough for the major colour, however many minor ones there are. With no
// major warning the minor colour is used, even if the kinds present have no configured severity.
Color DebugPanelPresentation::HighestSeverityColor() const {
    if (!_vumoWarnings || _vumoWarnings->empty()) return Color::White;
    bool anyMajor = false;
    for (const auto& [type, warnings] : *_vumoWarnings) {
        for (const VumoWarning& warning : warnings) {
            const auto severity = _severityMapping.find(warning.Type);
            anyMajor |= severity != _severityMapping.end() && severity->second == VumoWarningSeverity::Major;
        }
    }
    const auto color = _severityColorMapping.find(anyMajor ? VumoWarningSeverity::Major : VumoWarningSeverity::Minor);
    // A severity that no kind is configured with has no colour; it reads as no warning at all.
    return color == _severityColorMapping.end() ? Color::White : color->second;
}

// Tests first that the warnings page is the one in view, so that a click on another page does not
// hit a link in the hidden text. A click beside the links does nothing.
void DebugPanelPresentation::OnPointerClick(PointerEventData& eventData) {
    if (!_vumoWarningsLabel->GetSceneObject()->ActiveInHierarchy() || !_vumoWarningsLabel->Enabled()) return;
    const std::optional<std::string> link = _vumoWarningsLabel->LinkAt(eventData.Position);
    if (!link) return;
    for (const auto& onGoToStep : std::vector(_onGoToStep)) onGoToStep(*link);
}

// If no popup assets were found at creation the search is repeated here, as they may have been
// loaded since. The name is captured by value, since the loop variable is gone when the entry is
// clicked. The list stays open after a choice.
void DebugPanelPresentation::ShowPopupList() {
    _popupContainer->ClearAndCleanup();
    if (_popupNames.empty()) {
        _popupNames = Resources::LoadedPaths(TypeOf<PopupAsset>());
        for (std::string& name : _popupNames) name = name.substr(name.find_last_of('/') + 1);
    }
    for (const std::string& name : _popupNames)
        _popupContainer->AddEntry(name, Bind(this, [this, name] { PopupTriggerRequested(name); }));
    _popupContainer->Title->SetText("Trigger Popup");
    _popupContainer->GetSceneObject()->SetActive(true);
}

// Without a localization service the list opens with its title and no entries. The service is
// looked up again on each click and not kept from here, because it may be gone by then.
void DebugPanelPresentation::ShowLanguageList() {
    _popupContainer->ClearAndCleanup();
    if (ILocalizationService* localization = GetLocalizationService()) {
        for (const std::string& locale : localization->GetAllLocales()) {
            _popupContainer->AddEntry(Languages::DisplayName(locale), Bind(this, [this, locale] {
                                          if (ILocalizationService* service = GetLocalizationService())
                                              service->SetCurrentLocale(locale);
                                      }));
        }
    }
    _popupContainer->Title->SetText("Select Language");
    _popupContainer->GetSceneObject()->SetActive(true);
}

} // namespace QudaPlatform
