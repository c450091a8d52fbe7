/*
 * Joins the debug panel's view to the debug settings and checks the loaded instructions for
 * mistakes. Switch changes from the view and debug requests from other agents end in one save
 * path, which updates a map by feature and then the settings controller. The validators and step
 * changes run the other way: they add to one shared warning map or build a text, then hand it to
 * the view. Diagnostics values must arrive before the step check, which reads the maturity from
 * them.
 */
#include <fmt/format.h>

#include "agents/debug-panel/IDebugPanelControl.h"
#include "agents/popups/IPopupManagerControl.h"
#include "agents/step-screen/StepDebugEvents.h"
#include "agents/top-panel/ITopPanelControl.h"
#include "content/configuration/Constants.h"
#include "engine/graphics/renderers/Renderer.h"
#include "engine/text/Strings.h"
#include "framework/agents/AgentFactory.h"
#include "framework/logging/TavoLogger.h"
#include "instructions/model/BuildingExperience.h"
#include "instructions/model/Explode.h"
#include "scene/ScenePart.h"
#include "services/events/PlatformDebugRequests.h"
#include "services/events/PlatformEvents.h"
#include "services/settings/DebugSettingsController.h"
#include "timeline/data/BiStep.h"
#include "tools/debug-panels/DebugPanelPresentation.h"

namespace QudaPlatform {
namespace {

using DebugFeature = IDebugPanelControl::DebugFeature;

/// The debug settings as switches by feature, read once and then written through.
class DebugPanelAbstraction final : public Abstraction {
public:
    // Only keeps the handle. Construct reads the values, so a lookup before Construct finds the
    // features off.
    explicit DebugPanelAbstraction(Handle<DebugSettingsController> debugController)
        : _debugController(std::move(debugController)) {}

    // A feature without an entry counts as off. The lookup uses find because operator[] would add
    // an entry, which a const method cannot do.
    bool IsDebugFeatureOn(DebugFeature feature) const {
        const auto entry = _debugFeatures.find(feature);
        return entry != _debugFeatures.end() && entry->second;
    }

    // The map is written first, so IsDebugFeatureOn already gives the new value while the
    // controller's setter runs. Each case returns, so the log line after the switch is reached
    // only by a feature without a case. Such a feature keeps its value in the map but reaches no
    // setter.
    void SaveDebugFeatureSettings(DebugFeature feature, bool on) {
        _debugFeatures[feature] = on;
        DebugSettingsController& settings = *_debugController;
        switch (feature) {
        case DebugFeature::SkipFullscreenEop: return settings.SetSkipFullscreenEop(on);
        case DebugFeature::SkipTransitions: return settings.SetSkipTransitions(on);
        case DebugFeature::ShowSubBuildIcons: return settings.SetShowSubBuildIcons(on);
        case DebugFeature::SkipConfetti: return settings.SetSkipConfetti(on);
        case DebugFeature::DisableVibrations: return settings.SetDisableVibrations(on);
        case DebugFeature::DisableOdr: return settings.SetDisableOdr(on);
        }
        TavoLogger::LogError("QudaPlatform.DebugUI", "Trying to set {0} debug setting to {1}, but it is unhandled!",
                             EnumName(feature), on);
    }

private:
    // Reads the same six features that the switch above writes. A new feature needs a line in both
    // places: without one here it starts as off whatever the settings say, and without one there a
    // change is not passed on to them.
    void Construct() override {
        Abstraction::Construct();
        const DebugSettingsController& settings = *_debugController;
        _debugFeatures[DebugFeature::SkipTransitions] = settings.GetSkipTransitions();
        _debugFeatures[DebugFeature::SkipFullscreenEop] = settings.GetSkipFullscreenEop();
        _debugFeatures[DebugFeature::ShowSubBuildIcons] = settings.GetShowSubBuildIcons();
        _debugFeatures[DebugFeature::SkipConfetti] = settings.GetSkipConfetti();
        _debugFeatures[DebugFeature::DisableVibrations] = settings.GetDisableVibrations();
        _debugFeatures[DebugFeature::DisableOdr] = settings.GetDisableOdr();
    }

