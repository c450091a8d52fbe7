/*
 * Makes engine objects out of a decoded bundle, at the first request for each. `FromDownload` and
 * `FromCache` decode on a worker and build the `Bundle` once that is done; the load methods for
 * objects and textures then find an entry by name and keep what they made of it in a slot at the
 * same index, so that later requests get the same object. `Unload` drops entries and slots
 * together, after which names are no longer found.
 */
#include "engine/bundles/Bundle.h"

#include "engine/async/Workers.h"
#include "engine/core/Collections.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/renderers/Renderer.h"
#include "engine/scene/SceneObject.h"

namespace Engine {
namespace {

/// A node of a tree and the object that was made for it.
using PreOrder = std::vector<std::pair<BundleNode*, SceneObject*>>;

void BuildTree(BundleNode& node, SceneObject& object, PreOrder& built) {
    object.GetTransform()->SetLocalPositionAndRotation(node.Position, node.Rotation);
    // Recorded before the children, so that the place in `built` is the pre-order number by which
    // bones are named: a root with children A and C, where A has the child B, gives root 0, A 1, B
    // 2, C 3.
    built.emplace_back(&node, &object);
    for (BundleNode& child : node.Children)
        BuildTree(child, *SceneObject::Create(child.Name, object.GetTransform()), built);
}

/// Moves the lists out of the node.
Ref<Mesh> TakeMesh(BundleNode& node) {
    // Leaves `Bones` in place, which `MakePrototype` reads afterwards. The moved lists are spent,
    // so a second mesh cannot be made from the node; `LoadOnce` keeps the result instead.
    BundleMesh& source = *node.Mesh;
    MeshData data{.Vertices = std::move(source.Vertices),
                  .Normals = std::move(source.Normals),
                  .Indices = std::move(source.Indices),
                  .BindPoses = std::move(source.BindPoses)};
    data.SetUvs(0, source.Uvs);
    for (const auto& [bones, weights] : source.SkinWeights) {
        data.BoneWeights.push_back(
            {{bones[0], bones[1], bones[2], bones[3]}, {weights.x, weights.y, weights.z, weights.w}});
    }
    Ref<Mesh> mesh = Make<Mesh>(std::move(data));
    mesh->Name = node.Name;
    return mesh;
}

Ref<SceneObject> MakePrototype(BundleNode& tree) {
    Ref<SceneObject> root = SceneObject::CreatePrototype(tree.Name);
    PreOrder built;
    BuildTree(tree, *root, built);
    // A second pass, because a bone may come later in the tree than the mesh that it moves.
    for (const auto& [node, object] : built) {
        if (!node->Mesh) continue;
        if (node->Mesh->Bones.empty()) {
            MeshRenderer::AddTo(*object, TakeMesh(*node), nullptr);
            continue;
        }
        auto* renderer = object->AddComponent<SkinnedMeshRenderer>();
        renderer->SharedMesh = TakeMesh(*node);
        for (const int bone : node->Mesh->Bones) renderer->Bones.emplace_back(built.at(bone).second->GetTransform());
    }
    return root;
}

Ref<Texture2D> MakeTexture(const BundleTexture& source) {
    Ref<Texture2D> texture = Make<Texture2D>(source.Picture, true, source.IsNormalMap);
    texture->Name = source.Name;
    return texture;
}

template <class Entry, class T, class Maker>
Ref<T> LoadOnce(std::vector<Entry>& entries, std::vector<std::optional<Ref<T>>>& made, std::string_view name,
                Maker make) {
    // The first of several entries with one name is taken, also when `LoadAllObjects` asks for
    // them one by one.
    const auto index = std::size_t(std::ranges::find(entries, name, &Entry::Name) - entries.begin());
    if (index == entries.size()) return nullptr;
    if (!made[index]) made[index] = make(entries[index]);
    return *made[index];
}

} // namespace

// The slots are counted from the member, as the parameter has been moved from by then.
Bundle::Bundle(BundleContents contents)
    : _contents(std::move(contents)), _objects(_contents.Objects.size()), _textures(_contents.Textures.size()) {}

Ref<Bundle> Bundle::FromBytes(ByteView file) { return Make<Bundle>(BundleContents::Decode(file)); }

Task<Ref<Bundle>> Bundle::FromDownload(Bytes file, std::optional<CachedBundle> entry) {
    auto unpack = [file = std::move(file), entry, cache = entry ? BundleCache::CurrentForWriting() : nullptr] {
        BundleContents contents = BundleContents::Decode(file);
        // Comes after the decoding, which throws for a damaged file, so that no such file enters
        // the cache.
        if (cache) cache->Write(*entry, file);
        return contents;
    };
    co_return Make<Bundle>(co_await RunOnWorker(std::move(unpack)));
}

Task<Ref<Bundle>> Bundle::FromCache(CachedBundle entry) {
    auto unpack = [entry, cache = BundleCache::CurrentForWriting()]() -> std::optional<BundleContents> {
        const std::optional<Bytes> file = cache ? cache->Read(entry) : std::nullopt;
        try {
            if (file) return BundleContents::Decode(*file);
        } catch (const BundleException&) {
            // The cache is not null here, as the file came from it. With the damaged entry
            // removed, the caller gets null as for a missing one.
            cache->Remove(entry);
        }
        return std::nullopt;
    };
    std::optional<BundleContents> contents = co_await RunOnWorker(std::move(unpack));
    if (!contents) co_return nullptr;
    co_return Make<Bundle>(std::move(*contents));
}

Ref<SceneObject> Bundle::LoadObject(std::string_view name) {
    return LoadOnce(_contents.Objects, _objects, name, MakePrototype);
}

Ref<Texture2D> Bundle::LoadTexture(std::string_view name) {
    return LoadOnce(_contents.Textures, _textures, name, MakeTexture);
}

std::optional<std::string> Bundle::LoadText(std::string_view name) const {
    const auto text = std::ranges::find(_contents.Texts, name, &BundleText::Name);
    return text == _contents.Texts.end() ? std::nullopt : std::optional(text->Text);
}

std::vector<Ref<SceneObject>> Bundle::LoadAllObjects() {
    return Map(_contents.Objects, [this](const BundleNode& object) { return LoadObject(object.Name); });
}

std::vector<Ref<Texture2D>> Bundle::LoadAllTextures() {
    return Map(_contents.Textures, [this](const BundleTexture& texture) { return LoadTexture(texture.Name); });
}

void Bundle::Unload() {
    _contents = {};
    _objects.clear();
    _textures.clear();
}

} // namespace Engine
