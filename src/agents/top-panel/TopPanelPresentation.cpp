/*
 * Builds the panel's two corner groups, fills them with buttons and toggles, and slides them off
 * sideways to hide. Elements made here are recorded in one list, which lookup, theming and
 * clearing walk; lent elements are only parented into a group and never enter it. Clicks do not
 * run the caller's action directly but raise an event with action and id, for the control to
 * handle. Showing and hiding share one sequence held by the animator, and its position also
 * decides whether the back key is heard.
 */
#include "agents/top-panel/TopPanelPresentation.h"

#include "agents/top-panel/TopPanelToggleButton.h"
#include "content/quality/QualityManager.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/widgets/Selectable.h"
#include "framework/agents/ShowHideAnimator.h"
#include "rendering/tools/ButtonMeshEffect.h"
#include "ui-kit/Kit.h"
#include "ui-kit/button/Click.h"

namespace QudaPlatform {
namespace {

const Ui::ViewTemplate<TopPanelPresentation> TEMPLATE{"Presentations/TopPanel"};
const Ui::ViewTemplate<TopPanelPresentation> NATURAL_SCALE_TEMPLATE{"Presentations/NaturalScale/TopPanel"};

Ui::Node Group(std::string name, Align corner) {
    return Ui::Node(std::move(name)).At(corner).Row({.Spacing = 12, .Alignment = corner}).Fit();
}

void ApplyTheme(const SceneObject& element, FranchiseData* franchiseData) {
    if (auto* effect = element.GetComponentInChildren<ButtonMeshEffect>(true)) effect->SetFranchiseData(franchiseData);
}

} // namespace

// The closing step builds the hide sequence with no extra margins. It has to come after the groups
// exist, as the tweens target them.
Ui::Node TopPanelPresentation::Template() {
    using Self = TopPanelPresentation;
    return Ui::Node()
        .Screen()
        .With<ShowHideAnimator>()
        .Children({Kit::SafeArea().Children({
            Group("LeftGroup", Align::TopLeft).Into(&Self::_leftGroup),
            Group("RightGroup", Align::TopRight).Into(&Self::_rightGroup),
        })})
        .Finally([](SceneObject& root) { root.RequireComponent<Self>()->SetAnimationMargins(0, 0); });
}

SceneObject* TopPanelPresentation::Setup(const TopPanelElementData& data, const ObjectTemplate& prefab) {
    SceneObject* element = prefab.Instantiate(GroupFor(data.AlignLeft));
    // The id becomes the object's name, which is what GetButton compares.
    element->Name = data.Id;
    if (!data.SortLast) element->GetTransform()->SetAsFirstSibling();
    ApplyTheme(*element, data.Customization);
    if (auto* button = element->GetComponent<ConfigurableButton>())
        button->SetText(data.Text);
    else if (auto* label = element->GetComponentInChildren<Text>(true))
        label->SetText(data.Text);
    element->SetActive(data.Visible);
    // With several back elements, the one set up last gets the key.
    if (data.IsBack) _back = element;
    return _buttonsAndToggles.emplace_back(element);
}

// Captures action and id by value, because the description they come from may be gone by the time
// of the click.
Action<> TopPanelPresentation::ClickOf(const Action<>& onClick, const std::string& id) {
    return Bind(this, [this, onClick, id] { ButtonClickedEvent(onClick, id); });
}

void TopPanelPresentation::SetupButton(const TopPanelButtonData& data, const ObjectTemplate& prefab) {
    const SceneObject* element = Setup(data, prefab);
    // A MorvikButton takes precedence; without one the template must have a plain Button.
    auto* designed = element->GetComponent<MorvikButton>();
    (designed ? designed->OnClick : element->RequireComponent<Button>()->OnClick) += ClickOf(data.OnClick, data.Id);
}

void TopPanelPresentation::OnLateUpdate() {
    if (_isBackKeyHeld) return;
    // Not while a popup or a screen above covers it, nor while the panel is on its way out or gone: its groups then
    // stand beside the screen, where a touch meets nothing and the user sees no back button. On its way in it hears.
    if (const ShowHideAnimator* animator = GetShowHideAnimator()) {
        const Sequence& slide = animator->HideSequence;
        // Position 0 means fully shown. At 0.4 the key is ignored while the panel slides out, but
        // heard while the sequence runs backwards to bring it in; at 1, hidden and at rest, it is
        // ignored.
        if (slide.Position() > 0 && !(slide.IsPlaying() && slide.IsBackwards())) return;
    }
    ClickOnBackKey(_back.Get());
}

void TopPanelPresentation::SetupToggle(const TopPanelToggleData& data, const ObjectTemplate& prefab) {
    auto* toggle = Setup(data, prefab)->RequireComponent<TopPanelToggleButton>();
    toggle->OnToggle += Bind(this, [this, data](bool isOn) { ToggleClickedEvent(data.OnToggle, isOn, data.Id); });
    toggle->SetState(data.IsOn, false);
}

// Does not go through the shared Setup, so Visible, SortLast, Text and Customization have no
// effect here; AlignLeft, Id and IsBack do.
void TopPanelPresentation::SetupConfigurableButton(const TopPanelConfigurableButtonData& data) {
    SceneObject* element = ConfigurableButton::GenerateButton(data.Options, data.Id, GroupFor(data.AlignLeft),
                                                              ClickOf(data.OnClick, data.Id));
    if (data.IsBack) _back = element;
    _buttonsAndToggles.emplace_back(element);
}

void TopPanelPresentation::ClearButtonsAndToggles() {
    // The member list is emptied before the loop starts, so code that runs while an element is
    // being switched off already finds no buttons. Entries whose object is gone are skipped.
    for (SceneObject* element : std::exchange(_buttonsAndToggles, {})) {
        if (!element) continue;
        element->SetActive(false);
        element->Destroy();
    }
}

SceneObject* TopPanelPresentation::GetButton(const std::string& buttonId) const {
    // If ids repeat, the element added first wins.
    for (SceneObject* element : _buttonsAndToggles)
        if (element && element->Name == buttonId) return element;
    return nullptr;
}

// Replaces the theme each element got from its own Customization. It reaches only those present
// now: elements added later bring their own, and lent ones are left out.
void TopPanelPresentation::SetCustomization(FranchiseData* franchiseData) {
    for (const SceneObject* element : _buttonsAndToggles)
        if (element) ApplyTheme(*element, franchiseData);
}

void TopPanelPresentation::AddElement(ITopPanelElement& element, const TopPanelElementOptions& options) {
    RectTransform* group = GroupFor(options.AlignLeft);
    RectTransform& rect = Require(element.GetRectTransform());
    rect.SetParent(group, options.WorldPositionStays);
    // The element is already a child at this point and counts itself. Joining three others makes
    // ChildCount() 4, so ChildIndex 0 gives 3, the far right, and 1 gives 2. With InsertFromLeft
    // the index is used as it stands.
    rect.SetSiblingIndex(options.InsertFromLeft ? options.ChildIndex : group->ChildCount() - 1 - options.ChildIndex);
}

void TopPanelPresentation::RemoveElement(ITopPanelElement& element) {
    RectTransform* rect = element.GetRectTransform();
    // Detaches only from this panel's groups; an element that has since been given another parent
    // stays there.
    if (rect && (rect->Parent() == _leftGroup || rect->Parent() == _rightGroup)) rect->SetParent(nullptr);
}

void TopPanelPresentation::SetAnimationMargins(float leftMargin, float rightMargin) {
    auto* animator = RequireComponent<ShowHideAnimator>();
    // Has to be read before ShowImmediate changes it; the last line uses it to put a hidden panel
    // back into hiding, now with the new margins.
    const bool wasHidden = animator->IsHidden();
    // The new tweens start from wherever the groups stand.
    ShowImmediate();
    animator->HideSequence.Kill();

    // The groups travel half the base width plus their margin. With a width of 1920 and margins of
    // 40 and 0, the left group goes to -1000 and the right one to 960.
    const float halfScreen = QualityManager::GetBaseScreenSize().x * 0.5f;
    // Auto-kill is off because the same sequence is needed again to bring the panel back and for
    // later hides. It starts paused, or building it would already slide the panel away.
    animator->HideSequence =
        Sequence::Create(this)
            .Join(Tweens::AnchoredPositionX(_leftGroup, -halfScreen - leftMargin, 1).SetEase(Ease::InOutQuad))
            .Join(Tweens::AnchoredPositionX(_rightGroup, halfScreen + rightMargin, 1).SetEase(Ease::InOutQuad))
            .OnUpdate(Bind(this, [this] { TriggerHighRefreshRate(HighRefreshRateType::TwoDimensional); }))
            .SetAutoKill(false)
            .Pause();
    if (wasHidden) HideImmediate();
}

void TopPanelPresentation::Show(Action<> onComplete) { GetShowHideAnimator()->AnimateShow(std::move(onComplete)); }
void TopPanelPresentation::Hide(Action<> onComplete) { GetShowHideAnimator()->AnimateHide(std::move(onComplete)); }
// The immediate variants use the same animator with a 0 and an empty callback, so the sequence
// position that the back key check reads stays in step with them.
void TopPanelPresentation::ShowImmediate() { GetShowHideAnimator()->AnimateShow({}, 0); }
void TopPanelPresentation::HideImmediate() { GetShowHideAnimator()->AnimateHide({}, 0); }

} // namespace QudaPlatform