    Handle<DebugSettingsController> _debugController;
    OrderedMap<DebugFeature, bool> _debugFeatures;
};

// An unnamed visibility range or explosion is still reported; the warning just carries no name.
std::string NameOf(const std::optional<std::string>& name) { return name.value_or(""); }

/// Whether the explosion or any explosion inside it has a guide arrow.
bool HasArrows(const MekLib::Explode& explode) {
    // The explosion's own parts are checked before the nested explosions, and the first arrow
    // found ends the search. An explosion with neither parts nor inner explosions gives false, so
    // the step check reports it as empty.
    for (const MekLib::ExplodedPart& part : explode.ExplodedParts)
        if (!part.Arrows.empty()) return true;
    return std::ranges::any_of(explode.Explosions, [](const MekLib::Explode* inner) { return HasArrows(*inner); });
}

/// The normal maps on the renderers of a brick, in the renderers' order.
std::vector<Ref<Texture>> GetTextureEntries(const SceneBrick& brick) {
    // A renderer without a material, or whose material has no bump map, adds nothing, so positions
    // in the result need not match positions among the renderers. A texture shared by two
    // renderers appears twice.
    std::vector<Ref<Texture>> textures;
    for (MeshRenderer* renderer : brick.GetComponentsInChildren<MeshRenderer>(true)) {
        const Material* material = renderer->SharedMaterial();
        if (Ref<Texture> bumpMap = material ? material->GetTexture(Constants::SHADER_BUMP_MAP) : nullptr)
            textures.push_back(std::move(bumpMap));
    }
    return textures;
}

/// Lists what is wrong with the loaded instructions and shows the log and the developer's switches. It lives as long
/// as the experience that holds it.
class DebugPanelControl final : public Control<DebugPanelPresentation, DebugPanelAbstraction>,
                                public virtual IDebugPanelControl,
                                public virtual ITopPanelElement {
public:
    DebugPanelControl(DebugPanelPresentation* presentation, DebugPanelAbstraction* abstraction, IMediator* parent,
                      Handle<DebugSettingsController> debugSettingsController)
        : Control(presentation, abstraction, parent), _debugSettingsController(std::move(debugSettingsController)) {}

    // On the animated path the view receives onComplete along with the animation. The view's
    // immediate method takes no callback, so on that path onComplete runs here, before this method
    // returns.
    void Show(Action<> onComplete, bool immediate) override {
        if (!immediate) return Presentation->Show(std::move(onComplete));
        Presentation->ShowImmediate();
        onComplete();
    }

    void Hide(Action<> onComplete, bool immediate) override {
        if (!immediate) return Presentation->Hide(std::move(onComplete));
        Presentation->HideImmediate();
        onComplete();
    }

    // These four overloads only choose the flag, so the moment at which onComplete runs is decided
    // in the two methods above.
    void Show(Action<> onComplete) override { Show(std::move(onComplete), false); }
    void ShowImmediate(Action<> onComplete) override { Show(std::move(onComplete), true); }
    void Hide(Action<> onComplete) override { Hide(std::move(onComplete), false); }
    void HideImmediate(Action<> onComplete) override { Hide(std::move(onComplete), true); }

    // The value is kept twice: the copy here is what ValidateVumoArgument reads, the view's copy
    // is what the panel shows. The copy must be made first, because the next line moves the value
    // away.
    void SetDiagnosticsValue(const std::string& name, std::string value) override {
        _extraDiagnosticsValues[name] = value;
        Presentation->SetDiagnosticsValue(name, std::move(value));
    }

    void LogMessage(const std::string& text) override { Presentation->LogMessage(text); }
    void AddDebugButton(const std::string& text, Action<> onClick) override {
        Presentation->AddDebugButton(text, std::move(onClick));
    }
    bool IsDebugFeatureOn(DebugFeature feature) const override { return Abstraction->IsDebugFeatureOn(feature); }
    void HandleTrackingEvent(const std::string& eventId, const JsonValue& arguments) override {
        Presentation->HandleTrackingEvent(eventId, arguments);
    }

    void ValidateVisibilityRanges(const std::vector<const MekLib::VisibilityRange*>& ranges) override {
        for (const MekLib::VisibilityRange* range : ranges) {
            // The end step is optional, and a range without one passes if it has a start step and
            // bricks. With both steps the end must come strictly later: a start at index 4 with an
            // end at index 4 is faulty, an end at index 5 is not.
            const bool faulty =
                !range->StartStep || range->Bricks.empty() ||
                (range->EndStep && range->EndStep->ChronologicalIndex <= range->StartStep->ChronologicalIndex);
            if (faulty)
                AddVumoWarning(VumoWarningType::InconsistentVisibilityRanges,
                               "Faulty visibility range : " + NameOf(range->Name));
        }
        Presentation->SetVumoWarnings(_vumoWarnings);
    }

    // Parts are matched by address, so an exploded part counts as known only if a scene part
    // refers to that very object. Empty handles in the list are skipped before their part is read.
    void ValidateExplodedParts(const std::vector<Handle<ScenePart>>& parts, const ZemoraSteps& steps) override {
        std::vector<const MekLib::Part*> known;
        for (const Handle<ScenePart>& part : parts)
            if (part) known.push_back(part->PartRef);
        for (const Ref<ZemoraStep>& step : steps) {
            // The main view is added without a check and may be null; the loop below skips null
            // views, so the three sources need no checks of their own.
            std::vector<const ViewInfo*> views{step->MainView.Get()};
            for (const Ref<ViewInfo>& view : step->ExtraViews) views.push_back(view.Get());
            for (const Ref<ViewInfo>& view : step->EndOnHighViews) views.push_back(view.Get());
            for (const ViewInfo* view : views) {
                if (!view) continue;
                for (const MekLib::Explode* explode : view->Explosions()) {
                    // The search stops at the first part outside the timeline, so an explosion
                    // gives one warning for a view however many of its parts are unknown. If two
                    // views of a step hold the same explosion, it is reported for both.
                    const bool outside = std::ranges::any_of(explode->ExplodedParts, [&](const auto& exploded) {
                        return std::ranges::find(known, exploded.Part) == known.end();
                    });
                    if (outside)
                        AddVumoWarning(VumoWarningType::ExplodedPartsOutOfCurrentTimeline,
                                       "Faulty explosion : " + NameOf(explode->Name));
                }
            }
        }
        Presentation->SetVumoWarnings(_vumoWarnings);
    }

    // Runs the checks that need the whole list of steps and collects the sticker sheets on the
    // way. The maturity must have been set through SetDiagnosticsValue by now; without it the
    // instructions count as not final and the brick revisions are not checked.
    void ValidateVumoArgument(const ZemoraSteps& steps) override {
        const auto maturity = _extraDiagnosticsValues.find(DebugConstants::BI_Maturity);
        // The maturity is lowered before the search, so "Final" and "FINAL" match alike.
        const bool isFinal =
            maturity != _extraDiagnosticsValues.end() && Strings::Contains(Strings::ToLower(maturity->second), "final");
        bool anyEndOnAHigh = false;
        for (const Ref<ZemoraStep>& step : steps) {
            const std::string name = step->Name();
            // People count steps from one, so the step at index 0 is reported as step 1. The
            // messages carry this number, while the link carries the step's name, because the
            // view's go-to-step handlers take a name.
            const int number = step->ChronologicalIndex() + 1;
            if (!step->Bricks.empty() && !step->SubBuilds.empty())
                AddVumoWarning(VumoWarningType::InBricksInMountingStep,
                               fmt::format("IN bricks present in mounting step {0} - {1}", name, number), name);
            anyEndOnAHigh |= !step->EndOnHighViews.empty();
            if (step->HasFmp()) {
                if (!step->Bricks.empty())
                    AddVumoWarning(VumoWarningType::InBricksInFmp,
                                   fmt::format("IN bricks present in FMP step {0} - {1}", name, number), name);
                for (const Ref<ViewInfo>& view : step->ExtraViews) {
                    for (const MekLib::Explode* explode : view->Explosions()) {
                        // One warning for an explosion, however many of its parts have a variant.
                        // Only the extra views of FMP steps are searched here, not the main view.
                        if (std::ranges::any_of(explode->ExplodedParts,
                                                [](const auto& part) { return part.Variant.has_value(); }))
                            AddVumoWarning(VumoWarningType::VariantSubstitutionInExtraView,
                                           fmt::format("Variant substitution in FMP step {0} - {1}, view {2}", name,
                                                       number, view->Name()),
                                           name);
                    }
                }
            }
            if (isFinal) {
                for (const Handle<SceneBrick>& brick : step->Bricks) {
                    // A brick without instructions data or revision cannot be named, so it cannot be reported.
                    if (!brick || !brick->Brick || !brick->Brick->Design.Revision) continue;
                    const std::string& revision = *brick->Brick->Design.Revision;
                    // A final brick has a revision of exactly one character: "A" passes, "AB" is
                    // reported. The warning has no link, so a click on it leads to no step.
                    if (revision.size() != 1)
                        AddVumoWarning(VumoWarningType::NonFinalBrickInFinalBI,
                                       fmt::format("Non-final brick {0}-{1}", brick->Brick->Design.Id, revision));
                }
            }
            // Asks for a single explosion without arrows, so a step gets at most one such warning
            // even if several of its explosions lack them. A step without a current view is
            // skipped.
            if (step->CurrentView &&
                std::ranges::any_of(step->CurrentView->Explosions(),
                                    [](const MekLib::Explode* explode) { return !HasArrows(*explode); }))
                AddVumoWarning(VumoWarningType::EmptyExplodeNode,
                               fmt::format("No arrows found in transformation in step: {0} - {1}", name, number), name);
        }
        // Judged over the whole list and not step by step, so one such view anywhere is enough. An
        // empty list of steps also gives this warning.
        if (!anyEndOnAHigh) AddVumoWarning(VumoWarningType::NoEndOnAHighView, "No EOAH view detected");

        // The set keeps one entry for a sheet that many sticker bricks use. A sticker brick whose
        // draft is not a StickerDraft has no sheet id to give and is passed over.
        OrderedSet<std::string> sheets;
        for (const Ref<ZemoraStep>& step : steps) {
            for (const Handle<SceneBrick>& brick : step->Bricks) {
                if (!brick || !brick->IsStickerBrick) continue;
                if (const auto* sticker = dynamic_cast<const StickerDraft*>(brick->Draft.Get()))
                    sheets.insert(sticker->GetStickerSheetId());
            }
        }
        // The ids must be stored before the next call, which reads them from the field. The null
        // step makes that call print the sheets alone, until a step change adds the elements.
        _stickerSheetIds = std::vector<std::string>(sheets.begin(), sheets.end());
        PrintElementsAndStickers(nullptr);
        Presentation->SetVumoWarnings(_vumoWarnings);
    }

    // A step of another type leaves the shown sheet and elements as they were. Otherwise the first
    // sticker brick decides the current sheet and the loop ends there, so later stickers with
    // other sheets do not change it.
    void HandleStepChange(TimelineStep* step) override {
        auto* biStep = dynamic_cast<BiStep*>(step);
        if (!biStep) return;
        std::optional<std::string> sheet = "";
        for (const Handle<SceneBrick>& brick : biStep->Bricks) {
            if (!brick || !brick->IsStickerBrick) continue;
            const auto* sticker = dynamic_cast<const StickerDraft*>(brick->Draft.Get());
            sheet = sticker ? std::optional(sticker->GetStickerSheetId()) : std::nullopt;
            break;
        }
        SetDiagnosticsValue(DebugConstants::BI_CurrentStickerSheet, sheet.value_or(""));
        PrintElementsAndStickers(biStep);
    }

    // The top panel gets the rectangle of the toggle button, not that of the whole panel.
    RectTransform* GetRectTransform() const override { return Presentation->ToggleButtonLayoutRectangle(); }
    void OnTopPanelDispose() override {}

private:
    // The view takes its first values from the settings before the change events are subscribed
    // below. Whatever the switches raise while they take those values therefore finds no handler
    // and is not written back to the settings.
    void Construct() override {
        Control::Construct();
        Presentation->SetOnGoToStepLogic(Bind(this, &DebugPanelControl::OnGoToStep));
        Presentation->SetDebugSettingsDataSource(_debugSettingsController);
        LogMessage("Game console ready\r\n");
        // Makes one handler for each feature. The feature is captured by value because the
        // handlers outlive this local helper.
        const auto save = [this](DebugFeature feature) {
            return Bind(this, [this, feature](bool on) { Abstraction->SaveDebugFeatureSettings(feature, on); });
        };
        Presentation->OptionalEopChanged += save(DebugFeature::SkipFullscreenEop);
        Presentation->SkipTransitionsChanged += save(DebugFeature::SkipTransitions);
        Presentation->ShowSubBuildIconsChanged += save(DebugFeature::ShowSubBuildIcons);
        Presentation->DisableOdrChanged += save(DebugFeature::DisableOdr);
        Presentation->PopupTriggerRequested += Bind(this, &DebugPanelControl::OnPopupTriggerRequested);
        Presentation->OnUnlockPathsEvent += Bind(this, [this] { Raise(DebugUnlockPathsEventArgument{}); });
    }

    // The three requests change the same map and settings as the panel's own switches. A request
    // of another type gets nullptr instead of Handled().
    DebugAnswer OnHandleDebugRequest(const DebugRequest& request) override {
        if (const auto* confetti = request.As<DebugRequestToggleSkipConfetti>())
            return Save(DebugFeature::SkipConfetti, confetti->SkipConfetti);
        if (const auto* transitions = request.As<DebugRequestToggleSkipTransitions>())
            return Save(DebugFeature::SkipTransitions, transitions->SkipTransitions);
        if (const auto* odr = request.As<DebugRequestSetDisableOdr>())
            return Save(DebugFeature::DisableOdr, odr->DisableOdr);
        return nullptr;
    }

    DebugAnswer Save(DebugFeature feature, bool on) {
        Abstraction->SaveDebugFeatureSettings(feature, on);
        return Handled();
    }

    void OnGoToStep(const std::string& stepName) { Raise(GoToStepEventArgument(stepName)); }

    void OnPopupTriggerRequested(const std::string& popupName) {
        Raise(PopupEventArgument(PopupArguments{.PopupName = popupName}));
    }

    // The kind's list is created together with its first warning, so a map that is not empty holds
    // at least one warning. The view's indicator relies on this and looks only at whether the map
    // is empty. Callers that pass no link get a warning that cannot be clicked.
    VumoWarning& AddVumoWarning(VumoWarningType type, std::string message, std::optional<std::string> link = {}) {
        return (*_vumoWarnings)[type].emplace_back(type, std::move(message), std::move(link));
    }

    // Rebuilds the whole text on each call: first the sheets of the whole timeline, then the
    // step's elements if a step is given. The colour tags need a text field that reads markup.
    void PrintElementsAndStickers(const BiStep* step) {
        std::string text;
        if (!_stickerSheetIds.empty())
            text = "Sticker sheet ids: \n\t" + Strings::Join(_stickerSheetIds, "\n\t") + "\n\n";
        if (step) {
            text += "Elements: ";
            // emplace leaves an existing entry alone, so of several bricks with one id the first
            // is kept: three bricks with the same id give one entry. The plain pointers are used
            // only within this call.
            OrderedMap<std::string, const SceneBrick*> firstOfEach;
            for (const Handle<SceneBrick>& brick : step->Bricks)
                if (brick) firstOfEach.emplace(brick->Id(), brick.Get());
            for (const auto& [id, brick] : firstOfEach) {
                const std::vector<Ref<Texture>> textures = GetTextureEntries(*brick);
                if (textures.empty()) continue;
                text += "\n    DesignID: <color=#16F752>" + id + "</color>";
                for (const Ref<Texture>& texture : textures)
                    text += fmt::format("\n        -{0} : {1}x{2}", texture->Name, texture->Width(), texture->Height());
                text += "\n";
            }
        }
        Presentation->SetElementsAndStickers(text);
    }

    Handle<DebugSettingsController> _debugSettingsController;
    // The pointer is const but the map behind it is not: the validators add to this one map and
    // pass the same pointer to the view after each run.
    const std::shared_ptr<VumoWarnings> _vumoWarnings = std::make_shared<VumoWarnings>();
    OrderedMap<std::string, std::string> _extraDiagnosticsValues;
    // Filled by ValidateVumoArgument and kept, so that each step change can print the sheets again
    // without walking through the steps.
    std::vector<std::string> _stickerSheetIds;
};

// Builds the view first, then the abstraction and the control around it. Abstraction and control
// get the same settings controller, so the switches shown and the values saved have one source.
const AgentKind<IDebugPanelControl> KIND([](AgentFactory& factory, auto& request) {
    auto* view = factory.View<DebugPanelPresentation>(request, true);
    return Make<DebugPanelControl>(view, Make<DebugPanelAbstraction>(factory.DebugSettingsController), request.Parent,
                                   factory.DebugSettingsController);
});

} // namespace
} // namespace QudaPlatform
