/*
 * Turns a media address into a path below the streaming folder, Skus/<sku>/<name>, after
 * flattening the address into a single file name.
 */
#include "content/configuration/MekUrlSanitize.h"

#include <algorithm>

#include "content/entities/Asset.h"
#include "engine/storage/Folders.h"
#include "engine/text/Strings.h"

namespace QudaPlatform {

std::string MekUrlSanitize::ConvertToStreamingAssetsURL(std::string_view url, std::string_view sku) {
    // The host chooses the streaming folder, so its name alone does not tell.
    const std::filesystem::path streaming = Folders::Streaming();
    // The trailing separator keeps a sibling folder such as "streaming2" from matching
    // "streaming".
    if (url.empty() || Strings::Contains(url, "StreamingAssets") || url.starts_with((streaming / "").string()))
        return std::string(url);

    // Stream playlists are mapped to one fixed video file.
    const std::string name = SanitizeUrlForFilename(Strings::Replace(url, "adaptive.m3u8", "video_1080p.mp4"));
    return streaming / "Skus" / (sku.empty() ? std::string_view(AssetArgs::CurrentSkuId) : sku) / name;
}

std::string MekUrlSanitize::SanitizeUrlForFilename(std::string_view url) {
    using namespace std::string_view_literals;
    if (url.starts_with("http://") || url.starts_with("https://")) url.remove_prefix(url.find("//") + 2);
    std::string name = Strings::TrimEnd(url, "\"");
    // The sv literal keeps the leading NUL in the set. For example, "host/a b.mp4?x=1" becomes
    // "host_a_b.mp4_x_1".
    std::ranges::replace_if(name, [](char character) { return Contains("\0:/\\?&= "sv, character); }, '_');
    return name;
}

} // namespace QudaPlatform
