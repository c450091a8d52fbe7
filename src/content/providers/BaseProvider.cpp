/*
 * Turns a load method into an asset. GetAsset picks one of four virtual routes and hands it empty
 * arguments; a derived provider fills in the address and passes them on to the loader it extends.
 * The path helpers work on a copy of the arguments and some also set HasUnsafePath, which the text
 * and texture file routes test before they touch the disk, so the address must be prepared before
 * the loader's route runs. The static byte and bundle readers stand apart from this and report a
 * missing file as an empty optional or null.
 */
#include "content/providers/BaseProvider.h"

#include "content/assets/AudioAsset.h"
#include "content/assets/TextAsset.h"
#include "content/assets/TextureAsset.h"
#include "content/configuration/MekUrlSanitize.h"
#include "content/host-services/IQudaWexaService.h"
#include "engine/bundles/Bundle.h"
#include "engine/graphics/Texture.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/storage/Resources.h"
#include "engine/text/Uri.h"
#include "framework/logging/DivavEVELogCategories.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform {

namespace {

// The flag is tested first, so a marked path is not even probed for existence. A marked path and a
// missing file look the same to the caller: no text.
std::optional<std::string> ReadFileText(const AssetArgs& args) {
    return args.HasUnsafePath || !Files::Exists(args.FullUrl) ? std::nullopt : Files::TryReadText(args.FullUrl);
}

Ref<Bundle> BundleOf(const std::optional<Bytes>& file) { return file ? Bundle::FromBytes(*file) : nullptr; }

// Being noreturn, this lets the audio routes that call it have a return type but no return
// statement.
[[noreturn]] void ThrowAudioIsWebOnly() { throw NotSupportedException("Audio is loaded from the web only."); }

} // namespace

// Without a service the map is empty, so a request goes out with no token headers.
TextMap BaseProviderOptions::AuthHeaders(const std::string& host) const {
    return QudaWexaService ? QudaWexaService->GetAuthHeader(host, std::nullopt, ServiceBackend::NONE) : TextMap();
}

// The arguments start empty because the address is the concern of the overriding route. A loader
// used directly through here would therefore work on an empty address.
Ref<Asset> BaseProvider::GetAsset(LoadMethod loadMethod) {
    switch (loadMethod) {
    case LoadMethod::FILESYSTEM: return LoadFileAsset({});
    case LoadMethod::RESOURCES: return LoadResourceAsset({});
    case LoadMethod::WEB: return LoadWebAsset({});
    case LoadMethod::STREAMING_ASSETS: return LoadStreamingFileAsset({});
    default: return nullptr;
    }
}

std::optional<Bytes> BaseProvider::LoadFileBytes(const std::string& absPath) {
    return Files::Exists(absPath) ? std::optional(Files::ReadBytes(absPath)) : std::nullopt;
}

std::optional<Bytes> BaseProvider::LoadStreamingFile(const std::string& relPath) {
    // A path that does not resolve inside the streaming folder ends up like a missing file, with
    // no bytes and no exception. The resolved path converts to a string implicitly, which needs a
    // platform whose native path characters are char, as on POSIX.
    const std::optional<Path> file = Files::ResolveInside(Folders::Streaming(), relPath);
    return file ? LoadFileBytes(*file) : std::nullopt;
}

Ref<Bundle> BaseProvider::CreateResourceBundle(const std::string& path) { return BundleOf(Resources::LoadBytes(path)); }

Ref<Bundle> BaseProvider::CreateFileSystemBundle(const std::string& absPath) {
    const std::optional<Bytes> file = LoadFileBytes(absPath);
    // BundleOf turns the missing file into null without a word, so this is where the path gets
    // reported.
    if (!file) TavoLogger::LogWarning(DivavEVELogCategories::Providers, "Missing asset bundle at path -> {0}", absPath);
    return BundleOf(file);
}

Ref<Bundle> BaseProvider::CreateStreamingFileSystemBundle(const std::string& relPath) {
    return BundleOf(LoadStreamingFile(relPath));
}

// Changes the address alone: HasUnsafePath keeps its value, and no folder check is made.
AssetArgs BaseProvider::At(AssetArgs args, std::string url) {
    args.FullUrl = std::move(url);
    return args;
}

AssetArgs BaseProvider::Inside(AssetArgs args, const Path& folder, const Path& path) {
    // The path may be an absolute one, which joining leaves as it is.
    args.FullUrl = folder / path;
    // The folder is made absolute because a caller may give a relative one, as
    // SubmodelAssetProvider does with "SKUs". The result replaces an earlier flag instead of
    // adding to it, so a caller that must keep a raised flag has to test it before coming here.
    args.HasUnsafePath = !Files::ResolveInside(std::filesystem::absolute(folder), path);
    return args;
}

