/*
 * Finds asset bundles by kind, id and revision, and fetches the manifest that lists them for a
 * product. A static table ties a kind to its factory, its service endpoint and its streaming
 * folder; BundleLoader uses the factory, while BundleAssetProvider uses the rest to build the
 * address. File and resource routes open the bundle at once, whereas web and streaming routes make
 * the asset with a null bundle, to be filled through a request.
 */
#include "content/providers/BundleProviders.h"

#include "content/assets/BrickGeometryAsset.h"
#include "content/assets/DecorationAsset.h"
#include "content/assets/StickerSheetAsset.h"
#include "content/assets/VideoAsset.h"
#include "content/device/TavoApplication.h"
#include "engine/bundles/Bundle.h"
#include "framework/helpers/TextHelpers.h"
#include "framework/logging/DivavEVELogCategories.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform {

namespace {

// Gives the factories of all kinds one signature, so that the table can hold them as plain
// function pointers.
template <class T>
Ref<Asset> MakeKind(AssetArgs args, Ref<Bundle> bundle) {
    return Make<T>(std::move(args), std::move(bundle));
}

// One row of the kind table. A row with just the first two fields can be made by BundleLoader but
// has no address of its own.
struct BundleKind {
    Type Class;
    Ref<Asset> (*Create)(AssetArgs, Ref<Bundle>);
    /// These two are null for a kind that the content service does not keep.
    std::string (BaseEndpoints::*Endpoint)() const = nullptr;
    // Not necessarily the class name: compound decorations lie in "DecorationAsset". It has to
    // match the folder that ships with the application.
    const char* StreamingFolder = nullptr;
};

// Returns a pointer into a static table, so it stays valid after the call. Types are compared for
// equality, so a class derived from a listed one needs its own row.
const BundleKind* FindKind(Type type) {
    static const BundleKind KINDS[] = {
        {TypeOf<BrickGeometryAsset>(), MakeKind<BrickGeometryAsset>, &BaseEndpoints::GeometryEndpoint,
         "BrickGeometryAsset"},
        {TypeOf<CompoundDecorationAsset>(), MakeKind<CompoundDecorationAsset>, &BaseEndpoints::DecorationEndpoint,
         "DecorationAsset"},
        {TypeOf<StickerSheetAsset>(), MakeKind<StickerSheetAsset>, &BaseEndpoints::StickerEndpoint,
         "StickerSheetAsset"},
        {TypeOf<DecorationAsset>(), MakeKind<DecorationAsset>},
        {TypeOf<VideoAsset>(), MakeKind<VideoAsset>},
    };
    for (const BundleKind& kind : KINDS)
        if (kind.Class == type) return &kind;
    return nullptr;
}

} // namespace

Ref<Asset> BundleLoader::MakeAsset(AssetArgs args, Ref<Bundle> bundle) const {
    return Require(FindKind(_kind)).Create(std::move(args), std::move(bundle));
}

// The arguments are passed unmoved because the same call reads the address from them.
Ref<Asset> BundleLoader::LoadFileAsset(AssetArgs args) { return MakeAsset(args, CreateFileSystemBundle(args.FullUrl)); }

Ref<Asset> BundleLoader::LoadResourceAsset(AssetArgs args) {
    TavoLogger::LogError(
        DivavEVELogCategories::AssetFactory,
        "Cannot load asset bundles using the resource folder on mobile. Place the bundles in StreamingAssets instead");
    // The error above does not stop the load: the resource is still tried, and if it is missing
    // the asset is made with a null bundle.
    return MakeAsset(args, CreateResourceBundle(args.FullUrl));
}

Ref<Asset> BundleLoader::LoadWebAsset(AssetArgs args) { return MakeAsset(OverTheWeb(std::move(args)), nullptr); }

Ref<Asset> BundleLoader::LoadStreamingFileAsset(AssetArgs args) {
    // Read through a request as a download is, from the path that the provider made.
    args.FullUrl += ".assetbundle";
    return MakeAsset(std::move(args), nullptr);
}

Ref<Asset> BundleAssetProvider::GetAsset(LoadMethod loadMethod) {
    // A video's id is its whole address.
    const bool isVideo = _kind == TypeOf<VideoAsset>();
    const BundleKind* kind = FindKind(_kind);
    // A plain DecorationAsset has a row but no endpoint, so it is refused here. A video has no
    // endpoint either and is let through by its own test.
    if (!kind || !(kind->Endpoint || isVideo)) {
        TavoLogger::LogError(DivavEVELogCategories::Providers,
                             "Base Asset Provider does not support assets of type '{0}'", _kind.FullName());
        return nullptr;
    }

    const auto& [id, revision] = _options.Description;
    // The endpoint is a pointer to a member function, called on the options' endpoints. A video
    // takes the empty base instead, so it needs no endpoints object.
    if (loadMethod == LoadMethod::WEB)
        return LoadFromWeb(isVideo ? "" : std::invoke(kind->Endpoint, Require(_options.Endpoints)));
    // The path is the same for each id; the id just goes along in the arguments.
    if (loadMethod == LoadMethod::FILESYSTEM && !isVideo) return LoadFileAsset({.ID = id, .FullUrl = "BrickData"});
    // Reached by RESOURCES and NONE, and by FILESYSTEM for a video. Unlike the base class, NONE
    // throws here instead of giving null.
    if (loadMethod != LoadMethod::STREAMING_ASSETS)
        throw NotSupportedException(Format("{0} cannot be loaded by {1}.", _kind.Name(), loadMethod));

    const AssetArgs args{.ID = id, .Revision = revision};
    if (isVideo) return LoadStreamingFileAsset(At(args, id));
    // Brick geometry with id "7" and revision "2" lies in AssetBundles/BrickGeometryAsset, then a
    // folder named by the platform tag, as "7_2"; the streaming route adds ".assetbundle". Going
    // through Shipped marks an id that would lead out of the streaming folder.
    const Path folder = Path("AssetBundles") / kind->StreamingFolder / TavoApplication::PlatformTag();
    return LoadStreamingFileAsset(Shipped(args, folder / (id + "_" + revision)));
}

Ref<Asset> BundleAssetProvider::LoadFromWeb(const std::string& url) {
    const std::string& id = _options.Description.first;
    // With revisions switched off, the arguments and the query both carry an empty revision, so
    // the two agree.
    const std::string revision = _options.UseRevisions ? _options.Description.second : "";
    // The headers are asked for the base address, before the id is joined to it. Designated
    // initializers must keep the order in which AssetArgs declares its fields.
    return LoadWebAsset({.ID = id,
                         .FullUrl = Utils::UrlCombine(url, id),
                         .Revision = revision,
                         .PreferredResponseType = ResponseRequest::OCTETSTREAM,
                         .Manifest = _options.Manifest,
                         .CustomHeaders = _options.AuthHeaders(url),
                         .Queries = {{"Revision", revision}, {"Platform", TavoApplication::PlatformTag()}}});
}

Ref<Asset> BundleManifestProvider::LoadWebAsset(AssetArgs args) {
    // The qualified call goes straight to the loader; an unqualified one would dispatch back to
    // this override and recurse.
    return JsonLoader::LoadWebAsset(Web(args, Require(_options.Endpoints).ManifestEndpoint(), ResponseRequest::JSON,
                                        {{"ProductNumber", _options.Sku},
                                         {"BuildingInstructionId", _options.InstructionId},
                                         {"Revision", _options.Revision},
                                         {"Platform", TavoApplication::PlatformTag()}}));
}

} // namespace QudaPlatform
