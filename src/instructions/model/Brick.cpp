#include "instructions/model/Brick.h"

#include <algorithm>

#include "engine/core/Exception.h"
#include "instructions/model/Arena.h"

namespace Tavo::MekLib {

std::string_view ToString(SurfaceDescription::Shader shader) {
    return Engine::EnumTableOf<SurfaceDescription::Shader>().Entries.at(static_cast<std::size_t>(shader)).Name;
}

Bone* Bone::Clone(Arena& arena) const {
    Bone* copy = arena.New<Bone>(*this);
    copy->Parent = nullptr;
    return copy;
}

const std::vector<Bone*>& Part::Bones() const {
    static const std::vector<Bone*> NO_BONES;
    const auto found = std::ranges::find(_bonesByShape, Shape(), &ShapeBones::first);
    return found == _bonesByShape.end() ? NO_BONES : found->second;
}

std::vector<Bone*>& Part::GetShapeSpecificBones(const Identifier& shape) {
    const auto found = std::ranges::find(_bonesByShape, shape, &ShapeBones::first);
    if (found != _bonesByShape.end()) return found->second;
    return _bonesByShape.emplace_back(shape, std::vector<Bone*>()).second;
}

void Part::AddVariantBones(const Identifier& shape, std::vector<Bone*> bones) {
    if (std::ranges::find(_bonesByShape, shape, &ShapeBones::first) != _bonesByShape.end())
        throw Engine::ArgumentException("The part already has bones for " + shape.ToString());
    _bonesByShape.emplace_back(shape, std::move(bones));
}

void Part::ReplaceBones(std::vector<Bone*> newBones, const Identifier& variantId) {
    _bonesByShape.remove_if([this](const ShapeBones& entry) { return entry.first == Shape(); });
    Variant = variantId;
    AddVariantBones(variantId, std::move(newBones));
}

Part* Part::Clone(Arena& arena) const {
    Part* copy = arena.New<Part>(*this);
    copy->Parent = nullptr;
    copy->_bonesByShape.clear();
    for (const Bone* bone : Bones()) copy->Bones().emplace_back(bone->Clone(arena))->Parent = copy;
    return copy;
}

Brick* Brick::Clone(Arena& arena) {
    Brick* copy = arena.New<Brick>(Behaviors);
    copy->PersistentId = PersistentId;
    copy->Design = Design;
    copy->DecorationBrief = DecorationBrief;
    copy->ItemNos = ItemNos;
    for (const Part* part : Parts) copy->Parts.emplace_back(part->Clone(arena))->Parent = copy;
    copy->OriginalBrick = this;
    return copy;
}

} // namespace Tavo::MekLib
