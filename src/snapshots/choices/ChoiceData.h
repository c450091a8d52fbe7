#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Collections.h"
#include "engine/core/Handle.h"
#include "timeline-data/ModelTypes.h"
#include "timeline-data/side-data/EnrichmentDataModel.h"

namespace Engine {
class Texture2D;
}

namespace Tavo::MekLib {
struct ChoiceNode;
}

namespace QudaPlatform {

class BuildingInstructionInfo;

/// For each option, what makes its picture: none is made before it is shown.
using ChoiceImageSets = OrderedMap<std::string, std::function<Ref<Texture2D>()>>;

/// The pictures of one choice between paths.
class IChoiceData {
public:
    virtual ~IChoiceData() = default;
    virtual Ref<Texture2D> GetBackgroundTexture() const = 0;
    virtual ChoiceImageSets GetChoiceImageSets() const = 0;
};

/// Authored pictures from the disk cache. One that is not there gives the shared error texture: never destroy that.
class EnrichmentChoiceData final : public virtual IChoiceData {
public:
    explicit EnrichmentChoiceData(std::optional<QudaPlatform::StoryChoices> storyChoices)
        : StoryChoices(std::move(storyChoices)) {}

    std::optional<QudaPlatform::StoryChoices> StoryChoices;

    Ref<Texture2D> GetBackgroundTexture() const override;
    /// Throws an `ArgumentException` when two options have one identifier.
    ChoiceImageSets GetChoiceImageSets() const override;
};

/// Pictures that are rendered from the branches' own instructions, anew on every call. It has no background.
class FallbackChoiceData final : public virtual IChoiceData {
public:
    /// Throws an `InvalidOperationException` when a branch has nothing to show among `infos`.
    static std::shared_ptr<FallbackChoiceData> Create(const MekLib::ChoiceNode& choiceNode,
                                                      const std::vector<Ref<BuildingInstructionInfo>>& infos);
    /// The finished branch, at half the screen's size.
    static Ref<Texture2D> GetFallbackTexture(const BuildingInstructionInfo& info);

    Ref<Texture2D> GetBackgroundTexture() const override { return nullptr; }
    ChoiceImageSets GetChoiceImageSets() const override { return _imageSets; }

private:
    ChoiceImageSets _imageSets;
};

} // namespace QudaPlatform
