/*
 * Holds one platform's asset manifest as plain values, with bricks, decorations and sticker sheets
 * in separate lists. Each record names its fields again in `DESCRIBE`, so a new field has to be
 * added in both places. The platform record comes first because an optional member needs a
 * complete type.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Describe.h"
#include "engine/text/DateTime.h"

namespace QudaApiClient::Models {

struct PlatformResponse {
    std::string Name;
    std::string Checksum;

    DESCRIBE(PlatformResponse, Name, Checksum)
};

struct BrickResponse {
    std::string Id;
    std::string Revision;
    // None is distinct from a platform whose name and checksum are both empty.
    std::optional<Models::PlatformResponse> Platform;

    DESCRIBE(BrickResponse, Id, Revision, Platform)
};

struct DecorationResponse {
    std::string Id;
    std::string Revision;
    std::optional<Models::PlatformResponse> Platform;

    DESCRIBE(DecorationResponse, Id, Revision, Platform)
};

struct StickerSheetResponse {
    std::string Id;
    std::string Revision;
    std::optional<Models::PlatformResponse> Platform;

    DESCRIBE(StickerSheetResponse, Id, Revision, Platform)
};

/// The bricks, decorations and sticker sheets of one building instruction for one platform.
struct AssetBundleManifestResponse {
    Engine::DateTime Generated;
    std::vector<Models::BrickResponse> Bricks;
    std::vector<Models::DecorationResponse> Decorations;
    std::vector<Models::StickerSheetResponse> StickerSheets;

    DESCRIBE(AssetBundleManifestResponse, Generated, Bricks, Decorations, StickerSheets)
};

} // namespace QudaApiClient::Models
