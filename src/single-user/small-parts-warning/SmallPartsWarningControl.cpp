/*
 * Decides whether a choking-hazard notice is due, shows it and takes it down again after a
 * countdown. The control asks the abstraction, which weighs age, locale, bricks and the time of
 * the last showing, and then tells the presentation which text to put up. That time is kept per
 * product through the settings controller, which Construct loads before anything reads it. The
 * close button and the end of the countdown both go through Hide.
 */
#include "engine/async/Routine.h"
#include "engine/storage/Settings.h"
#include "engine/text/Strings.h"
#include "framework/agents/AgentFactory.h"
#include "services/settings/SettingsController.h"
#include "single-user/small-parts-warning/ISmallPartsWarningControl.h"
#include "single-user/small-parts-warning/SmallPartsWarningPresentation.h"

namespace QudaPlatform {
namespace {

struct SmallPartsWarningSettings {
    /// Unix seconds, in decimal.
    std::optional<std::string> ShowedSmallPartsWarningSettingTime;
    DESCRIBE(SmallPartsWarningSettings, ShowedSmallPartsWarningSettingTime)
};

class SmallPartsWarningSettingsController final : public SettingsController<SmallPartsWarningSettings> {
public:
    explicit SmallPartsWarningSettingsController(std::string skuId)
        : SettingsController(PersistenceFactory::CreatePlayerPrefsPersistence()), _skuId(std::move(skuId)) {}

    // For a product "123" this gives "SmallPartsWarningSettingsController_123", so each product
    // has its own thirty days.
    std::string PersistenceKey() const override { return Format("{0}_{1}", SMALL_PARTS_WARNING_SETTINGS_KEY, _skuId); }

    /// 0 for never.
    std::int64_t GetShowedSmallWarningTime() const {
        // A missing value and one that is not a number both count as never shown.
        return Numbers::TryParse<std::int64_t>(DataModel().ShowedSmallPartsWarningSettingTime.value_or("")).value_or(0);
    }
    void SetShowedSmallWarningTime(std::int64_t unixSeconds) { Replace({ToText(unixSeconds)}); }

private:
    std::string _skuId;
};

/// Knows which warning applies, and when it was last shown.
class SmallPartsWarningAbstraction final : public Abstraction {
public:
    static constexpr float SecondsOnScreen = 10;

    explicit SmallPartsWarningAbstraction(SmallPartsWarningCreateOptions options) : _options(std::move(options)) {}

    // Case does not matter, so "en-US" and "EN-us" both match. A locale outside these four, such
    // as "en-GB", gives None, which rules out both warnings.
    LanguageWarning GetLanguageWarning() const {
        const std::string locale = Strings::ToLower(_options.Language);
        if (locale == "en-us" || locale == "en-ca") return LanguageWarning::EN_US;
        if (locale == "es-mx") return LanguageWarning::ES_MX;
        return locale == "fr-ca" ? LanguageWarning::FR_CA : LanguageWarning::None;
    }

    bool ShouldShowSmallPartsWarning() const { return AppliesBelowAge(6); }
    // An age of 5 passes both tests when there is a ball. An age of 6 or 7 passes only this one,
    // and from 8 on neither applies.
    bool ShouldShowBallWarning() const { return AppliesBelowAge(8) && HasBall(); }

    bool ShowedWarningBefore() const {
        const std::int64_t shown = _settings->GetShowedSmallWarningTime();
        // A showing 29 days ago still counts, while one exactly 30 days ago no longer does.
        return shown != 0 && shown > (DateTime::UtcNow() - std::chrono::days(30)).ToUnixSeconds();
    }

    void SaveSmallPartsWarningState() { _settings->SetShowedSmallWarningTime(DateTime::UtcNow().ToUnixSeconds()); }
    void ResetWarningTime() { _settings->SetShowedSmallWarningTime(0); }

private:
    void Construct() override {
        _settings = Make<SmallPartsWarningSettingsController>(_options.SkuId);
        _settings->Load();
    }

    bool AppliesBelowAge(int age) const {
        return _options.Suitability < age && GetLanguageWarning() != LanguageWarning::None;
    }

    bool HasBall() const {
        const JsonValue balls = Settings::Get("designs.balls");
        return std::ranges::any_of(balls.Items(), [this](const JsonValue& design) {
            return _options.BrickDesignIds.contains(design.As<std::int64_t>());
        });
    }

    SmallPartsWarningCreateOptions _options;
    Ref<SmallPartsWarningSettingsController> _settings;
};

class SmallPartsWarningControl final : public Control<SmallPartsWarningPresentation, SmallPartsWarningAbstraction>,
                                       public virtual ISmallPartsWarningControl {
public:
    using Control::Control;

    void Show() override {
        if (Abstraction->ShowedWarningBefore()) return;
        // The ball is asked about first, because a product for under six with a ball meets both
        // conditions and the ball text names the small parts too.
        if (Abstraction->ShouldShowBallWarning())
            Presentation->ShowSmallBallWarning(Abstraction->GetLanguageWarning());
        else if (Abstraction->ShouldShowSmallPartsWarning())
            Presentation->ShowSmallPartsWarning(Abstraction->GetLanguageWarning());
        else
            return;
        // Saved on showing rather than on closing, so a notice closed early still counts. It also
        // makes a second Show return at the top while the first is still up.
        Abstraction->SaveSmallPartsWarningState();
        _routines.Start(CountDown());
    }

    void Hide() override {
        // Without this, a countdown left running after the close button would go on updating the
        // ring and call Hide again.
        _routines.StopAll();
        Presentation->Hide({});
    }

    void ResetWarningTime() override { Abstraction->ResetWarningTime(); }

private:
    void Construct() override {
        Control::Construct();
        Presentation->CloseClicked += Bind(this, &SmallPartsWarningControl::Hide);
    }

    // The countdown uses the presentation on every frame, so it must not outlast the control.
    void OnDispose() override { _routines.StopAll(); }

    Routine CountDown() {
        constexpr float TOTAL = SmallPartsWarningAbstraction::SecondsOnScreen;
        for (float left = TOTAL; left >= 0;) {
            co_await NextFrame();
            // Counts real frame time, so the length does not depend on the frame rate: after 2.5
            // s, 7.5 s are left and the ring stands at 0.75.
            left -= Time::Delta();
            Presentation->UpdateProgress(left / TOTAL);
        }
        Hide();
    }

    RoutineSet _routines;
};

const AgentKind<ISmallPartsWarningControl, SmallPartsWarningCreateOptions> KIND([](AgentFactory& factory,
                                                                                   auto& request) {
    auto* view = factory.View<SmallPartsWarningPresentation>(request);
    return Make<SmallPartsWarningControl>(view, Make<SmallPartsWarningAbstraction>(request.Options), request.Parent);
});

} // namespace
} // namespace QudaPlatform
