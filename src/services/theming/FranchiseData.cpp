/*
 * Turns a theme's record into colours and sprites, and judges whether its background can surround
 * the model. A picture is sought at its hosted address in the disk cache first, then by its own
 * name or the theme's among cached and built-in pictures. Hosted backgrounds stay in _textures
 * until Dispose destroys them, while the other pictures are looked up again on each call. The
 * compatibility check works on decoded pixels instead of sprites and remembers its answer.
 */
#include "services/theming/FranchiseData.h"

#include "cache/DataDiskCache.h"
#include "engine/core/Log.h"
#include "engine/graphics/Sprite.h"
#include "engine/json/Json.h"
#include "engine/net/Http.h"
#include "engine/storage/Resources.h"
#include "engine/text/Strings.h"
#include "framework/helpers/MathHelpers.h"

namespace QudaPlatform {
namespace {

using OptionalTexture = std::optional<HostedTexture>;

std::string UrlOf(const OptionalTexture& hosted) { return hosted ? hosted->ImageUrl.value_or("") : ""; }

Ref<Sprite> SpriteOver(Ref<Texture> texture) { return Make<Sprite>(std::move(texture), std::nullopt, Vector2::Zero); }

// A failed load comes back as the shared error texture, which becomes null here so that callers
// can go on to their next source.
Ref<Sprite> CachedPicture(const std::string& key) {
    if (key.empty()) return nullptr;
    const Ref<Texture2D> texture = DataDiskCache::Instance().LoadTexture(key, true);
    return texture == DataDiskCache::ErrorTexture() ? nullptr : SpriteOver(texture);
}

void ApplyWrapMode(Texture& texture, const HostedTexture& hosted) {
    using enum TextureWrapMode;
    const std::string mode = hosted.WrapMode.value_or("");
    if (mode == "Clamp") texture.SetWrapMode(Clamp);
    // The axes are set separately: RepeatU leaves V as it was, RepeatUV sets both, and a missing
    // or unlisted text changes nothing.
    if (mode == "RepeatU" || mode == "RepeatUV") texture.WrapU = Repeat;
    if (mode == "RepeatV" || mode == "RepeatUV") texture.WrapV = Repeat;
}

/// The hosted picture, loaded into `slot` at most once; null when it is not in the disk cache.
Ref<Sprite> KeptPicture(Ref<Sprite>& slot, const OptionalTexture& hosted) {
    // The texture is checked too, because the sprite can outlive it. A miss leaves the slot null,
    // so the next call finds a picture that has reached the cache since.
    if (slot.IsAlive() && slot->Texture.IsAlive()) return slot;
    slot = CachedPicture(UrlOf(hosted));
    if (slot) ApplyWrapMode(*slot->Texture, *hosted);
    return slot;
}

Ref<Sprite> LoadImage(const std::optional<std::string>& name, const std::string& folderPrefix,
                      const std::string& themeName, const std::string& filePrefix, const std::string& defaultFileName) {
    const std::string imageId = Strings::IsNullOrEmpty(name) ? filePrefix + themeName : *name;
    if (Ref<Sprite> cached = CachedPicture(imageId)) return cached;
    // With folder "StepView", prefix "gfx_steps_bg_" and name "City", this tries City,
    // gfx_steps_bg_City and then the default gfx_steps_bg_grey, all in
    // StepViewFranchiseBackgrounds.
    for (const std::string& file : {imageId, filePrefix + imageId, defaultFileName})
        if (Ref<Sprite> builtIn = Resources::Load<Sprite>(fmt::format("{}FranchiseBackgrounds/{}", folderPrefix, file)))
            return builtIn;
    return nullptr;
}

std::optional<Bytes> LoadTextureBytes(const std::string& address) {
    if (std::optional<Bytes> cached = DataDiskCache::Instance().LoadRawBytes(address)) return cached;
    // Reached only on a cache miss, and holds the calling thread until the request ends. The bytes
    // go to the caller and are not put in the cache here.
    HttpResponse response = SendBlocking({.Url = address, .Timeout = 10s});
    if (response.IsSuccess()) return std::move(response.Body);
    Log::Warning("[FranchiseDataHelpers] LoadTextureBytes: failed to download " + address + ": " + response.Error);
    return std::nullopt;
}

// Compares 25 sampled points with the leftmost pixel of their own row, so a vertical gradient
// passes. A width of 100 samples columns 0, 25, 50, 75 and 99.
bool IsHorizontallyUniform(const Bitmap& picture) {
    constexpr float TOLERANCE = 0.02f;
    const auto samples = [](int size) { return std::array{0, size / 4, size / 2, 3 * size / 4, size - 1}; };
    for (const int y : samples(picture.Height))
        for (const int x : samples(picture.Width))
            if (!ApproximatelyEqual(picture.At(0, y), picture.At(x, y), TOLERANCE)) return false;
    return true;
}

/// A soft wash from the bottom colour to the top one, for themes without pictures.
Ref<Sprite> Wash(Color bottom, Color top) {
    constexpr int SIZE = 64;
    const auto texture = Make<Texture2D>(SIZE, SIZE);
    // Dividing by 63 makes row 0 exactly the bottom colour and row 63 exactly the top one.
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) texture->SetPixel(x, y, Color::Lerp(bottom, top, y / (SIZE - 1.0f)));
    texture->SetWrapMode(TextureWrapMode::Clamp);
    texture->Apply();
    return SpriteOver(texture);
}

// The path is the one LoadImage builds from "StepView" and its default file name, so the two must
// change together.
const Resource<Sprite> STEP_BACKGROUND("StepViewFranchiseBackgrounds/gfx_steps_bg_grey",
                                       [] { return Wash(Color::FromHex(0xC6D3E2), Color::FromHex(0xE9EFF6)); });
const Resource<Sprite> CHOOSER_BACKGROUND("CYPFranchiseBackgrounds/gfx_background_default",
                                          [] { return Wash(Color::FromHex(0xE2F0FD), Color::FromHex(0x8EC4F5)); });

} // namespace

