#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/text/Bytes.h"

namespace Engine {

/// What ships with the library, by resource path ("QUDA/sticker_rotations"): the files under assets/resources/, and
/// objects that are made in code.
namespace Resources {

/// The file of a path, which may leave the extension out. No path leads outside the resources.
std::optional<std::filesystem::path> FindFile(std::string_view path);
std::optional<std::string> LoadText(std::string_view path);
std::optional<Bytes> LoadBytes(std::string_view path);
/// The paths, without extensions, of the files in a folder and below it.
std::vector<std::string> ListFiles(std::string_view folder);

void Register(std::string path, Type type, std::function<Ref<Object>()> make);
Ref<Object> Load(std::string_view path, Type type);
std::vector<Ref<Object>> LoadAll(std::string_view folder, Type type);

/// The registered object, made on first use and then shared; null when the path has no `T`. Main thread only.
template <class T>
Ref<T> Load(std::string_view path) {
    return Load(path, TypeOf<T>()).template As<T>();
}

/// Every `T` registered in a folder and below it, in the order of their paths.
template <class T>
std::vector<Ref<T>> LoadAll(std::string_view folder) {
    std::vector<Ref<T>> objects;
    for (const Ref<Object>& object : LoadAll(folder, TypeOf<T>())) objects.push_back(object.As<T>());
    return objects;
}

/// The registered objects of a type that are in memory now, in the order of their paths; none is made.
std::vector<Ref<Object>> Loaded(Type type);
/// The paths of those objects, in the same order.
std::vector<std::string> LoadedPaths(Type type);
template <class T>
std::vector<Ref<T>> Loaded() {
    std::vector<Ref<T>> objects;
    for (const Ref<Object>& object : Loaded(TypeOf<T>())) objects.push_back(object.As<T>());
    return objects;
}

/// Lets go of the loaded objects. One that is still in use stays the one that `Load` gives.
void ReleaseUnused();

} // namespace Resources

/// Registers an object that is made in code. Define it at file scope, beside its maker:
///
///     const Resource<Texture> ERROR_PICTURE("image_load_error", MakeErrorPicture);
template <class T>
class Resource {
public:
    Resource(std::string path, std::function<Ref<T>()> make) : _path(path) {
        Resources::Register(std::move(path), TypeOf<T>(), [make = std::move(make)]() -> Ref<Object> { return make(); });
    }

    Ref<T> Load() const { return Resources::Load<T>(_path); }

private:
    std::string _path;
};

} // namespace Engine
