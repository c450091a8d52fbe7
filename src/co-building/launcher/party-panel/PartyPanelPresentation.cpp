/*
 * Shows the builders of a session as a row of avatar bubbles in front of an add button.
 * _builderViews pairs each listed builder with a bubble, and lookups go by BuilderIndex, the seat.
 * An animated change moves a bubble's layout width and scale together, so the neighbours slide
 * along. A removed builder leaves the list at once, while the bubble stays in the container until
 * it has shrunk; OnDisable cuts that short.
 */
#include "co-building/launcher/party-panel/PartyPanelPresentation.h"

#include <algorithm>

#include "co-building/avatars/AvatarBubblePresentation.h"
#include "co-building/themes/AvatarDataManager.h"
#include "co-building/vocabulary/TermsCollection.h"
#include "engine/core/Limits.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/widgets/Widgets.h"
#include "services/localization/LocalizationService.h"
#include "ui-kit/display/DisplayUtility.h"

namespace QudaPlatform::CoBuilding {
namespace {

const Ui::ViewTemplate<PartyPanelPresentation> TEMPLATE{"Presentations/CoBuilding/PartyPanel"};

float BubbleSize() { return DisplayUtility::IsTablet() ? 72 : 56; }

/// Between the bubbles and before the add button. The own bubble's label reaches out to the right of its place: with
/// a gap of 8 it covered the next builder's avatar on a tablet, whose bubbles fill their places, and the edge of the
/// add button on a phone while the builder was alone.
float BubbleSpacing() { return DisplayUtility::IsTablet() ? 36 : 14; }

AvatarBubbleSize BubbleSizeClass() {
    return DisplayUtility::IsTablet() ? AvatarBubbleSize::large : AvatarBubbleSize::medium;
}

} // namespace

Ui::Node PartyPanelPresentation::Template() {
    using namespace Kit;
    using Self = PartyPanelPresentation;
    // The BubbleWidth node takes no room in the row. It only carries the preferred width that
    // AddBuilder reads as the target for a growing bubble.
    return Node()
        .Row({.Spacing = BubbleSpacing(), .ControlHeight = false})
        .Fit()
        .Children({
            Node("Container").Row({.Spacing = BubbleSpacing(), .ControlHeight = false}).Fit().Into(&Self::_container),
            RoundButton("AddToParty", Types::Icon::AddBuilder, Types::ColorStyle::Secondary, Types::Size::Medium)
                .Into(&Self::_addToPartyButton),
            Node("BubbleWidth")
                .Size(0)
                .IgnoreLayout()
                .With([](LayoutElement& element) { element.SetPreferredWidth(BubbleSize()); })
                .Into(&Self::_layoutElement),
        });
}

// Nothing is animated here, so onComplete runs before the call returns; Hide does the same.
void PartyPanelPresentation::Show(Action<> onComplete) {
    ShowImmediate();
    if (onComplete) onComplete();
}

void PartyPanelPresentation::Hide(Action<> onComplete) {
    HideImmediate();
    if (onComplete) onComplete();
}

void PartyPanelPresentation::OnEnable() {
    Presentation::OnEnable();
    // Paired with the Clear in OnDisable: without it, each time the panel is enabled again would
    // add another handler, and one press would be reported several times.
    if (_addToPartyButton) _addToPartyButton->OnClick += Bind(this, [this] { OnAddToPartyButtonClicked(); });
}

// The animations stop where they are. A bubble that was shrinking away goes now: nothing would remove it later.
void PartyPanelPresentation::OnDisable() {
    for (const Sequence& animation : animations) animation.Kill();
    animations.clear();
    for (const Handle<AvatarBubblePresentation>& bubble : std::exchange(_leaving, {}))
        if (bubble) bubble->GetSceneObject()->Destroy();
    if (_addToPartyButton) _addToPartyButton->OnClick.Clear();
    Presentation::OnDisable();
}

// Matches the seat, not the person, so a different builder with the same index is found too. The
// pointer goes into _builderViews and holds only until an entry is added or erased.
PartyPanelPresentation::Entry* PartyPanelPresentation::Find(const Builder& builder) {
    const auto found = std::find_if(_builderViews.begin(), _builderViews.end(), [&](const Entry& entry) {
        return entry.first->BuilderIndex == builder.BuilderIndex;
    });
    return found == _builderViews.end() ? nullptr : &*found;
}

// Adds a bubble unless the builder is already listed, the seat belongs to the device's own
// builder, or the list is full. With instant the bubble appears at full size, otherwise it grows
// from nothing.
void PartyPanelPresentation::AddBuilder(const std::shared_ptr<Builder>& builder, bool isPlayer, bool instant) {
    if (!builder) return;
    for (const Entry& entry : _builderViews)
        if (entry.first->IsSameBuilder(builder.get())) return;
    // A seat shows the builder who came to it last, but never in place of the device's own builder.
    if (Entry* seat = Find(*builder)) {
        if (seat->second && seat->second->IsPlayer()) return;
        // The old entry leaves the list right away, even though its bubble is still shrinking, so
        // in a full party the newcomer passes the size check below.
        RemoveBuilder(*seat->first);
    }
    // No session that the device takes in has more seats than that: a server that tells of more is not shown.
    if (_builderViews.size() >= Limits::MOST_CO_BUILDING_BUILDERS) return;
    auto* bubble =
        ObjectTemplate::Get(AvatarBubblePresentation::TEMPLATE_PATH).Instantiate<AvatarBubblePresentation>(_container);
    bubble->SetLocalizationService(GetLocalizationService());
    bubble->SetAvatarsData(_avatarsData);
    bubble->SetIsPlayer(isPlayer);
    bubble->SetSize(BubbleSizeClass(), 0, 1);
    bubble->SetMaskEnabled(true);
    bubble->SetAvatarIndex(builder->AvatarIndex, true);
    if (isPlayer) {
        // The own bubble goes to the front even when others were added before it.
        bubble->GetTransform()->SetAsFirstSibling();
        ILocalizationService* localization = GetLocalizationService();
        bubble->ShowNameBubble(true, false,
                               localization ? localization->GetString(TermsCollection::SembraUserIndicator, true)
                                            : std::string(),
                               0, false);
    } else {
        // The new entry is not in the list yet, so with two builders listed the bubble goes to
        // index 2. Bubbles that are still shrinking are children of the container too, but are not
        // counted.
        bubble->GetTransform()->SetSiblingIndex(static_cast<int>(_builderViews.size()));
    }
    bubble->IconClicked += Bind(this, [this](int avatarIndex) { OnAvatarClicked(avatarIndex); });
    _builderViews.emplace_back(builder, bubble);
    bubble->GetSceneObject()->Name = "Builder" + std::to_string(builder->BuilderIndex);
    if (instant) return;
    // Width and scale both start at zero: the width makes room in the row while the scale enlarges
    // the picture. The target width is 72 on a tablet and 56 on a phone.
    auto* element = bubble->GetSceneObject()->GetOrAddComponent<LayoutElement>();
    element->SetPreferredWidth(0);
    bubble->GetTransform()->SetLocalScale(Vector3::Zero);
    const float width = _layoutElement ? _layoutElement->PreferredWidth() : BubbleSize();
    animations.push_back(Sequence::Create(this)
                             .Join(Tweens::PreferredWidth(element, width, _animDuration))
                             .Join(Tweens::Scale(bubble->GetTransform(), 1, _animDuration)));
}

// Takes the builder off the list at once and lets the bubble shrink before it is destroyed. A
// builder who is not listed is ignored.
void PartyPanelPresentation::RemoveBuilder(const Builder& builder) {
    Entry* entry = Find(builder);
    if (!entry) return;
    // The handle is copied before the entry is erased. AddBuilder passes in the builder held by
    // that same entry, which may be its last owner, so the parameter must not be read after the
    // erase.
    const Handle<AvatarBubblePresentation> bubble = entry->second;
    _builderViews.erase(_builderViews.begin() + (entry - _builderViews.data()));
    if (!bubble) return;
    // A bubble without a layout element of its own gets one at the width it has, to shrink from.
    auto* element = bubble->GetSceneObject()->GetComponent<LayoutElement>();
    if (!element) {
        element = bubble->GetSceneObject()->AddComponent<LayoutElement>();
        element->SetPreferredWidth(bubble->GetRectTransform()->Size().x);
    }
    // Once off the list the bubble can be reached only through _leaving, which is how OnDisable
    // finds it if the animation is cut short.
    _leaving.push_back(bubble);
    animations.push_back(Sequence::Create(this)
                             .Join(Tweens::PreferredWidth(element, 0, _animDuration))
                             .Join(Tweens::Scale(bubble->GetTransform(), 0, _animDuration))
                             .OnComplete(Bind(this, [this, bubble] {
                                 std::erase(_leaving, bubble);
                                 if (bubble) bubble->GetSceneObject()->Destroy();
                             })));
}

// Clears the list without animation, so the same builders can be added again directly. Bubbles
// already in _leaving are not touched and finish shrinking on their own.
void PartyPanelPresentation::RemoveAllBuilders() {
    for (const Entry& entry : std::exchange(_builderViews, {}))
        if (entry.second) entry.second->GetSceneObject()->Destroy();
}

void PartyPanelPresentation::BuilderChanged(const Builder& builder, bool instant) {
    // The entry is found by seat, but the avatar comes from the builder passed in, which may be a
    // newer object than the listed one.
    if (Entry* entry = Find(builder); entry && entry->second)
        entry->second->SetAvatarIndex(builder.AvatarIndex, instant);
}

void PartyPanelPresentation::SetShowAddUserButton(bool show) {
    if (_addToPartyButton) _addToPartyButton->GetSceneObject()->SetActive(show);
}

void PartyPanelPresentation::SetUserIdle(const Builder& builder, bool isIdle) {
    if (Entry* entry = Find(builder); entry && entry->second) entry->second->ShowIdle(isIdle);
}

void PartyPanelPresentation::SetAway(const Builder& builder, bool isAway) {
    if (Entry* entry = Find(builder); entry && entry->second) entry->second->ShowDisconnected(isAway);
}

// Brings the row in line with the session, seat by seat. With seats 0, 1 and 2 shown, a session of
// 0 and 3 and seat 2 away, seat 1 is removed, 0 gets its current avatar, 3 is added and 2 stays.
// Removals are animated, while additions and avatar changes are instant.
void PartyPanelPresentation::RefreshBuildersList(const Session& session,
                                                 const std::vector<std::shared_ptr<Builder>>& away) {
    // A copy, because RemoveBuilder erases from _builderViews during the loop. It also keeps the
    // removed builders alive meanwhile and tells the second loop which seats were shown at the
    // start.
    const std::vector<Entry> old = _builderViews;
    const auto among = [](const auto& list, int index, auto indexOf) {
        return std::any_of(list.begin(), list.end(), [&](const auto& item) { return indexOf(item) == index; });
    };
    const auto ofEntry = [](const Entry& entry) { return entry.first->BuilderIndex; };
    const auto ofBuilder = [](const std::shared_ptr<Builder>& builder) { return builder->BuilderIndex; };
    for (const Entry& entry : old)
        if (!among(session.Builders(), entry.first->BuilderIndex, ofBuilder) &&
            !among(away, entry.first->BuilderIndex, ofBuilder))
            RemoveBuilder(*entry.first);
    for (const std::shared_ptr<Builder>& builder : session.Builders()) {
        if (!among(old, builder->BuilderIndex, ofEntry))
            AddBuilder(builder, builder->IsPlayer(session), true);
        else
            BuilderChanged(*builder, true);
    }
}

// Reads the container's children rather than _builderViews, so the result follows the order on
// screen and includes bubbles that are still shrinking away.
std::vector<AvatarBubblePresentation*> PartyPanelPresentation::Bubbles() const {
    std::vector<AvatarBubblePresentation*> bubbles;
    for (Transform* child : _container->GetTransform()->Children())
        if (auto* bubble = child->GetSceneObject()->GetComponent<AvatarBubblePresentation>()) bubbles.push_back(bubble);
    return bubbles;
}

} // namespace QudaPlatform::CoBuilding
