#pragma once

#include "engine/input/PointerEvents.h"
#include "framework/agents/Presentation.h"
#include "tools/debug-panels/IModularDebugPanelControl.h"
#include "ui-kit/Kit.h"

namespace Engine {
class InputField;
class Toggle;
} // namespace Engine

namespace QudaPlatform {

class MorvikButton;

/// One line of a page: a label, and a button when it is one.
class DebugPanelElement : public Component {
public:
    Handle<Text> Label;
    Handle<MorvikButton> Button;
    std::string Id;

    virtual void Setup(const CreateDebugPanelElementOptions& options);
};

/// A headed group of elements on a page.
class DebugPanelSection final : public DebugPanelElement {
public:
    Handle<RectTransform> Content;

    void SetHeader(const std::string& text) { Label->SetText(text); }
    /// Destroys every element of the section; the header stays.
    void Clear();
};

class ToggleDebugElement final : public DebugPanelElement {
public:
    Handle<Engine::Toggle> Toggle;
    Event<bool> OnValueChanged;

private:
    void OnCreate() override;
};

class InputFieldDebugElement final : public DebugPanelElement {
public:
    Handle<Engine::InputField> InputField;
    Event<const std::string&> OnValueChanged;

private:
    void OnCreate() override;
};

/// A number that the buttons move in steps and that can be typed; it stays within its bounds.
class ValueWidgetElement final : public DebugPanelElement {
public:
    Handle<ConfigurableButton> IncreaseButton;
    Handle<ConfigurableButton> DecreaseButton;
    Handle<Engine::InputField> ValueInputField;
    Event<float> OnValueChanged;

    float Value() const { return _value; }
    /// Keeps the value within the new bounds; the field's text stays as it is.
    void SetValueBounds(float min, float max, float increment);

private:
    void OnCreate() override;
    void Step(float by);
    void OnTextChanged(const std::string& text);

    float _value = 0;
    float _minValue = 0;
    float _maxValue = 0;
    float _increment = 1;
};

/// One page of the panel.
class ModularDebugView final : public Component {
public:
    bool ForceDisabled = false;
    std::string ViewType;
    Handle<RectTransform> Content;

    DebugPanelSection& SectionFor(const std::string& category, const ObjectTemplate& sectionTemplate);

private:
    OrderedMap<std::string, Handle<DebugPanelSection>> _categories;
};

/// A card with a title, previous and next buttons to page, a close button, and the current page.
class ModularDebugPanelPresentation final : public Presentation, public virtual IDragHandler {
public:
    static Ui::Node Template();

    /// Nothing clears it; a panel that its owner lets move would.
    bool DisableDrag = true;

    void AddElement(const std::string& viewName, const std::string& categoryName, DebugPanelElement& element,
                    const CreateDebugPanelElementOptions& options);
    DebugPanelElement& AddElement(const std::string& viewName, const std::string& categoryName,
                                  DebugPanelElementType type, const CreateDebugPanelElementOptions& options);
    DebugPanelElement& AddButton(const std::string& viewName, const std::string& categoryName,
                                 CreateDebugPanelElementOptions options, Action<> onClick);
    ToggleDebugElement& AddToggle(const std::string& viewName, const std::string& categoryName,
                                  const CreateDebugPanelElementOptions& options, Action<bool> onValueChanged);
    /// There are no sliders; this throws.
    void AddSlider(const std::string& viewName, const std::string& categoryName,
                   const CreateDebugPanelValueElementOptions& options, Action<float> onValueChanged);
    InputFieldDebugElement& AddInputField(const std::string& viewName, const std::string& categoryName,
                                          const CreateDebugPanelElementOptions& options,
                                          Action<const std::string&> onValueChanged);
    ValueWidgetElement& AddValueWidget(const std::string& viewName, const std::string& categoryName,
                                       const CreateDebugPanelValueElementOptions& options,
                                       Action<float> onValueChanged);
    DebugPanelElement& AddText(const std::string& viewName, const std::string& categoryName,
                               const CreateDebugPanelElementOptions& options);
    void SetViewVisibility(const std::string& viewName, bool enable);
    /// The first element added with that id, or null.
    DebugPanelElement* GetElementById(const std::string& id) const;

    void Show(Action<> onComplete) override;
    void Hide(Action<> onComplete) override;
    void ShowImmediate() override { SetShown(true); }
    void HideImmediate() override { SetShown(false); }
    bool IsShowing() const override;
    bool IsHidden() const override { return !IsShowing(); }

    void OnDrag(PointerEventData& eventData) override;

private:
    void OnCreate() override;
    void OnUpdate() override;

    Canvas& PanelCanvas() const;
    void SetShown(bool shown);
    std::vector<ModularDebugView*> EnabledViews() const;
    void SelectView(int index);
    void NextView();
    void PreviousView();
    ModularDebugView& ViewFor(const std::string& viewName);
    template <class TElement>
    TElement& Instantiate(const ObjectTemplate& elementTemplate);

    Handle<MorvikButton> _nextButton;
    Handle<MorvikButton> _previousButton;
    Handle<MorvikButton> _closeButton;
    Handle<Text> _title;
    Handle<RectTransform> _content;
    ObjectTemplate _debugViewPrefab;
    ObjectTemplate _sectionPrefab;
    ObjectTemplate _buttonElementPrefab;
    ObjectTemplate _textElementPrefab;
    ObjectTemplate _toggleElementPrefab;
    ObjectTemplate _valueWidgetElementPrefab;
    ObjectTemplate _inputFieldElementPrefab;

    std::vector<Handle<ModularDebugView>> _views;
    mutable Handle<Canvas> _canvasRef;
    int _currentViewIndex = 0;
    std::vector<Handle<DebugPanelElement>> _elements;
};

} // namespace QudaPlatform
