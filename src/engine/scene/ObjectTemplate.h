#pragma once

#include <optional>

#include "engine/scene/SceneObject.h"

namespace Engine {

/// A recipe for a tree of objects. Its function runs while the tree is inactive, so that it can wire the components'
/// fields before their `OnCreate` and `OnEnable` run.
class ObjectTemplate {
public:
    using Builder = Action<SceneObject&>;

    ObjectTemplate() = default;
    /// The last part of the path is the name. `rootType` is the class of the main component that `build` adds.
    ObjectTemplate(std::string path, Builder build, std::optional<Type> rootType = {});

    /// A registered template, or null.
    static const ObjectTemplate* Find(std::string_view path);
    /// Throws instead of giving null.
    static const ObjectTemplate& Get(std::string_view path);
    /// The registered templates of a folder in the order of their paths, those of its sub-folders last.
    static std::vector<const ObjectTemplate*> InFolder(std::string_view folder, bool includeSubFolders = true);

    const std::string& Path() const { return _path; }
    std::string Name() const;
    const std::optional<Type>& RootType() const { return _rootType; }
    explicit operator bool() const { return static_cast<bool>(_build); }

    /// Builds a tree named "<name>(Clone)". Throws for an empty template.
    SceneObject* Instantiate(Transform* parent = nullptr) const;
    SceneObject* Instantiate(Vector3 position, Quaternion rotation, Transform* parent = nullptr) const;
    /// Gives the root's component, and throws when it has none.
    template <class T>
    T* Instantiate(Transform* parent = nullptr) const {
        return Instantiate(parent)->RequireComponent<T>();
    }
    /// Builds a tree to look into or to clone, which never becomes active.
    Ref<SceneObject> CreatePrototype() const;

private:
    std::string _path;
    Builder _build;
    std::optional<Type> _rootType;
};

/// A template that can be found by its resource path for as long as it lives. Define it at file scope:
///
///     const RegisteredTemplate TOP_PANEL{"Presentations/TopPanel", BuildTopPanel, TypeOf<TopPanelPresentation>()};
class RegisteredTemplate : public ObjectTemplate {
public:
    RegisteredTemplate(std::string path, Builder build, std::optional<Type> rootType = {});
    RegisteredTemplate(const RegisteredTemplate&) = delete;
    RegisteredTemplate& operator=(const RegisteredTemplate&) = delete;
    ~RegisteredTemplate();
};

} // namespace Engine
