#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Collections.h"
#include "instructions/model/Brick.h"

namespace Tavo::MekLib {

struct Explode;

/// A guide arrow of an explosion, attached to a bone.
struct Arrow {
    enum class TipStyle { Flat, Pointed };

    /// One end of the arrow.
    struct Point {
        Position3D Tangent;
        float Offset = 0;
        TipStyle Tip = TipStyle::Flat;
    };

    /// A colour and a style, each of which may be left to the enclosing step or sub-build.
    struct VisualDesign {
        std::optional<int> ColorId;
        std::optional<int> Style;

        /// Fills the absent values only.
        void ApplyDefaults(const VisualDesign& defaults);
        std::string ToString() const;
        bool operator==(const VisualDesign&) const = default;
    };

    MekLib::Bone* Bone = nullptr;
    Position3D Position;
    Point Head;
    Point Tail;
    VisualDesign LocalDesign;

    int ColorId() const { return LocalDesign.ColorId.value_or(1); }
    int Style() const { return LocalDesign.Style.value_or(1); }
};

/// The poses that a flexible part's bones take while it is exploded.
struct SkeletalDeformation {
    MekLib::Part* Part = nullptr;
    Engine::OrderedMap<Bone*, Transformation> DeformedBones;
};

using IPartDeformation = SkeletalDeformation;

/// One part that an explosion moves.
struct ExplodedPart {
    Explode* Parent = nullptr;
    MekLib::Part* Part = nullptr;
    std::optional<IPartDeformation> PartDeformation{};
    std::vector<Arrow> Arrows{};
    /// The shape shown while exploded.
    std::optional<Identifier> Variant{};

    const Identifier& Shape() const { return Variant ? *Variant : Part->Shape(); }
};

/// A group of parts pulled away from the model; its poses are relative to the enclosing explosion.
struct Explode {
    std::string PersistentId;
    OptionalText Name;
    Explode* Parent = nullptr;
    std::vector<Explode*> Explosions;
    Transformation RigTransformation;
    Transformation ExplodedTransformation;
    std::vector<ExplodedPart> ExplodedParts;
};

} // namespace Tavo::MekLib
