/*
 * Keeps recipes for object trees in a registry by path and turns them into live objects. A
 * RegisteredTemplate enters itself when constructed and leaves when destroyed, so a lookup sees
 * what is registered at that moment. Both Instantiate overloads go through BuildInstance, which
 * has SceneObject::Build run the recipe on an inactive root and wake the tree afterwards.
 */
#include "engine/scene/ObjectTemplate.h"

#include <map>

namespace Engine {
namespace {

/// Of several templates with one path, the latest counts.
std::map<std::string, std::vector<const ObjectTemplate*>, std::less<>>& Registry() {
    // A local static is ready for templates at file scope in other files, whatever the order of
    // their initialization.
    static std::map<std::string, std::vector<const ObjectTemplate*>, std::less<>> registry;
    return registry;
}

SceneObject* BuildInstance(const ObjectTemplate& source, Transform* parent, const ObjectTemplate::Builder& build) {
    if (!source) throw ArgumentException("The template to instantiate is empty.");
    return SceneObject::Build(source.Name() + "(Clone)", parent, build);
}

} // namespace

ObjectTemplate::ObjectTemplate(std::string path, Builder build, std::optional<Type> rootType)
    : _path(std::move(path)), _build(std::move(build)), _rootType(rootType) {}

const ObjectTemplate* ObjectTemplate::Find(std::string_view path) {
    const auto found = Registry().find(path);
    // A listed path has at least one template, since the destructor removes a list that runs
    // empty.
    return found == Registry().end() ? nullptr : found->second.back();
}

const ObjectTemplate& ObjectTemplate::Get(std::string_view path) {
    const ObjectTemplate* found = Find(path);
    if (!found) throw KeyNotFoundException("There is no template at '" + std::string(path) + "'.");
    return *found;
}

std::vector<const ObjectTemplate*> ObjectTemplate::InFolder(std::string_view folder, bool includeSubFolders) {
    // The added slash keeps "UI" from matching "UIOld/Bar". An empty folder gives an empty prefix,
    // which every path starts with.
    const std::string prefix = std::string(folder) + (folder.empty() || folder.ends_with('/') ? "" : "/");
    std::vector<const ObjectTemplate*> direct;
    std::vector<const ObjectTemplate*> deeper;
    for (const auto& [path, templates] : Registry()) {
        if (!path.starts_with(prefix)) continue;
        (path.find('/', prefix.size()) == std::string::npos ? direct : deeper).push_back(templates.back());
    }
    if (includeSubFolders) direct.insert(direct.end(), deeper.begin(), deeper.end());
    return direct;
}

// Without a slash, rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
std::string ObjectTemplate::Name() const { return _path.substr(_path.rfind('/') + 1); }

SceneObject* ObjectTemplate::Instantiate(Transform* parent) const { return BuildInstance(*this, parent, _build); }

SceneObject* ObjectTemplate::Instantiate(Vector3 position, Quaternion rotation, Transform* parent) const {
    // The pose is set after the recipe, so it overrides the root's pose from there, and before the
    // components wake.
    return BuildInstance(*this, parent, [&](SceneObject& root) {
        _build(root);
        root.GetTransform()->SetPositionAndRotation(position, rotation);
    });
}

Ref<SceneObject> ObjectTemplate::CreatePrototype() const {
    const Ref<SceneObject> root = SceneObject::CreatePrototype(Name());
    _build(*root);
    return root;
}

RegisteredTemplate::RegisteredTemplate(std::string path, Builder build, std::optional<Type> rootType)
    : ObjectTemplate(std::move(path), std::move(build), rootType) {
    Registry()[Path()].push_back(this);
}

RegisteredTemplate::~RegisteredTemplate() {
    // An older template at the same path counts again once the latest is gone.
    std::erase(Registry()[Path()], this);
    if (Registry()[Path()].empty()) Registry().erase(Path());
}

} // namespace Engine
