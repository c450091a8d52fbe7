/*
 * Chooses a loader by the file's major version and builds a whole experience or model from the
 * root element. Load holds the state of one read, and its context is handed to each section
 * reader. The order of the sections matters, since later ones look up what earlier ones have put
 * into the load map.
 */
#include "instructions/reader/ZemoraLoader.h"

#include "instructions/reader/Sections.h"

namespace Tavo::MekLib::Internal::Loader {

using namespace GenericParser;

namespace {

ZemoraVersion ReadVersion(XmlElement root) { return {ReadInt(root, "versionMajor"), ReadInt(root, "versionMinor")}; }

/// The state of one read.
struct Load {
    Load(ZemoraVersion version, Arena& arena) : Loaded(arena), Context{version, arena, Loaded, PostLoadActions} {}

    void RunPostLoadActions() {
        // The list is swapped for an empty one first, so each action runs once although this is
        // called twice for an experience. An action that queues another doesn't disturb the loop;
        // the new one waits for the next call.
        for (const auto& action : std::exchange(PostLoadActions, {})) action();
    }

    /// The sections that an experience and a model have in common.
    void ReadContent(XmlElement root, auto& result) {
        result.Name = ReadString(root, "name");
        result.Metas = ReadMetas(root);
        ReadBricks(Context, root);
        if (Context.Has(Feature::CONFIGURATIONS)) {
            ReadConfigurations(Context, root);
            // The list is moved out, so later sections can't rely on finding it in Loaded.
            result.Configurations = std::move(Loaded.Configurations);
        }
        if (Context.Has(Feature::BAGS)) {
            ReadBags(Context, root);
            result.Bags = std::move(Loaded.Bags);
        }
        // Stickers find their parts now, so that the copies which overrides make carry them.
        RunPostLoadActions();
    }

    LoadMap Loaded;
    std::vector<std::function<void()>> PostLoadActions;
    // Refers to the two members above, so a copied or moved Load would still point into the old
    // one.
    ReadContext Context;
};

} // namespace

ZemoraVersion ZemoraLoader::RequireVersion(XmlElement root) const {
    const ZemoraVersion version = ReadVersion(root);
    // Both ends of the range are accepted.
    if (version < _first || version > _last) throw VersionException(version.Major, version.Minor);
    return version;
}

std::pair<std::shared_ptr<BuildingExperience>, ZemoraVersion>
ZemoraLoader::CreateBuildingExperience(XmlElement root) const {
    const ZemoraVersion version = RequireVersion(root);
    const auto experience = std::make_shared<BuildingExperience>();
    // The objects live in the experience's own arena and so outlast this local state.
    Load load(version, experience->Objects);
    ReadCameras(load.Context, root);
    load.ReadContent(root, *experience);
    ReadGroupSystems(load.Context, root);
    experience->BrickGroupsSystems = std::move(load.Loaded.BrickGroupSystems);
    experience->BuildingInstructions = ReadBuildingInstructions(load.Context, root);
    if (version >= Feature::INSTRUCTION_LIST) experience->Graph = ReadGraph(load.Context, root);
    // Runs what the sections after ReadContent have queued.
    load.RunPostLoadActions();
    return {experience, version};
}

std::pair<std::shared_ptr<Model>, ZemoraVersion> ZemoraLoader::CreateModel(XmlElement root) const {
    const ZemoraVersion version = RequireVersion(root);
    const auto model = std::make_shared<Model>();
    Load load(version, model->Objects);
    load.ReadContent(root, *model);
    model->Bricks = load.Loaded.GetBricks();
    return {model, version};
}

ILoader LoaderFactory::Create(XmlElement root) {
    const auto [major, minor] = ReadVersion(root);
    // Only the major number is compared here; the chosen loader checks the full version when it
    // creates something. A file of version 7.2 gets the first loader whose Major() is 7.
    for (const ILoader& loader : {Zemora5Loader, Zemora6Loader, Zemora7Loader, Zemora8Loader, Zemora9Loader}) {
        if (loader.Major() == major) return loader;
    }
    throw VersionException(major, minor);
}

} // namespace Tavo::MekLib::Internal::Loader
