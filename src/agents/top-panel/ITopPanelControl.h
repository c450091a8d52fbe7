#pragma once

#include <string>
#include <variant>
#include <vector>

#include "engine/core/Event.h"
#include "framework/agents/IControl.h"
#include "services/theming/FranchiseData.h"
#include "ui-kit/button/ButtonVariants.h"

namespace Engine {
class RectTransform;
class SceneObject;
} // namespace Engine

namespace QudaPlatform {

/// What all descriptions of a top panel's elements have.
struct TopPanelElementData {
    /// Its template under "TopPanelButtons/".
    std::string ButtonName;
    bool AlignLeft = false;
    bool Visible = true;
    Handle<FranchiseData> Customization;
    /// When empty, one is made from the name.
    std::string Id;
    /// Off, it goes to the front of its group.
    bool SortLast = true;
    std::string Text;
    /// The device's back key, Escape, presses it whenever a touch could.
    bool IsBack = false;
};

struct TopPanelButtonData : TopPanelElementData {
    Action<> OnClick;
};

/// Needs no template. Of the common fields only the side and the id count.
struct TopPanelConfigurableButtonData : TopPanelElementData {
    Action<> OnClick;
    ButtonOptions Options;
};

struct TopPanelToggleData : TopPanelElementData {
    Action<bool> OnToggle;
    bool IsOn = false;
};

struct TopPanelMorvikButtonToggle : TopPanelToggleData {};

/// `TopPanelConfigurableButtonData{{.AlignLeft = true, .Id = "Back"}, onClick, ButtonVariants::BackButton()}`
using AnyTopPanelElementData =
    std::variant<TopPanelButtonData, TopPanelConfigurableButtonData, TopPanelToggleData, TopPanelMorvikButtonToggle>;

/// Something that another agent lends to a top panel.
class ITopPanelElement {
public:
    virtual ~ITopPanelElement() = default;

    Event<ITopPanelElement*> Destroyed;

    virtual RectTransform* GetRectTransform() const = 0;
    virtual void OnTopPanelDispose() = 0;
    virtual void Dispose() { Destroyed(this); }
};

struct TopPanelElementOptions {
    bool AlignLeft = false;
    /// The end of the group from which `ChildIndex` counts.
    bool InsertFromLeft = false;
    int ChildIndex = 0;
    bool WorldPositionStays = false;
};

struct CreateTopPanelOptions {
    bool UseNaturalScale = false;
};

/// The buttons along the top edge of a screen, in a left and a right group.
class ITopPanelControl : public virtual IControl, public virtual IShowHideControl {
public:
    /// Replaces all but the lent elements.
    virtual void SetButtons(std::vector<AnyTopPanelElementData> elements) = 0;
    virtual void AddElement(AnyTopPanelElementData element) = 0;
    virtual void SetCustomization(FranchiseData* franchiseData) = 0;
    /// These two show and hide it.
    virtual void EnableButton(const std::string& buttonId) = 0;
    virtual void DisableButton(const std::string& buttonId) = 0;
    virtual SceneObject* GetButton(const std::string& buttonId) const = 0;

    virtual void AddElement(ITopPanelElement* element, TopPanelElementOptions options) = 0;
    virtual void RemoveElement(ITopPanelElement* element, bool destroyInstance) = 0;
    virtual const std::vector<Handle<ITopPanelElement>>& AdditionalElements() const = 0;

    /// How much further the groups slide to hide.
    virtual void SetAnimationMargins(float leftMargin, float rightMargin) = 0;
    /// While held, the device's back key leaves the back button alone, as it does while the panel is gone; a touch
    /// still presses it.
    virtual void HoldBackKey(bool isHeld) = 0;
};

} // namespace QudaPlatform
