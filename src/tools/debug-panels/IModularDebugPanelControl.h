#pragma once

#include <string>

#include "framework/agents/IControl.h"

namespace QudaPlatform {

class DebugPanelElement;

/// What a developer tool puts on the modular panel: one element.
struct CreateDebugPanelElementOptions {
    /// Empty: the label is the id.
    std::string Id;
    std::string Label;
    Action<> OnClick;
    /// A toggle's starting state.
    bool defaultValue = false;
};

/// A number between bounds, changed in steps.
struct CreateDebugPanelValueElementOptions : CreateDebugPanelElementOptions {
    float MinValue = 0;
    float MaxValue = 0;
    float Value = 0;
    float Increment = 1;
};

struct ModularDebugPanelCreateOptions {};

enum class DebugPanelElementType { Button, Toggle, Text };

/// A developer panel that its owner fills at run time: named pages of named sections of buttons, toggles, texts,
/// number fields and text inputs. One page shows at a time.
class IModularDebugPanelControl : public virtual IControl, public virtual IShowHideControl {
public:
    virtual void AddElement(const std::string& viewName, const std::string& categoryName, DebugPanelElement& element,
                            const CreateDebugPanelElementOptions& options) = 0;
    virtual void AddElement(const std::string& viewName, const std::string& categoryName, DebugPanelElementType type,
                            const CreateDebugPanelElementOptions& options) = 0;
    virtual void AddButton(const std::string& viewName, const std::string& categoryName,
                           CreateDebugPanelElementOptions options, Action<> onClick) = 0;
    virtual void AddToggle(const std::string& viewName, const std::string& categoryName,
                           const CreateDebugPanelElementOptions& options, Action<bool> onValueChanged) = 0;
    virtual void AddValueWidget(const std::string& viewName, const std::string& categoryName,
                                const CreateDebugPanelValueElementOptions& options, Action<float> onValueChanged) = 0;
    virtual void AddInputField(const std::string& viewName, const std::string& categoryName,
                               const CreateDebugPanelElementOptions& options,
                               Action<const std::string&> onValueChanged) = 0;
    /// A page switched off is skipped; afterwards the first page that is on shows.
    virtual void SetViewVisibility(const std::string& viewName, bool enable) = 0;
};

} // namespace QudaPlatform
