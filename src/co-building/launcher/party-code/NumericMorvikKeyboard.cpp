/*
 * Builds a numeric keypad from ui-kit buttons and fits it to the room it has. The template
 * collects the keys, rows, delete button and blank cell in members, which the later steps work
 * through. A key turns its button's click into its digit, and the keyboard listens to the keys
 * from its creation on. Sizing comes last in creation and writes tablet or phone measures into the
 * layout elements the template attached; a tablet short of height gets the phone ones.
 */
#include "co-building/launcher/party-code/NumericMorvikKeyboard.h"

#include <string>

#include "ui-kit/Kit.h"
#include "ui-kit/display/DisplayUtility.h"
#include "ui-kit/resources/MorvikResources.h"

namespace QudaPlatform::CoBuilding {
namespace {

constexpr auto KEY_SOUND = "vn_standard_button";
constexpr auto DELETE_SOUND = "vn_back_button";
constexpr float TABLET_SPACING = 12;
// Also the gap between the keys of a row, on tablets too: RefreshLayout changes the column's
// spacing and leaves the rows' as built.
constexpr float PHONE_SPACING = 8;

/// Rows give their keys a width and leave them the height of their size, centred.
const LinearLayout ROW{.Spacing = PHONE_SPACING, .ControlHeight = false};

// Null or a transform without a rectangle counts as 0 and so adds nothing to a sum of heights.
float HeightOf(Transform* transform) {
    auto* rect = dynamic_cast<RectTransform*>(transform);
    return rect ? rect->Size().y : 0;
}

} // namespace

// The digit travels with the key as its value, so a press needs no lookup by position.
// RefreshLayout later sets the key's width on the LayoutElement added here.
Ui::Node NumericMorvikKeyboard::Key(int value) {
    const std::string digit = std::to_string(value);
    return Ui::Node("Key" + digit)
        .With([digit](ConfigurableButton& button) {
            button.SetOptions({.appearance = Types::Appearance::Elevated,
                               .style = Types::ColorStyle::Secondary,
                               .text = digit,
                               .fitMinWidth = false});
        })
        .With([value](NumericMorvikKey& key) { key.SetValue(value); })
        .With<LayoutElement>()
        .Into(&NumericMorvikKeyboard::_keys);
}

Ui::Node NumericMorvikKeyboard::Row(int index, std::vector<Ui::Node> keys) {
    return Ui::Node("Row" + std::to_string(index))
        .Row(ROW)
        .With<LayoutElement>()
        .Into(&NumericMorvikKeyboard::_horizontalLayoutGroups)
        .Children(std::move(keys));
}

// Until OnCreate has filled the field, the button is looked up on the key's own object, so
// RefreshLayout does not depend on the key having been created first.
ConfigurableButton* NumericMorvikKey::Button() const {
    return _button ? _button.Get() : GetSceneObject()->GetComponent<ConfigurableButton>();
}

void NumericMorvikKey::OnCreate() {
    _button = GetSceneObject()->GetComponent<ConfigurableButton>();
    if (!_button) return;
    _button->OnClick += Bind(this, [this] {
        if (OnClicked.HasSubscribers()) OnClicked(_value);
    });
    _button->SetAudioId(KEY_SOUND);
}

Ui::Node NumericMorvikKeyboard::Template(std::string name) {
    using Self = NumericMorvikKeyboard;
    // The blank cell gets the same width as the keys, which keeps 0 in the middle column under 8
    // and delete under 9.
    return Ui::Node(std::move(name))
        .With<Self>()
        .Column({.Spacing = PHONE_SPACING})
        .Fit()
        .Into(&Self::_verticalLayoutGroup)
        .Children({
            Row(1, {Key(1), Key(2), Key(3)}),
            Row(2, {Key(4), Key(5), Key(6)}),
            Row(3, {Key(7), Key(8), Key(9)}),
            Row(4,
                {
                    Ui::Node("EmptySpace").With<LayoutElement>().Into(&Self::_emptySpaceElement),
                    Key(0),
                    Ui::Node("Delete")
                        .With([](ConfigurableButton& button) {
                            button.SetOptions({.appearance = Types::Appearance::Filled,
                                               .style = Types::ColorStyle::TransparentOnDark,
                                               .icon = Types::Icon::DeleteLeft,
                                               .fitMinWidth = false});
                        })
                        .With<LayoutElement>()
                        .Into(&Self::_deleteButton),
                }),
        });
}

void NumericMorvikKeyboard::OnCreate() {
    for (const Handle<NumericMorvikKey>& key : _keys)
        key->OnClicked += Bind(this, [this](int value) { OnKeyPressed(value); });
    if (_deleteButton) {
        _deleteButton->OnClick += Bind(this, [this] { OnDeletePressed(); });
        _deleteButton->SetAudioId(DELETE_SOUND);
    }
    // The ancestors are laid out before RefreshLayout, which may read their heights to choose its
    // measures.
    if (Transform* parent = GetTransform()->Parent())
        if (auto* grandParent = dynamic_cast<RectTransform*>(parent->Parent())) Layout::RebuildImmediate(grandParent);
    RefreshLayout();
}

void NumericMorvikKeyboard::RefreshLayout() {
    const bool tablet = ShouldUseTabletLayout();
    const float keyWidth = tablet ? TabletKeyWidth : PhoneKeyWidth;
    const float rowHeight = tablet ? TabletRowHeight : PhoneRowHeight;
    if (_verticalLayoutGroup) _verticalLayoutGroup->SetSpacing(tablet ? TABLET_SPACING : PHONE_SPACING);
    for (const Handle<HorizontalLayoutGroup>& row : _horizontalLayoutGroups) {
        auto* element = row->GetSceneObject()->GetComponent<LayoutElement>();
        if (!element) continue;
        element->SetMinHeight(rowHeight);
        element->SetPreferredHeight(rowHeight);
    }
    for (const Handle<NumericMorvikKey>& key : _keys) {
        if (auto* element = key->GetSceneObject()->GetComponent<LayoutElement>()) element->SetPreferredWidth(keyWidth);
        if (ConfigurableButton* button = key->Button()) {
            // The button's shared options are altered in place, so its text and style survive the
            // change of size; SetOptions then applies them again.
            const std::shared_ptr<ButtonOptions>& options = button->GetOptions();
            options->size = tablet ? Types::Size::Large : Types::Size::Medium;
            button->SetOptions(options);
        }
    }
    if (_deleteButton)
        if (auto* element = _deleteButton->GetSceneObject()->GetComponent<LayoutElement>())
            element->SetPreferredWidth(keyWidth);
    if (_emptySpaceElement) _emptySpaceElement->SetPreferredWidth(keyWidth);
    if (RectTransform* parent = GetRectTransform()->ParentRect()) Layout::RebuildImmediate(parent);
}

// A height of 0, as when the keyboard has no parent to measure, counts as room enough, so a tablet
// keeps its larger keys.
bool NumericMorvikKeyboard::ShouldUseTabletLayout() const {
    if (!DisplayUtility::IsTablet()) return false;
    const float available = CalculateAvailableHeight();
    return available <= 0 || available >= TabletHeight;
}

// A container, if set, gives its height directly. Otherwise the great-grandparent's height is
// taken, less what stands beside the keyboard's parent and the outer column's spacing and padding.
// Without a great-grandparent the parent's own height has to do.
float NumericMorvikKeyboard::CalculateAvailableHeight() const {
    if (_containerRectTransform) return _containerRectTransform->Size().y;
    Transform* parent = GetTransform()->Parent();
    if (!parent) return 0;
    Transform* grandParent = parent->Parent();
    Transform* greatGrandParent = grandParent ? grandParent->Parent() : nullptr;
    if (!greatGrandParent) return HeightOf(parent);
    auto* outer = dynamic_cast<RectTransform*>(greatGrandParent);
    if (!outer) return 0;
    // Brings the sizes read below up to date first.
    Layout::RebuildImmediate(outer);
    float taken = 0;
    for (Transform* sibling : grandParent->Children()) {
        if (sibling == parent) continue;
        const auto* element = sibling->GetSceneObject()->GetComponent<LayoutElement>();
        // A preferred height of 0 with a minimum of 80 counts as 80, even if the rectangle is 120
        // high; the rectangle decides when neither is positive.
        if (element && element->PreferredHeight() > 0)
            taken += element->PreferredHeight();
        else if (element && element->MinHeight() > 0)
            taken += element->MinHeight();
        else
            taken += HeightOf(sibling);
    }
    if (const auto* column = greatGrandParent->GetSceneObject()->GetComponent<VerticalLayoutGroup>()) {
        const int children = greatGrandParent->ChildCount();
        if (children > 1) taken += column->Spacing() * static_cast<float>(children - 1);
        taken += column->Padding().Top + column->Padding().Bottom;
    }
    return outer->Size().y - taken;
}

// Affects the delete icon alone: true gives off-white, false black. The colour goes into the
// options as well as onto the icon, so that applying the options again keeps it.
void NumericMorvikKeyboard::SetColorUseDefaultColors(bool useDefault) {
    if (!_deleteButton) return;
    const Color color = useDefault ? Colors::OffWhite : Colors::Black;
    const std::shared_ptr<ButtonOptions>& options = _deleteButton->GetOptions();
    options->useOverwriteIconColor = true;
    options->overwriteIconColor = color;
    _deleteButton->SetOptions(options);
    if (const auto icon = options->GetIcon(MorvikResources::Instance())) _deleteButton->SetIcon(icon->Sprite, color);
}

} // namespace QudaPlatform::CoBuilding
