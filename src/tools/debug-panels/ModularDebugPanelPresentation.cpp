/*
 * Builds the debug panel and fills it at run time. Template lays out the card and stores one
 * template for the page, the section and each kind of element; the Add methods instantiate from
 * these, and the shared AddElement finds or creates the page and section by name, moves the
 * element there and sets it up. Callbacks travel from the widget through the element's own event
 * to the owner. Paging works on the list of pages that are not switched off, and showing or hiding
 * touches nothing but the canvas.
 */
#include "tools/debug-panels/ModularDebugPanelPresentation.h"

#include "engine/core/Exception.h"
#include "engine/input/Input.h"
#include "engine/text/Numbers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/widgets/Widgets.h"

namespace QudaPlatform {
namespace {

using namespace Kit;
using Self = ModularDebugPanelPresentation;

const Ui::ViewTemplate<ModularDebugPanelPresentation> TEMPLATE{"Presentations/ModularDebugPanel"};

constexpr Color PANEL_COLOR = Color::FromHex(0x1B1B1F, 0.94f);
constexpr Color FIELD_COLOR = Color::FromHex(0x2E2E34);
// Rows are WIDTH - 24 = 316 wide, which leaves 12 on either side inside the card; the widths
// inside a row have to add up to no more than that.
constexpr float WIDTH = 340;
constexpr float ROW = 40;

TextFormat Body(Align alignment = Align::Left) { return {.FontSize = 14, .Alignment = alignment}; }

// The text is bound to the Label of the element it sits in, and Setup fills it later, so this
// belongs under a node that carries a DebugPanelElement or a type derived from it.
Ui::Node ElementLabel(float width) {
    return PlainText("Label", "", Body(), Color::White).Size(width, ROW).Into(&DebugPanelElement::Label);
}

/// The button is the element; its own text is the label.
Ui::Node ButtonElement() {
    return ActionButton("Button", {.appearance = Types::Appearance::Filled,
                                   .size = Types::Size::Small,
                                   .style = Types::ColorStyle::TonalOnDark,
                                   .fitMinWidth = false})
        .Size(WIDTH - 24, ROW + 4)
        .With<DebugPanelElement>()
        .Into(&DebugPanelElement::Button);
}

Ui::Node TextElement() {
    return Node("Text").Size(WIDTH - 24, ROW).With<DebugPanelElement>().Children({ElementLabel(WIDTH - 24)});
}

// The row is filled exactly: the box takes 28, the gap 8 and the label 340 - 60 = 280, together
// 316.
Ui::Node ToggleElement() {
    // clang-format off
    return Node("Toggle").Size(WIDTH - 24, ROW).Row({.Spacing = 8, .Alignment = Align::Left, .ControlWidth = false,
                                                     .ControlHeight = false})
        .CatchTouches().With<ToggleDebugElement, Toggle>().Into(&ToggleDebugElement::Toggle).Children({
            Box("Box", FIELD_COLOR, 6).Size(28).Children({
                Icon("Check", Types::Icon::Checkmark, 22, Colors::Yellow400).Into(&Toggle::SetCheckmark),
            }),
            ElementLabel(WIDTH - 60),
        });
    // clang-format on
}

// Label, field and the three gaps take 96 + 72 + 18 = 186 of the 316, which leaves 130 for the two
// step buttons.
Ui::Node ValueWidget() {
    const auto step = [](std::string name, Types::Icon icon) {
        return RoundButton(std::move(name), icon, Types::ColorStyle::TonalOnDark);
    };
    // clang-format off
    return Node("ValueWidget").Size(WIDTH - 24, ROW).Row({.Spacing = 6, .Alignment = Align::Left,
                                                          .ControlWidth = false, .ControlHeight = false})
        .With<ValueWidgetElement>().Children({
            ElementLabel(96),
            step("Decrease", Types::Icon::ChevronArrowLeft).Into(&ValueWidgetElement::DecreaseButton),
            TextBox("Value", "0", Body(Align::Center), FIELD_COLOR, Color::White).Size(72, 34)
                .Into(&ValueWidgetElement::ValueInputField),
            step("Increase", Types::Icon::ChevronArrowRight).Into(&ValueWidgetElement::IncreaseButton),
        });
    // clang-format on
}

// Label, gap and field take 110 + 8 + 190 = 308 of the 316.
Ui::Node InputElement() {
    // clang-format off
    return Node("Input").Size(WIDTH - 24, ROW).Row({.Spacing = 8, .Alignment = Align::Left, .ControlWidth = false,
                                                    .ControlHeight = false})
        .With<InputFieldDebugElement>().Children({
            ElementLabel(110),
            TextBox("Field", "", Body(), FIELD_COLOR, Color::White).Size(WIDTH - 150, 34)
                .Into(&InputFieldDebugElement::InputField),
        });
    // clang-format on
}

// The section's Content is the section node itself, so the header and the elements added later are
// siblings in one column. Clear has to tell them apart for that reason.
Ui::Node Section() {
    // clang-format off
    return Node("Section").Width(WIDTH - 24).Column({.Spacing = 6, .Alignment = Align::TopLeft, .ControlWidth = false})
        .FitHeight().With<DebugPanelSection>().Into(&DebugPanelSection::Content).Children({
            PlainText("Header", "", {.FontSize = 13, .Weight = FontWeight::Bold, .Alignment = Align::Left},
                      Colors::Yellow400).Size(WIDTH - 24, 24).Into(&DebugPanelElement::Label),
        });
    // clang-format on
}

// The page component sits on the scroll area and its Content is the node that scrolls. Sections go
// into Content, while switching pages turns the whole scroll area on or off.
Ui::Node View() {
    return ScrollArea("Page", Axis::Vertical,
                      Node("Content")
                          .Column({.Spacing = 12, .Alignment = Align::TopLeft, .ControlWidth = false})
                          .FitHeight()
                          .Into(&ModularDebugView::Content))
        .Set(&ScrollView::Movement, ScrollMovement::Clamped)
        .Stretch()
        .With<ModularDebugView>();
}

/// The number as the value field shows it: the shortest text that reads back as it.
std::string ValueText(float value) { return Numbers::ToString(value); }

} // namespace

Ui::Node ModularDebugPanelPresentation::Template() {
    const auto page = [](std::string name, Types::Icon icon) {
        return RoundButton(std::move(name), icon, Types::ColorStyle::TonalOnDark);
    };
    // clang-format off
    return Node().Screen().Children({
        SafeArea().Children({
            Card("Panel", PANEL_COLOR, BorderRadius::Md).Size(WIDTH, ByDevice(330, 440)).At(Align::TopRight, {-8, -8}).Children({
                Node("Header").Dock(Align::Top, 52, {6, 6, 6, 0}).Children({
                    page("Previous", Types::Icon::ChevronArrowLeft).At(Align::Left).Into(&Self::_previousButton),
                    PlainText("Title", "", {.FontSize = 16, .Weight = FontWeight::Bold, .Alignment = Align::Center},
                              Color::White).Stretch({52, 100, 0, 0}).Into(&Self::_title),
                    page("Next", Types::Icon::ChevronArrowRight).At(Align::Right, {-48, 0}).Into(&Self::_nextButton),
                    page("Close", Types::Icon::Close).At(Align::Right).Into(&Self::_closeButton),
                }),
                Node("Views").Stretch({12, 12, 58, 12}).Clip().Into(&Self::_content),
            }),
        }),
    })
    .Set(&Self::_debugViewPrefab, View().ToTemplate())
    .Set(&Self::_sectionPrefab, Section().ToTemplate())
    .Set(&Self::_buttonElementPrefab, ButtonElement().ToTemplate())
    .Set(&Self::_textElementPrefab, TextElement().ToTemplate())
    .Set(&Self::_toggleElementPrefab, ToggleElement().ToTemplate())
    .Set(&Self::_valueWidgetElementPrefab, ValueWidget().ToTemplate())
    .Set(&Self::_inputFieldElementPrefab, InputElement().ToTemplate());
    // clang-format on
}

// An element without a Label but with a configurable button shows the label text on the button.
// The click handler is added to those already there, so a second Setup on the same element would
// make one press run both.
void DebugPanelElement::Setup(const CreateDebugPanelElementOptions& options) {
    if (Label) Label->SetText(options.Label);
    // The cast gives null for an element without a button, which then skips this step.
    if (auto* configurable = dynamic_cast<ConfigurableButton*>(Button.Get()); configurable && !Label)
        configurable->SetText(options.Label);
    // With no Id and the label "Reset", the element is found under "Reset".
    Id = options.Id.empty() ? options.Label : options.Id;
    if (Button) {
        // The handler keeps its own copy of the callback, because the options may be gone by the
        // time of a click. An empty callback makes the click do nothing.
        Button->OnClick += [onClick = options.OnClick] {
            if (onClick) onClick();
        };
    }
}

// The header is a child of Content like the elements, so it is recognised by its transform and
// spared.
void DebugPanelSection::Clear() {
    for (Transform* child : Content->Children())
        if (child != Label->GetTransform()) child->GetSceneObject()->Destroy();
}

void ToggleDebugElement::OnCreate() {
    Toggle->OnValueChanged += Bind(this, [this](bool on) { OnValueChanged(on); });
}

void InputFieldDebugElement::OnCreate() {
    InputField->OnValueChanged += Bind(this, [this](const std::string& text) { OnValueChanged(text); });
}

// Buttons and typing share one path: a step writes the field's text, the field's change event runs
// OnTextChanged, and that alone raises OnValueChanged. Reporting from Step as well would tell the
// owner twice.
void ValueWidgetElement::OnCreate() {
    IncreaseButton->OnClick += Bind(this, [this] { Step(_increment); });
    DecreaseButton->OnClick += Bind(this, [this] { Step(-_increment); });
    ValueInputField->OnValueChanged += Bind(this, &ValueWidgetElement::OnTextChanged);
}

void ValueWidgetElement::SetValueBounds(float min, float max, float increment) {
    _maxValue = max;
    _increment = increment;
    // std::clamp needs a lower bound that is not above the upper one. With min 5 and max 0 the
    // upper bound becomes 5, so the value is 5 instead of the call being undefined.
    _value = std::clamp(_value, min, std::max(min, max));
    _minValue = min;
}

void ValueWidgetElement::Step(float by) {
    // With bounds 0 to 10, a value of 9.5 and a step of 1, the sum 10.5 is cut to 10.
    _value = std::clamp(_value + by, _minValue, std::max(_minValue, _maxValue));
    // The field's change handler reports the new value.
    ValueInputField->SetText(ValueText(_value));
}

void ValueWidgetElement::OnTextChanged(const std::string& text) {
    // Text that is no number raises no event and leaves the value alone; the write at the end then
    // puts the last good value back into the field. With bounds 0 to 100, a typed 250 is reported
    // and shown as 100.
    if (const std::optional<float> typed = Numbers::TryParse<float>(text)) {
        _value = std::clamp(*typed, _minValue, std::max(_minValue, _maxValue));
        OnValueChanged(_value);
    }
    // Written back without a change event, so that this handler never runs inside itself.
    ValueInputField->SetTextWithoutNotify(ValueText(_value));
}

// Categories belong to their page, so the same name on two pages gives two sections.
DebugPanelSection& ModularDebugView::SectionFor(const std::string& category, const ObjectTemplate& sectionTemplate) {
    // An entry whose handle has become empty counts as not found, and the assignment below
    // replaces it with the new section.
    if (const auto found = _categories.find(category); found != _categories.end() && found->second)
        return *found->second;
    auto* section = sectionTemplate.Instantiate(Content.Get())->GetComponent<DebugPanelSection>();
    section->SetHeader(category);
    _categories[category] = section;
    return *section;
}

void ModularDebugPanelPresentation::OnCreate() {
    _nextButton->OnClick += Bind(this, &Self::NextView);
    _previousButton->OnClick += Bind(this, &Self::PreviousView);
    // The close button may be absent, unlike the two paging buttons, which are used without a
    // test.
    if (_closeButton) _closeButton->OnClick += Bind(this, [this] { HideImmediate(); });
}

void ModularDebugPanelPresentation::OnUpdate() {
    Presentation::OnUpdate();
    // The key-down test holds for the frame of the press, so holding the keys does not make the
    // panel flicker. Hiding disables the canvas and not this object, so the same shortcut also
    // brings the panel back.
    if (Input::GetKey(KeyCode::LeftShift) && Input::GetKeyDown(KeyCode::L)) SetShown(!IsShowing());
}

// The canvas is looked up on first use and kept, so showing or asking does not depend on OnCreate
// having run. The field is mutable because IsShowing is const.
Canvas& ModularDebugPanelPresentation::PanelCanvas() const {
    if (!_canvasRef) _canvasRef = RequireComponent<Canvas>();
    return *_canvasRef;
}

void ModularDebugPanelPresentation::SetShown(bool shown) { PanelCanvas().SetEnabled(shown); }

bool ModularDebugPanelPresentation::IsShowing() const { return PanelCanvas().Enabled(); }

// There is no animation, so onComplete runs before this returns; Hide does the same.
void ModularDebugPanelPresentation::Show(Action<> onComplete) {
    SetShown(true);
    onComplete();
}

void ModularDebugPanelPresentation::Hide(Action<> onComplete) {
    SetShown(false);
    onComplete();
}

// Pages keep the order in which they were added. _currentViewIndex counts in this list and not in
// _views: with A, B and C where B is switched off, index 1 means C.
std::vector<ModularDebugView*> ModularDebugPanelPresentation::EnabledViews() const {
    std::vector<ModularDebugView*> enabled;
    for (const Handle<ModularDebugView>& view : _views)
        if (view && !view->ForceDisabled) enabled.push_back(view.Get());
    return enabled;
}

// The index must lie within the list of enabled pages; the callers see to that with a remainder or
// by passing 0.
void ModularDebugPanelPresentation::SelectView(int index) {
    const std::vector<ModularDebugView*> enabled = EnabledViews();
    // Every page goes off first, including those switched off, so at most one is left showing.
    // With no enabled page the panel stays blank and keeps its old title and index.
    for (const Handle<ModularDebugView>& view : _views) view->GetSceneObject()->SetActive(false);
    if (enabled.empty()) return;
    _currentViewIndex = index;
    enabled[index]->GetSceneObject()->SetActive(true);
    _title->SetText(enabled[index]->ViewType);
}

void ModularDebugPanelPresentation::NextView() {
    const int count = static_cast<int>(EnabledViews().size());
    // Wraps at the end: with three pages and index 2, (2 + 1) % 3 selects 0. The test for zero
    // pages also keeps the remainder from dividing by zero.
    if (count > 0) SelectView((_currentViewIndex + 1) % count);
}

void ModularDebugPanelPresentation::PreviousView() {
    const int count = static_cast<int>(EnabledViews().size());
    if (count == 0) return;
    const int previous = _currentViewIndex - 1;
    // The step below 0 needs its own case, because -1 % 3 is -1 in C++. With three pages, going
    // back from index 0 selects 2.
    SelectView(previous < 0 ? count - 1 : previous % count);
}

// Pages are matched by exact name, and one that is switched off is found too, so elements can be
// added to it while it is hidden.
ModularDebugView& ModularDebugPanelPresentation::ViewFor(const std::string& viewName) {
    for (const Handle<ModularDebugView>& view : _views)
        if (view->ViewType == viewName) return *view;
    auto* view = _debugViewPrefab.Instantiate(_content.Get())->GetComponent<ModularDebugView>();
    view->ViewType = viewName;
    _views.emplace_back(view);
    // The first page stays active, which agrees with the starting index 0, and gives the title.
    // Later ones start inactive, or they would be drawn over the current page.
    if (_views.size() == 1)
        _title->SetText(viewName);
    else
        view->GetSceneObject()->SetActive(false);
    return *view;
}

// The new element hangs under the panel at first and moves to its section in AddElement. The
// template must carry a TElement, since the result is dereferenced without a test.
template <class TElement>
TElement& ModularDebugPanelPresentation::Instantiate(const ObjectTemplate& elementTemplate) {
    return *elementTemplate.Instantiate(GetTransform())->GetComponent<TElement>();
}

// The other Add methods end up here, and it also takes an element that the caller made. Page and
// section come into being on first mention. Ids are not checked for duplicates.
void ModularDebugPanelPresentation::AddElement(const std::string& viewName, const std::string& categoryName,
                                               DebugPanelElement& element,
                                               const CreateDebugPanelElementOptions& options) {
    DebugPanelSection& section = ViewFor(viewName).SectionFor(categoryName, _sectionPrefab);
    element.GetTransform()->SetParent(section.Content.Get(), false);
    element.Setup(options);
    _elements.emplace_back(&element);
}

DebugPanelElement& ModularDebugPanelPresentation::AddElement(const std::string& viewName,
                                                             const std::string& categoryName,
                                                             DebugPanelElementType type,
                                                             const CreateDebugPanelElementOptions& options) {
    // Whatever is neither Button nor Toggle becomes a text line. A toggle or text has no Button
    // set, so Setup connects no OnClick for it, and defaultValue is applied in AddToggle and not
    // here.
    const ObjectTemplate& elementTemplate = type == DebugPanelElementType::Button   ? _buttonElementPrefab
                                            : type == DebugPanelElementType::Toggle ? _toggleElementPrefab
                                                                                    : _textElementPrefab;
    auto& element = Instantiate<DebugPanelElement>(elementTemplate);
    AddElement(viewName, categoryName, element, options);
    return element;
}

DebugPanelElement& ModularDebugPanelPresentation::AddButton(const std::string& viewName,
                                                            const std::string& categoryName,
                                                            CreateDebugPanelElementOptions options, Action<> onClick) {
    // Must be stored before AddElement, because Setup copies the callback out of the options at
    // that moment.
    options.OnClick = std::move(onClick);
    auto& element = Instantiate<DebugPanelElement>(_buttonElementPrefab);
    AddElement(viewName, categoryName, element, options);
    return element;
}

DebugPanelElement& ModularDebugPanelPresentation::AddText(const std::string& viewName, const std::string& categoryName,
                                                          const CreateDebugPanelElementOptions& options) {
    auto& element = Instantiate<DebugPanelElement>(_textElementPrefab);
    AddElement(viewName, categoryName, element, options);
    return element;
}

ToggleDebugElement& ModularDebugPanelPresentation::AddToggle(const std::string& viewName,
                                                             const std::string& categoryName,
                                                             const CreateDebugPanelElementOptions& options,
                                                             Action<bool> onValueChanged) {
    auto& element = Instantiate<ToggleDebugElement>(_toggleElementPrefab);
    AddElement(viewName, categoryName, element, options);
    // The starting state is set silently and before the owner subscribes, so the callback hears of
    // later changes and not of the default.
    element.Toggle->SetIsOnWithoutNotify(options.defaultValue);
    element.OnValueChanged += onValueChanged;
    return element;
}

// A bounded number goes through AddValueWidget instead.
void ModularDebugPanelPresentation::AddSlider(const std::string&, const std::string&,
                                              const CreateDebugPanelValueElementOptions&, Action<float>) {
    throw NotSupportedException("The modular debug panel has no sliders.");
}

// The owner receives the text as typed; unlike the value widget, nothing here parses it or writes
// it back.
InputFieldDebugElement& ModularDebugPanelPresentation::AddInputField(const std::string& viewName,
                                                                     const std::string& categoryName,
                                                                     const CreateDebugPanelElementOptions& options,
                                                                     Action<const std::string&> onValueChanged) {
    auto& element = Instantiate<InputFieldDebugElement>(_inputFieldElementPrefab);
    AddElement(viewName, categoryName, element, options);
    element.OnValueChanged += onValueChanged;
    return element;
}

ValueWidgetElement& ModularDebugPanelPresentation::AddValueWidget(const std::string& viewName,
                                                                  const std::string& categoryName,
                                                                  const CreateDebugPanelValueElementOptions& options,
                                                                  Action<float> onValueChanged) {
    auto& element = Instantiate<ValueWidgetElement>(_valueWidgetElementPrefab);
    AddElement(viewName, categoryName, element, options);
    element.OnValueChanged += onValueChanged;
    // Setting the bounds may move the value but raises no event, so the callback added just before
    // is not called by it.
    element.SetValueBounds(options.MinValue, options.MaxValue, options.Increment);
    return element;
}

void ModularDebugPanelPresentation::SetViewVisibility(const std::string& viewName, bool enable) {
    for (const Handle<ModularDebugView>& view : _views)
        if (view->ViewType == viewName) view->ForceDisabled = !enable;
    // Switching a page on or off shifts the positions in the enabled list, so the old index could
    // mean another page or none. Starting again at 0 avoids that; it happens even when no page has
    // the given name.
    SelectView(0);
}

DebugPanelElement* ModularDebugPanelPresentation::GetElementById(const std::string& id) const {
    // Searched in the order of adding, which decides between equal ids. Entries whose handle is
    // empty are passed over.
    for (const Handle<DebugPanelElement>& element : _elements)
        if (element && element->Id == id) return element.Get();
    return nullptr;
}

// Moves the panel's own rectangle by the distance of this one event, so the steps of a drag add up
// to its whole path.
void ModularDebugPanelPresentation::OnDrag(PointerEventData& eventData) {
    if (DisableDrag) return;
    auto* rect = GetRectTransform();
    rect->SetAnchoredPosition(rect->AnchoredPosition() + eventData.Delta);
}

} // namespace QudaPlatform