AssetArgs BaseProvider::Shipped(AssetArgs args, const Path& path) {
    return Inside(std::move(args), Folders::Streaming(), path);
}

AssetArgs BaseProvider::Offline(AssetArgs args, const Path& path) {
    return Inside(std::move(args), Folders::Persistent() / "OfflineFiles", path);
}

AssetArgs BaseProvider::OverTheWeb(AssetArgs args) {
    const std::optional<Uri> address = Uri::TryParse(args.FullUrl);
    const bool isWeb = address && (address->Scheme == "http" || address->Scheme == "https");
    // An empty address passes unmarked and without a warning. Providers whose endpoint may be
    // absent rely on this or test for it themselves.
    if (isWeb || args.FullUrl.empty()) return args;
    TavoLogger::LogWarning(DivavEVELogCategories::Providers, "Not fetched, since it is no web address: {0}",
                           args.FullUrl);
    args.HasUnsafePath = true;
    return args;
}

// The arguments are not moved, since the same call also reads them to find the text. A missing
// file still yields an asset, one without text, unlike the resource route below, which yields
// null.
Ref<Asset> JsonLoader::LoadFileAsset(AssetArgs args) { return Make<JsonAsset>(args, ReadFileText(args), true); }

Ref<Asset> JsonLoader::LoadResourceAsset(AssetArgs args) {
    const std::optional<std::string> text = Resources::LoadText(args.FullUrl);
    return text ? Make<JsonAsset>(std::move(args), text, true) : nullptr;
}

Ref<Asset> JsonLoader::LoadWebAsset(AssetArgs args) { return Make<JsonAsset>(OverTheWeb(std::move(args))); }

Ref<Asset> JsonLoader::LoadStreamingFileAsset(AssetArgs args) { return Make<JsonAsset>(std::move(args)); }

Ref<Asset> XmlLoader::LoadFileAsset(AssetArgs args) { return Make<XmlAsset>(args, ReadFileText(args)); }

Ref<Asset> XmlLoader::LoadResourceAsset(AssetArgs args) {
    const std::optional<std::string> text = Resources::LoadText(args.FullUrl);
    return text ? Make<XmlAsset>(std::move(args), text) : nullptr;
}

Ref<Asset> XmlLoader::LoadWebAsset(AssetArgs args) { return Make<XmlAsset>(OverTheWeb(std::move(args))); }

Ref<Asset> XmlLoader::LoadStreamingFileAsset(AssetArgs args) { return Make<XmlAsset>(std::move(args)); }

Ref<Asset> TextureLoader::LoadFileAsset(AssetArgs args) {
    // A marked path gives an asset without a texture instead of the exception that a missing file
    // causes.
    if (args.HasUnsafePath) return Make<TextureAsset>(std::move(args));

    // A missing file becomes an empty buffer, so it fails in the decoder and shares the exception
    // below with a file that is no picture.
    const std::optional<Bitmap> picture = ImageCodec::Decode(LoadFileBytes(args.FullUrl).value_or(Bytes()));
    if (!picture) throw FormatException("Couldn't load texture into image buffer");
    const Ref<Asset> asset = Make<TextureAsset>(std::move(args), Make<Texture2D>(*picture));
    // The picture is already decoded, so the status is set by hand here; the web and streaming
    // routes leave it alone.
    asset->Status = EntityStatus::Complete;
    return asset;
}

Ref<Asset> TextureLoader::LoadResourceAsset(AssetArgs args) { return TextureAsset::FromResource(std::move(args)); }

Ref<Asset> TextureLoader::LoadWebAsset(AssetArgs args) { return Make<TextureAsset>(OverTheWeb(std::move(args))); }

Ref<Asset> TextureLoader::LoadStreamingFileAsset(AssetArgs args) {
    // Shipped overwrites HasUnsafePath, so a raised flag must skip it or it could be lost. An
    // empty address must skip it too, or it would turn into the streaming folder itself.
    if (!args.HasUnsafePath && !args.FullUrl.empty())
        args = Shipped(args, MekUrlSanitize::ConvertToStreamingAssetsURL(args.FullUrl));
    return Make<TextureAsset>(std::move(args));
}

Ref<Asset> AudioLoader::LoadFileAsset(AssetArgs) { ThrowAudioIsWebOnly(); }

Ref<Asset> AudioLoader::LoadResourceAsset(AssetArgs) { ThrowAudioIsWebOnly(); }

Ref<Asset> AudioLoader::LoadWebAsset(AssetArgs args) { return Make<AudioAsset>(OverTheWeb(std::move(args))); }

Ref<Asset> AudioLoader::LoadStreamingFileAsset(AssetArgs) { ThrowAudioIsWebOnly(); }

} // namespace QudaPlatform
