/*
 * Shows a story item's headline and up to four buttons that open popups. Show sorts the
 * augmentations by type and stores one configuration per enabled button; a click looks up its
 * configuration, loads the picture and opens the popup. At most one picture is held at a time: it
 * is unloaded before another popup opens, and also on closing, hiding and disposal.
 */
#include "agents/augmentations/AugmentationsPresentation.h"

#include "content/assets/TextureAsset.h"
#include "directing/contracts/IAugmentationsControl.h"
#include "framework/agents/AgentFactory.h"
#include "timeline-data/side-data/StoryItemAugmentationData.h"

namespace QudaPlatform {
namespace {

struct ButtonAugmentationConfiguration {
    std::string PopupHeadline;
    std::string PopupImageUrl;
    std::string LegalSubtitle;
};

// A missing text becomes an empty one, so the view does not have to deal with absent values.
std::string TextOf(const std::optional<EnrichmentText>& text) { return text ? text->Text : ""; }

/// Turns a story item's augmentations into a headline and buttons, and loads the picture of the open popup.
class AugmentationsControl final : public Control<AugmentationsPresentation>, public virtual IAugmentationsControl {
public:
    using Control::Control;

    void Show(const std::vector<std::shared_ptr<StoryItemAugmentationData>>& augmentations) override {
        // Holds for an empty list as well as for one with nothing but null entries; in both cases
        // the view is left as it is.
        if (std::ranges::all_of(augmentations, std::logical_not{})) return;
        SetAugmentations(augmentations);
        Presentation->ShowImmediate();
    }

    void Hide() override {
        UnloadPicture();
        Presentation->HideImmediate();
    }

private:
    void Construct() override {
        Control::Construct();
        // The view starts hidden, before any click can reach the handlers.
        Hide();
        Presentation->AugmentationButtonClicked += Bind(this, &AugmentationsControl::ShowPopup);
        Presentation->ClosePopupButtonClicked += Bind(this, &AugmentationsControl::ClosePopup);
    }

    void OnDispose() override { UnloadPicture(); }

    /// A later one of a kind replaces an earlier one.
    void SetAugmentations(const std::vector<std::shared_ptr<StoryItemAugmentationData>>& augmentations) {
        // Without this reset an item that has no popup would keep the configurations of the item
        // before it.
        _buttonsConfigurations = {};
        for (const auto& augmentation : augmentations) {
            // A cast of a null pointer gives null, so empty entries among the augmentations fall
            // through both tests.
            if (const auto* headline = dynamic_cast<StoryItemAugmentationHeadline*>(augmentation.get()))
                Apply(*headline);
            if (const auto* popup = dynamic_cast<StoryItemAugmentationPopup*>(augmentation.get())) Apply(*popup);
        }
    }

    void Apply(const StoryItemAugmentationHeadline& headline) {
        Presentation->SetHeadlineAugmentation({TextOf(headline.Text), TextOf(headline.Subtitle)});
        Presentation->ShowHeadlineAugmentation();
    }

    void Apply(const StoryItemAugmentationPopup& popup) {
        // The order has to match the values of InspirationalButtonType, because ShowPopup uses the
        // type as an index into the configurations built from this list.
        const std::array buttons{popup.BrickSeperatorButton, popup.LeftTriggerButton, popup.CenterTriggerButton,
                                 popup.RightTriggerButton};
        PopupAugmentationConfiguration enabled{};
        // Cleared again for each popup, so a later one replaces an earlier one whole instead of
        // filling its gaps.
        _buttonsConfigurations = {};
        for (size_t index = 0; index < buttons.size(); ++index) {
            const std::optional<StoryItemPopupButton>& button = buttons[index];
            // A button counts if it is present and not empty. If just the first and third do, the
            // view gets true, false, true, false, and the other two slots stay without a
            // configuration.
            enabled[index] = button && !button->IsEmpty();
            if (!enabled[index]) continue;
            const auto& image = button->BackgroundImageReference;
            // A button without an image keeps an empty URL, which ShowPopup takes to mean that
            // there is nothing to load. The legal subtitle belongs to the popup and is repeated
            // for each button.
            _buttonsConfigurations[index] = {TextOf(button->Headline), image ? image->Url : "",
                                             TextOf(popup.LegalSubtitle)};
        }
        Presentation->SetPopupAugmentation(enabled);
        Presentation->ShowPopupAugmentation();
    }

    void ShowPopup(InspirationalButtonType buttonType) {
        const auto& configuration = _buttonsConfigurations[static_cast<int>(buttonType)];
        // A button that was not enabled has no configuration, so its click leaves the current
        // popup and picture alone.
        if (!configuration) return;
        // Comes before the URL check, so a popup without a picture does not show the one from the
        // popup before it.
        UnloadPicture();
        if (!configuration->PopupImageUrl.empty()) {
            _popupTexture = Make<TextureAsset>(AssetArgs{.FullUrl = configuration->PopupImageUrl});
            _popupTexture->LoadTextureFromCache(true);
        }
        Presentation->ShowPopup(configuration->PopupHeadline, _popupTexture ? _popupTexture->Texture.Get() : nullptr,
                                configuration->LegalSubtitle);
    }

    void ClosePopup() {
        UnloadPicture();
        Presentation->HidePopup();
    }

    void UnloadPicture() {
        // The exchange clears the member first, so repeated calls, such as closing and then
        // hiding, unload a picture once.
        if (const auto asset = std::exchange(_popupTexture, nullptr)) asset->UnloadResources();
    }

    /// By `InspirationalButtonType`.
    std::array<std::optional<ButtonAugmentationConfiguration>, 4> _buttonsConfigurations;
    // Null while no popup picture is held.
    Ref<TextureAsset> _popupTexture;
};

const AgentKind<IAugmentationsControl> KIND([](AgentFactory& factory, auto& request) {
    auto* view = factory.View<AugmentationsPresentation>(request);
    return Make<AugmentationsControl>(view, Make<Abstraction>(), request.Parent);
});

} // namespace
} // namespace QudaPlatform
