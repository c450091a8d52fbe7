#pragma once

#include "framework/agents/Presentation.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform {

enum class LanguageWarning { None, EN_US, ES_MX, FR_CA };

/// A notice at the top of the screen, with a ring around its close button that runs out. It stands in the widest gap
/// between the buttons of the screen beneath it, narrower and wrapped where that gap is narrow, and below the top row
/// where that row leaves no gap wide enough. It keeps clear of a model that the screen beneath shows in 3D as well.
class SmallPartsWarningPresentation final : public Presentation {
public:
    static Ui::Node Template();

    Event<> CloseClicked;
    /// What it keeps clear of besides the buttons, in screen pixels.
    Callback<std::vector<Rect>()> ShownBeneath;

    void ShowSmallPartsWarning(LanguageWarning language);
    void ShowSmallBallWarning(LanguageWarning language);
    /// From 1 down to 0.
    void UpdateProgress(float progress) { _closeSpinner->SetFillAmount(progress); }
    /// Moves it clear of the buttons that the screen beneath shows now, which change when a path opens under it, and
    /// of what it is told is shown there, such as a model that a camera turns.
    void KeepClearOfButtons();
    /// At once, and without calling back.
    void Hide(Action<>) override { _panel->SetActive(false); }

private:
    void OnCreate() override;
    void OnUpdate() override;
    void ShowWarning(const char* heading, const char* body);

    Handle<SceneObject> _panel;
    Handle<LayoutElement> _texts;
    Handle<Text> _heading;
    Handle<Text> _body;
    Handle<ConfigurableButton> _close;
    Handle<Image> _closeSpinner;
};

} // namespace QudaPlatform