Color FranchiseDataHelpers::HexToColor(const std::optional<std::string>& hex) {
    if (Strings::IsNullOrBlank(hex)) return Color::White;
    // The text is tried as written and then with the sign in front, so C6D3E2 still gets through
    // as #C6D3E2.
    for (const std::string& text : {*hex, '#' + *hex})
        if (const std::optional<Color> color = Color::ParseHtml(text)) return *color;
    Log::Error("Failed to parse color from hex string: " + *hex);
    return Color::Magenta;
}

Ref<Sprite> FranchiseData::LoadBackgroundImage() {
    if (Ref<Sprite> hosted = KeptPicture(_textures.Background, Model.BackgroundTexture)) return hosted;
    return LoadImage(Model.BackgroundTextureName, "StepView", ThemeName(), "gfx_steps_bg_", "gfx_steps_bg_grey");
}

Ref<Sprite> FranchiseData::LoadCYPBackgroundImage() {
    if (Ref<Sprite> hosted = KeptPicture(_textures.CypBackground, Model.CypBackgroundTexture)) return hosted;
    return LoadImage(Model.CypBackgroundImageName, "CYP", ThemeName(), "gfx_background_", "gfx_background_default");
}

Ref<Sprite> FranchiseData::LoadHoymBackgroundImage() {
    const std::string url = UrlOf(Model.HoymBackgroundTexture);
    if (url.empty()) return LoadBackgroundImage();
    if (_textures.HoymBackground.IsAlive()) return _textures.HoymBackground;

    const std::optional<Bytes> bytes = DataDiskCache::Instance().LoadRawBytes(url);
    const std::optional<Bitmap> picture = bytes ? ImageCodec::Decode(*bytes) : std::nullopt;
    if (!picture) {
        Log::Warning("[FranchiseDataHelpers] LoadHoymBackgroundImage: could not load texture bytes for " + url);
        // The fallback is not put in the HoymBackground slot, so Dispose does not meet the same
        // sprite in two slots.
        return LoadBackgroundImage();
    }
    const auto texture = Make<Texture2D>(*picture);
    // Block compression works on squares of 4 by 4 pixels, so 1024 by 512 passes the size test and
    // 1022 by 512 does not.
    if (picture->Width % 4 == 0 && picture->Height % 4 == 0 && IsFitForCompression(*texture)) texture->Compress();
    ApplyWrapMode(*texture, *Model.HoymBackgroundTexture);
    return _textures.HoymBackground = SpriteOver(texture);
}

Ref<Sprite> FranchiseData::LoadProgressBarTexture() const {
    if (Ref<Sprite> hosted = CachedPicture(UrlOf(Model.ProgressBarTexture))) return hosted;
    return LoadImage(Model.ProgressBarTextureName, "StepView", ThemeName(), "", "");
}

Ref<Sprite> FranchiseData::LoadSliderHandleTexture() const {
    if (Ref<Sprite> hosted = CachedPicture(UrlOf(Model.SliderHandleTexture))) return hosted;
    return LoadImage(Model.SliderHandleTextureName, "StepView", ThemeName(), "", "");
}

bool FranchiseData::HasEnvModelCompatibleData() {
    if (!_hasEnvModelCompatibleData) {
        const bool hasHubPicture = Model.HoymBackgroundTexture && Model.HoymBackgroundTexture->ImageUrl;
        const std::string address = UrlOf(hasHubPicture ? Model.HoymBackgroundTexture : Model.BackgroundTexture);
        const std::optional<Bytes> bytes = address.empty() ? std::nullopt : LoadTextureBytes(address);
        const std::optional<Bitmap> picture = bytes ? ImageCodec::Decode(*bytes) : std::nullopt;
        // A picture that is missing, cannot be fetched or cannot be decoded counts as compatible.
        // The answer is kept, so later calls neither download nor sample again.
        _hasEnvModelCompatibleData = !picture || IsHorizontallyUniform(*picture);
    }
    return *_hasEnvModelCompatibleData;
}

bool FranchiseData::AreEqual(const FranchiseData* first, const FranchiseData* second) {
    // Two nulls are equal, a single null is not, and an object compared with itself needs no
    // serialising.
    if (!first || !second || first == second) return first == second;
    return Json::Serialize(first->Model) == Json::Serialize(second->Model);
}

void FranchiseData::Dispose() {
    // Emptying the slots first makes a repeated Dispose do nothing and lets a later load start
    // afresh. Sprites from LoadImage never enter the slots, so they are not destroyed here.
    const FranchiseTextureCache held = std::exchange(_textures, {});
    for (const Ref<Sprite>& sprite : {held.Background, held.CypBackground, held.HoymBackground}) {
        if (!sprite.IsAlive()) continue;
        sprite->Texture->Destroy();
        sprite->Destroy();
    }
}

} // namespace QudaPlatform
