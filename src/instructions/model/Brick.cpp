/*
 * Keeps a part's bones by shape and copies bricks, parts and bones into an arena. Lookups go
 * through `Find` and inserts through `Add`, with `Shape` naming the current entry. Cloning runs
 * down from brick to part to bone, and each level sets the parent of the copies it asked for.
 */
#include "instructions/model/Brick.h"

#include <algorithm>

#include "engine/core/Exception.h"

namespace Tavo::MekLib {

std::string_view ToString(SurfaceDescription::Shader shader) {
    // The value serves as an index, so the described names must stand in the order of the
    // enumerators.
    return Engine::EnumTableOf<SurfaceDescription::Shader>().Entries.at(static_cast<std::size_t>(shader)).Name;
}

Bone* Bone::Clone(Arena& arena) const {
    Bone* copy = arena.New<Bone>(*this);
    copy->Parent = nullptr;
    return copy;
}

Part::ShapeBones* Part::Find(const Identifier& shape) {
    if (_firstShape && _firstShape->first == shape) return &*_firstShape;
    const auto found = std::ranges::find(_otherShapes, shape, &ShapeBones::first);
    return found == _otherShapes.end() ? nullptr : &*found;
}

const StickerDescription& Part::Sticker() const {
    static const StickerDescription NO_STICKER;
    return _sticker.Description ? *_sticker.Description : NO_STICKER;
}

void Part::SetSticker(StickerDescription sticker) {
    if (_sticker.Description)
        *_sticker.Description = std::move(sticker);
    else
        _sticker.Description = std::make_unique<StickerDescription>(std::move(sticker));
}

const Part::ShapeBones* Part::Find(const Identifier& shape) const { return const_cast<Part*>(this)->Find(shape); }

Part::ShapeBones& Part::Add(const Identifier& shape, List<Bone*> bones) {
    // Does not look for duplicates; callers run `Find` first.
    if (!_firstShape) return _firstShape.emplace(shape, std::move(bones));
    return _otherShapes.emplace_back(shape, std::move(bones));
}

const List<Bone*>& Part::Bones() const {
    static const List<Bone*> NO_BONES;
    const ShapeBones* found = Find(Shape());
    return found ? found->second : NO_BONES;
}

List<Bone*>& Part::GetShapeSpecificBones(const Identifier& shape) {
    if (ShapeBones* found = Find(shape)) return found->second;
    return Add(shape, {}).second;
}

void Part::AddVariantBones(const Identifier& shape, List<Bone*> bones) {
    if (Find(shape)) throw Engine::ArgumentException("The part already has bones for " + shape.ToString());
    Add(shape, bones);
}

void Part::ReplaceBones(List<Bone*> newBones, const Identifier& variantId) {
    // The old entry must go before `Variant` changes, because `Shape` depends on it. With design
    // 10 and variant 20, entry 10 is removed, then `Shape` becomes 20. The variant may be the
    // current shape, but not another one that already has bones.
    if (_firstShape && _firstShape->first == Shape()) _firstShape.reset();
    _otherShapes.remove_if([this](const ShapeBones& entry) { return entry.first == Shape(); });
    Variant = variantId;
    AddVariantBones(variantId, newBones);
}

Part* Part::Clone(Arena& arena) const {
    Part* copy = arena.New<Part>(*this);
    copy->Parent = nullptr;
    // The member-wise copy still refers to the original's bones. Emptying both stores makes
    // `copy->Bones()` register a fresh list for the clones.
    copy->_firstShape.reset();
    copy->_otherShapes.clear();
    copy->Surfaces = arena.CopyList(Surfaces);
    List<Bone*>& bones = copy->Bones();
    for (const Bone* bone : Bones()) bones.Add(arena, bone->Clone(arena))->Parent = copy;
    return copy;
}

Brick* Brick::Clone(Arena& arena) {
    // Bricks cannot be copied as a whole, so a new member has to be carried over here by hand.
    Brick* copy = arena.New<Brick>();
    copy->Behaviors = Behaviors;
    copy->PersistentId = PersistentId;
    copy->Design = Design;
    copy->DecorationBrief = DecorationBrief;
    copy->ItemNos = ItemNos;
    copy->Parts = arena.NewList<Part*>(Parts.size());
    for (const Part* part : Parts) copy->Parts.Add(arena, part->Clone(arena))->Parent = copy;
    // Points to the direct source: a clone of a clone refers to the first clone.
    copy->OriginalBrick = this;
    return copy;
}

} // namespace Tavo::MekLib
