/*
 * Builds scene bricks from model entries written by hand, without product files. Descriptions go
 * into one arena, and designs and pictures into the shop's assets; a draft joins the two, and the
 * brick factory makes the scene brick from it. A design added after a draft was made is missing
 * from that draft.
 */
#include "support/scene/BrickShop.h"

#include "content/providers/AssetProvider.h"
#include "engine/graphics/Primitives.h"
#include "engine/text/Strings.h"

namespace Testing {

using namespace QudaPlatform;

BrickShop::BrickShop() : _pictures(Make<CompoundDecorationAsset>(AssetArgs{.ID = std::to_string(PRINT_BRIEF)})) {
    AddNode(AddDesign(BLOCK), "Knobs/Knob_0", {0, 0.5f, 0});
}

BrickGeometryAsset* BrickShop::AddDesign(int id) {
    const auto design = Make<BrickGeometryAsset>(SceneObject::CreatePrototype(std::to_string(id)).Get());
    MeshRenderer::AddTo(*AddNode(design, "Shell"), Make<Mesh>(Primitives::Build(PrimitiveType::Cube)), nullptr);
    // The shop's list keeps the design alive; callers get a pointer that owns nothing.
    _assets.emplace_back(design);
    return design;
}

// Walks down from the geometry's root, reuses objects that exist and places only the last:
// "Knobs/Knob_0" may make two objects but moves Knob_0 alone. An object that already exists is
// moved too, to its parent's origin if no position is given.
SceneObject* BrickShop::AddNode(BrickGeometryAsset* design, std::string_view path, Vector3 position) {
    Transform* node = design->FbxGeometry->GetTransform();
    for (const std::string& name : Strings::Split(path, '/'))
        node = node->Find(name) ? node->Find(name) : SceneObject::Create(name, node)->GetTransform();
    node->SetLocalPosition(position);
    return node->GetSceneObject();
}

void BrickShop::AddSurface(BrickGeometryAsset* design, std::string_view path, Vector3 position) {
    MeshRenderer::AddTo(*AddNode(design, path, position), Make<Mesh>(Primitives::Build(PrimitiveType::Quad)), nullptr);
}

void BrickShop::AddPicture(const std::string& name, Color color) {
    _pictures->Decorations.push_back(Make<Texture2D>(Bitmap{1, 1, {Color32(color)}}));
    _pictures->Decorations.back()->Name = name;
}

// Bricks and parts draw on one counter, so the first brick is "brick1" and its part "part2".
MekLib::Brick* BrickShop::Describe(int color, Vector3 position, int design) {
    auto* brick = _model->New<MekLib::Brick>();
    brick->Design.Id = design;
    brick->PersistentId = _model->NewText("brick" + std::to_string(++_lastId));
    AddPart(brick, color, position, design);
    return brick;
}

MekLib::Part* BrickShop::AddPart(MekLib::Brick* brick, int color, Vector3 position, int design) {
    auto* part = brick->Parts.Add(*_model, _model->New<MekLib::Part>());
    part->Parent = brick;
    part->PersistentId = _model->NewText("part" + std::to_string(++_lastId));
    part->Design.Id = design;
    part->Surfaces = _model->NewList<MekLib::SurfaceDescription>({{color}});
    AddBone(part, position);
    return part;
}

// The model's x runs opposite to the scene's, so scene x 2 is stored as -2. Each call adds one
// more bone to the part.
void BrickShop::AddBone(MekLib::Part* part, Vector3 position) {
    auto* bone = part->Bones().Add(*_model, _model->New<MekLib::Bone>());
    bone->Transformation = {position.WithX(-position.x), Quaternion::Identity};
}

Ref<BrickDraft> BrickShop::DraftOf(MekLib::Brick* brick) const {
    // A copy, so that the pictures don't pile up in the shop's own list with every draft.
    EntityList assets = _assets;
    assets.emplace_back(_pictures);
    return Make<BrickDraft>(nullptr, brick, _model, assets);
}

SceneBrick* BrickShop::Build(MekLib::Brick* brick) const {
    return SceneBrickFactory::CreateBrick(DraftOf(brick), brick, nullptr, "Brick");
}

} // namespace Testing
