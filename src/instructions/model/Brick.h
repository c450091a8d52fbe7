#pragma once

#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Describe.h"
#include "instructions/model/Arena.h"
#include "instructions/model/Behavior.h"
#include "instructions/model/Identifier.h"
#include "instructions/model/Transformation.h"

namespace Tavo::MekLib {

class Brick;
class Part;

/// The colour and finish of one surface of a part.
struct SurfaceDescription {
    enum class Shader {
        ShinyPlastic,
        MattePlastic,
        ShinySteel,
        BrushedSteel,
        MatteSteel,
        Glitter,
        Opalescence,
        InkMetal,
        WarmMetal,
        Rubber,
        Metallic,
    };

    int ColorId = 0;
    Shader ShaderId = Shader::ShinyPlastic;

    bool operator==(const SurfaceDescription&) const = default;
};

DESCRIBE_ENUM(SurfaceDescription::Shader, ShinyPlastic, MattePlastic, ShinySteel, BrushedSteel, MatteSteel, Glitter,
              Opalescence, InkMetal, WarmMetal, Rubber, Metallic)

/// The shader's member name, as brick keys spell it.
std::string_view ToString(SurfaceDescription::Shader shader);

/// An image printed on one surface; `ImageId` is "Name;Revision" or just the name.
struct DecorationDescription {
    std::string ImageId;
    std::string SurfaceName;
    std::string Name;
    std::string Revision;

    bool operator==(const DecorationDescription&) const = default;
};

/// Where a sticker comes from and where it goes.
struct StickerDescription {
    Identifier StickerSheet;
    DecorationDescription Decoration;
    Vector2 Anchor{0, 0};
    Part* PartStuckTo = nullptr;
    /// The instruction whose override placed the sticker.
    OptionalText BuildingInstructionId;
};

/// One posed joint of a part's skeleton; a rigid part has a single one, which places it.
struct Bone {
    Text PersistentId;
    MekLib::Transformation Transformation;
    List<Behavior> Behaviors;
    /// Set in files of version 9 only.
    Part* Parent = nullptr;

    /// A copy without a parent.
    Bone* Clone(Arena& arena) const;
};

/// One moulded piece (or sticker) of a brick, with a skeleton for each shape that it can take.
class Part {
public:
    enum class Type { Rigid, Flex, Sticker };

    Brick* Parent = nullptr;
    Text PersistentId;
    Type PartType = Type::Rigid;
    List<SurfaceDescription> Surfaces;
    /// Empty for a sticker, whose decoration is in `Sticker`.
    std::vector<DecorationDescription> Decorations;
    List<Behavior> Behaviors;
    std::optional<Identifier> Variant;
    Identifier Design;

    const Identifier& Shape() const { return Variant ? *Variant : Design; }

    /// All empty but for a sticker part.
    const StickerDescription& Sticker() const;
    void SetSticker(StickerDescription sticker);

    /// The bones of the current shape.
    List<Bone*>& Bones() { return GetShapeSpecificBones(Shape()); }
    const List<Bone*>& Bones() const;

    /// Registers an empty list for a shape that has none yet.
    List<Bone*>& GetShapeSpecificBones(const Identifier& shape);
    /// Throws an `ArgumentException` when the shape already has a list.
    void AddVariantBones(const Identifier& shape, List<Bone*> bones);
    /// Forgets the bones of the current shape and switches to the variant.
    void ReplaceBones(List<Bone*> newBones, const Identifier& variantId);

    /// A copy without a parent, which knows the bones of the current shape only.
    Part* Clone(Arena& arena) const;

private:
    using ShapeBones = std::pair<Identifier, List<Bone*>>;

    ShapeBones* Find(const Identifier& shape);
    const ShapeBones* Find(const Identifier& shape) const;
    ShapeBones& Add(const Identifier& shape, List<Bone*> bones);

    /// Holds a sticker's description apart, and gives a copy of the part a copy of it.
    class StickerBox {
    public:
        StickerBox() = default;
        StickerBox(const StickerBox& other) { *this = other; }
        StickerBox& operator=(const StickerBox& other) {
            Description = other.Description ? std::make_unique<StickerDescription>(*other.Description) : nullptr;
            return *this;
        }

        std::unique_ptr<StickerDescription> Description;
    };

    // Nearly every part has one shape, which is held in place, so that reading a part allocates no entry; the others
    // are in a list, because callers hold references to the entries.
    std::optional<ShapeBones> _firstShape;
    std::list<ShapeBones> _otherShapes;
    // Few parts are stickers, and a description takes more room than the rest of a part.
    StickerBox _sticker;
};

DESCRIBE_ENUM(Part::Type, Rigid, Flex, Sticker)

/// One physical element of the product, as the instructions place it.
class Brick {
public:
    Brick() = default;
    Brick(const Brick&) = delete;
    Brick& operator=(const Brick&) = delete;

    Identifier Design;
    Identifier DecorationBrief;
    /// Absent for a brick that the file knows by number only.
    std::optional<Text> PersistentId;
    OptionalText ItemNos;
    List<Part*> Parts;
    /// A copy shares this list with its original.
    List<Behavior> Behaviors;
    /// On a copy: the brick that it was made from.
    Brick* OriginalBrick = nullptr;

    Brick* Clone(Arena& arena);
};

} // namespace Tavo::MekLib
