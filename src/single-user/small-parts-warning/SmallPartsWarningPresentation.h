#pragma once

#include "engine/tween/Tween.h"
#include "framework/agents/Presentation.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform {

class TopOfScreenHold;

enum class LanguageWarning { None, EN_US, ES_MX, FR_CA };

/// A notice at the top of the screen, with a ring around its close button that runs out. It holds the top of the
/// screen while it shows, so that the screens beneath, whichever come, lay out their buttons and frame their models
/// below it: it stays in one place and size, and covers nothing of theirs. When it goes, they slide back up.
class SmallPartsWarningPresentation final : public Presentation {
public:
    static Ui::Node Template();

    Event<> CloseClicked;

    void ShowSmallPartsWarning(LanguageWarning language);
    void ShowSmallBallWarning(LanguageWarning language);
    /// From 1 down to 0.
    void UpdateProgress(float progress) { _closeSpinner->SetFillAmount(progress); }
    /// At once, and without calling back; the screens beneath take the top of the screen back over a moment.
    void Hide(Action<>) override;

private:
    void OnCreate() override;
    void OnUpdate() override;
    void UpdateLayout() override;
    void InternalOnDestroy() override;
    void ShowWarning(const char* heading, const char* body);
    void Place();
    void GiveBackTop();

    Handle<SceneObject> _panel;
    Handle<LayoutElement> _texts;
    Handle<Text> _heading;
    Handle<Text> _body;
    Handle<ConfigurableButton> _close;
    Handle<Image> _closeSpinner;
    /// While it shows, and until the screens beneath have slid back up.
    Ref<TopOfScreenHold> _topHold;
    Tween _givingBack;
};

} // namespace QudaPlatform
