#pragma once

// The smallest honest launcher screen: a title, an optional text box and one button forward, with the launcher's
// back button as its way back. It holds the place of a screen whose own agent has not been written yet.

#include "co-building/experience/VarnelAgentFactory.h"
#include "co-building/launcher/BaseLauncherScreen.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/InputField.h"
#include "services/localization/LocalizationService.h"
#include "ui-kit/button/ConfigurableButton.h"

namespace QudaPlatform::CoBuilding {

class LauncherStandInPresentation final : public BaseLauncherScreenPresentation {
public:
    static Ui::Node Template();

    Event<> ForwardClicked;

    /// `name` names the screen's object, by which scripts find it.
    void Configure(std::string name, std::string titleTerm, std::string buttonTerm, bool withTextBox);
    std::string TypedText() const;

protected:
    void UpdateLocalizations() override;
    void OnEnable() override;
    void OnUpdateFranchiseData() override;

private:
    Handle<Text> _title;
    Handle<ConfigurableButton> _forward;
    Handle<InputField> _textBox;
    std::string _titleTerm;
    std::string _buttonTerm;
};

/// A stand-in control of one screen interface: the button raises `TForward`, the back action `TBack`.
template <class TInterface, class TForward, class TBack>
class LauncherStandInControl
    : public BaseLauncherScreenControl<LauncherStandInPresentation, BaseLauncherScreenAbstraction>,
      public virtual TInterface {
public:
    using BaseLauncherScreenControl::BaseLauncherScreenControl;

protected:
    void Construct() override {
        BaseLauncherScreenControl::Construct();
        Presentation->ForwardClicked += Bind(this, &LauncherStandInControl::OnForward);
    }
    virtual void OnForward() { this->Raise(TForward{}); }
    std::unique_ptr<EventArgument> GenerateBackButtonEventArgument() override { return std::make_unique<TBack>(); }
};

} // namespace QudaPlatform::CoBuilding
