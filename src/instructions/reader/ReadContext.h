#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "instructions/reader/Features.h"
#include "instructions/reader/GenericParser.h"
#include "instructions/reader/LoadMap.h"

namespace Tavo::MekLib::Internal::Loader {

/// What the section readers share during one read; it hides how the file's version writes ids and references.
/// Copies are cheap and refer to the same read.
struct ReadContext {
    ZemoraVersion Version;
    Arena& Objects;
    LoadMap& Loaded;
    /// Completes objects whose references may point forward in the file.
    std::vector<std::function<void()>>& PostLoadActions;
    /// The copies of the instruction being read, which take precedence over the document's objects.
    std::shared_ptr<BrickMap> BiBrickMap{};

    bool Has(ZemoraVersion feature) const { return Version >= feature; }

    /// The key that the element defines.
    Key ReadOwnKey(XmlElement element) const;
    /// The key that an attribute refers to.
    Key ReadKey(XmlElement element, std::string_view name) const;
    /// The same from the attribute's text.
    Key ReadKey(const std::optional<std::string_view>& text) const;
    /// The name of the attribute by which an element defines its key.
    std::string_view OwnKeyName() const;

    Brick* DereferenceBrick(Key key) const;
    /// `DereferenceBrick` for each key, with their look-ups overlapping.
    void DereferenceBricks(std::span<const Key> keys, std::span<Brick*> bricks) const;
    Part* DereferencePart(Key key) const;
    Bone* DereferenceBone(Key key) const;

    // These lists skip the references that name nothing.

    /// From the "Brick" children, in every version.
    std::vector<Brick*> ReadBrickRefs(XmlElement element) const;
    /// From the "Brick" children, or from "brickRefs" in the versions that number their bricks.
    std::vector<Brick*> ReadBrickList(XmlElement element) const;
    std::vector<Part*> ReadPartRefs(XmlElement element) const;

    /// Only the oldest files have the revision in an attribute of its own; an empty name means that there is none.
    Identifier ReadIdentifier(XmlElement element, std::string_view idName, std::string_view revisionName) const;
    std::optional<Identifier> ReadOptionalIdentifier(XmlElement element, std::string_view idName,
                                                     std::string_view revisionName) const;
    /// The same from the attributes' texts.
    Identifier ReadIdentifier(const std::optional<std::string_view>& id,
                              const std::optional<std::string_view>& revision) const;
};

std::vector<Meta> ReadMetas(XmlElement element);
std::vector<Behavior> ReadBehaviors(XmlElement element);

} // namespace Tavo::MekLib::Internal::Loader
