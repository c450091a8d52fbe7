#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Describe.h"

namespace QudaPlatform {

namespace StoryItemAugmentationType {
inline constexpr std::string_view Headline = "Headline";
inline constexpr std::string_view NavigationButtons = "NavigationButtons";
inline constexpr std::string_view Popups = "Popups";
} // namespace StoryItemAugmentationType

enum class StoryItemAugmentationPosition { Top = 0, Bottom = 1, Left = 2, Right = 3, Center = 3, Middle = 1 };

/// A text of the story, already in the builder's language.
struct EnrichmentText {
    std::string Text;
    DESCRIBE(EnrichmentText, Text)

    bool IsEmpty() const { return Text.empty(); }
};

/// Texts or buttons that are shown with a story item.
struct StoryItemAugmentationData {
    virtual ~StoryItemAugmentationData() = default;

    std::string Type;
    std::string Name;
    DESCRIBE(StoryItemAugmentationData, Type, Name)

    /// Whether all its members are absent; an empty text counts as present.
    virtual bool IsEmpty() const = 0;
};

/// A title over a story item.
struct StoryItemAugmentationHeadline final : StoryItemAugmentationData {
    std::optional<EnrichmentText> Text;
    std::optional<EnrichmentText> Subtitle;
    DESCRIBE_DERIVED(StoryItemAugmentationHeadline, StoryItemAugmentationData, Text, Subtitle)

    bool IsEmpty() const override { return !Text && !Subtitle; }
};

/// The labels of the buttons that lead back and on from a story item.
struct StoryItemAugmentationNavigationButtons final : StoryItemAugmentationData {
    std::optional<EnrichmentText> BackButtonText;
    std::optional<EnrichmentText> ContinueButtonText;
    DESCRIBE_DERIVED(StoryItemAugmentationNavigationButtons, StoryItemAugmentationData, BackButtonText,
                     ContinueButtonText)

    bool IsEmpty() const override { return !BackButtonText && !ContinueButtonText; }
};

/// A reference to an image on the content service.
struct StoryItemAugmentationTitle {
    std::string Uid;
    std::string Title;
    std::string Url;
    DESCRIBE(StoryItemAugmentationTitle, Uid, Title, Url)
};

/// A button, and the image of the popup that it opens.
struct StoryItemPopupButton {
    std::optional<EnrichmentText> Headline;
    std::optional<StoryItemAugmentationTitle> BackgroundImageReference;
    DESCRIBE(StoryItemPopupButton, Headline, BackgroundImageReference)

    bool IsEmpty() const { return !Headline && !BackgroundImageReference; }
};

/// The popups that can be opened from a story item.
struct StoryItemAugmentationPopup final : StoryItemAugmentationData {
    std::optional<StoryItemPopupButton> LeftTriggerButton;
    std::optional<StoryItemPopupButton> CenterTriggerButton;
    std::optional<StoryItemPopupButton> RightTriggerButton;
    std::optional<StoryItemPopupButton> BrickSeperatorButton;
    std::optional<EnrichmentText> LegalSubtitle;
    DESCRIBE_DERIVED(StoryItemAugmentationPopup, StoryItemAugmentationData, LeftTriggerButton, CenterTriggerButton,
                     RightTriggerButton, BrickSeperatorButton, LegalSubtitle)

    bool IsEmpty() const override {
        return !LeftTriggerButton && !CenterTriggerButton && !RightTriggerButton && !BrickSeperatorButton &&
               !LegalSubtitle;
    }
};

} // namespace QudaPlatform
