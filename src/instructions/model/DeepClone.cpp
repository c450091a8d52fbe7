/*
 * Clones a sub-build tree in two phases. Copy first duplicates each owned object into the arena,
 * records source and copy in a map, and lets the matching Descend overload continue into the
 * members. Descend sorts pointers into Own, which copies at once, and Refer, which queues a
 * relink. CopyTree runs the queue last, when the map is complete.
 */
#include "instructions/model/DeepClone.h"

#include <functional>
#include <unordered_map>
#include <vector>

#include "instructions/model/Arena.h"
#include "instructions/model/Step.h"

namespace Tavo::MekLib {
namespace {

/// Copies what a tree owns, then turns the references within it to the copies.
class TreeCopier {
public:
    explicit TreeCopier(Arena& arena) : _arena(arena) {}

    SubBuild* CopyTree(const SubBuild* root) {
        SubBuild* copy = Copy(root);
        for (const auto& relink : _relinks) relink();
        return copy;
    }

private:
    template <class T>
    T* Copy(const T* source) {
        if (!source) return nullptr;
        // An object reached by two owning pointers is copied once, so the copies share it as the
        // sources did.
        if (const auto known = _copies.find(source); known != _copies.end()) return static_cast<T*>(known->second);
        T* copy = _arena.New<T>(*source);
        // Registered before descending, so that a path leading back to this source finds the copy
        // instead of recursing without end.
        _copies.emplace(source, copy);
        Descend(*copy);
        return copy;
    }

    template <class T>
    void Own(T*& member) {
        member = Copy(member);
    }

    template <class T>
    void Own(std::vector<T*>& members) {
        for (T*& member : members) Own(member);
    }

    // The target may not have been reached yet, so this waits until the whole tree is copied.
    template <class T>
    void Refer(T*& member) {
        // The closure keeps a reference to the pointer inside the copy, so that copy must not move
        // and its vectors must not be resized before the relinks run. Until then the pointer still
        // holds the source address, which is the map's key. Null and targets outside the tree are
        // not in the map and stay unchanged.
        _relinks.emplace_back([this, &member] {
            if (const auto known = _copies.find(member); known != _copies.end())
                member = static_cast<T*>(known->second);
        });
    }

    template <class T>
    void Refer(std::vector<T*>& members) {
        for (T*& member : members) Refer(member);
    }

    void Descend(SubBuild& subBuild) {
        Refer(subBuild.Parent);
        Own(subBuild.Steps);
        Refer(subBuild.ChronologicalSteps);
        Own(subBuild.StartImageViews);
        Own(subBuild.BICamera.CustomCamera);
        // Multi-builds are owned by the step that declares them, so here they are only referred
        // to; one declared outside the tree remains the original.
        Refer(subBuild.MultiBuilds);
    }

    void Descend(Step& step) {
        Refer(step.Parent);
        Own(step.SubBuilds);
        Own(step.MultiBuilds);
        Own(step.ExtraViews);
        Own(step.RealSizeViews);
        Own(step.EndOnHighViews);
        Own(step.View);
    }

    void Descend(MultiBuild& multiBuild) {
        Refer(multiBuild.Parent);
        Refer(multiBuild.Master);
    }

    template <class Owner>
    void Descend(ViewWrapper<Owner>& wrapper) {
        Refer(wrapper.Parent);
        Own(wrapper.View);
    }

    void Descend(View& view) {
        Refer(view.Step);
        std::visit([this](auto*& owner) { Refer(owner); }, view.Parent);
        Own(view.Explosions);
        Own(view.Camera);
        Own(view.BICamera.CustomCamera);
    }

    void Descend(Explode& explode) {
        Refer(explode.Parent);
        Own(explode.Explosions);
        // Exploded parts are stored by value and were copied along with the vector; only their
        // back pointers need turning.
        for (ExplodedPart& part : explode.ExplodedParts) Refer(part.Parent);
    }

    void Descend(CameraInfo&) {}

    Arena& _arena;
    std::unordered_map<const void*, void*> _copies;
    std::vector<std::function<void()>> _relinks;
};

} // namespace

SubBuild* ObjectExtensions::DeepClone(const SubBuild* subBuild, Arena& arena) {
    // A new copier for each call keeps the map from handing out copies made by an earlier clone.
    return TreeCopier(arena).CopyTree(subBuild);
}

} // namespace Tavo::MekLib
