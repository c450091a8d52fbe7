/*
 * Fetches the theme catalogue as JSON, keeps it in memory, and loads single pictures on request.
 * LoadAllAsync downloads the text, ProcessJsonData turns it into the shared collection in _themes,
 * and GetThemeById reads from that collection until ClearAll drops it. Look-ups therefore find
 * nothing before a load has filled the collection. Failures of a download end as log lines and an
 * empty result, whereas a malformed colour text throws at the moment it is read.
 */
#include "ui-kit/themes/ThemeData.h"

#include "engine/core/Collections.h"
#include "engine/core/Log.h"
#include "engine/graphics/Texture.h"
#include "engine/json/Json.h"
#include "engine/net/WebRequest.h"
#include "engine/storage/Settings.h"
#include "engine/text/Format.h"
#include "ui-kit/tokens/ColorExtensions.h"

namespace QudaPlatform {
namespace {

// Joined to the configured address without a separator, so it has to begin with the slash. An
// address passed to the constructor doesn't get this query.
constexpr const char* DEFAULT_PATH = "/Themes?culture=en-us&includeOldThemes=true";

// Takes its arguments by value because the coroutine outlives the call: LoadImageAsync hands over
// a copy of ImageUrl, so the ImageData may be gone before the download ends.
Task<Ref<Texture2D>> LoadImage(std::string url, CancellationToken cancellation) {
    if (url.empty()) {
        Log::Warning("ImageData: Cannot load image, URL is empty.");
        co_return nullptr;
    }
    try {
        const HttpResponse response = co_await WebRequest::Fetch({url}, cancellation);
        const auto texture = Make<Texture2D>(1, 1);
        // The body is decoded only after a successful response, so the message below can tell a
        // failed request from a body that is no picture.
        if (response.IsSuccess() && texture->LoadImage(response.Body)) co_return texture;
        Log::Error(Format("ImageData: Failed to load image from {0}: {1}", url,
                          response.IsSuccess() ? "It is no picture." : response.Error));
    } catch (const OperationCanceledException&) {
        Log::Info("ImageData: Image load cancelled for " + url);
    } catch (const std::exception& error) {
        Log::Error(Format("ImageData: Exception loading image from {0}: {1}", url, error));
    }
    co_return nullptr;
}

} // namespace

Color ColorPairData::DarkColor() const { return ColorExtensions::HexToColor(Dark); }

Color ColorPairData::LightColor() const { return ColorExtensions::HexToColor(Light); }

Task<Ref<Texture2D>> ImageData::LoadImageAsync(CancellationToken cancellation) const {
    return LoadImage(ImageUrl, std::move(cancellation));
}

// Tests presence, not content: a Flourish whose ImageUrl is empty still makes the enrichment count
// as filled.
bool EnrichmentData::IsEmpty() const {
    return !ThemeColors && !Flourish && !Character && LogoImageUrl.empty() && CombinedCardImageUrl.empty();
}

// The search compares ThemeId through the stored pointers, so Themes must not hold a null entry.
// Retired themes are found too.
std::shared_ptr<IThemeData> ThemeDataCollection::FindByThemeId(std::string_view themeId) const {
    const auto theme = std::ranges::find(Themes, themeId, &ThemeData::ThemeId);
    return theme == Themes.end() ? nullptr : *theme;
}

ThemeList ThemeDataCollection::GetActiveThemes() const {
    return Filter(Themes, [](const auto& theme) { return !theme->IsRetired; });
}

// Tests whether an address was given, not whether it has text. The setting is read once, here, so
// later changes to it don't reach this manager.
ThemeDataManager::ThemeDataManager(std::optional<std::string> url)
    : _url(url ? *url : Settings::GetString("origins.appProducts") + DEFAULT_PATH) {}

// Uses members after the download resumes, so the manager must outlive the task. The caller gets
// its own list that shares the records, and ClearAll doesn't empty it.
Task<std::optional<ThemeList>> ThemeDataManager::LoadAllAsync(CancellationToken cancellation) {
    try {
        const HttpResponse response = co_await WebRequest::Fetch({_url}, cancellation);
        if (response.IsSuccess()) {
            ProcessJsonData(response.Text());
            if (_themes) co_return _themes->Themes;
        } else {
            Log::Error("ThemeDataManager: Failed to load from URL: " + response.Error);
        }
    } catch (const OperationCanceledException&) {
        Log::Info("ThemeDataManager: Load operation was cancelled.");
    } catch (const std::exception& error) {
        Log::Error(Format("ThemeDataManager: Exception during load: {0}", error));
    }
    co_return std::nullopt;
}

void ThemeDataManager::ProcessJsonData(std::string_view json) {
    try {
        const auto records = Json::Deserialize<std::optional<std::vector<std::shared_ptr<ThemeData>>>>(json);
        if (!records || records->empty()) return Log::Warning("ThemeDataManager: No theme data found in JSON.");
        // Comes after the parsing, so text that can't be parsed leaves the earlier catalogue
        // untouched.
        _themes.emplace();
        for (const auto& record : *records) {
            ThemeData& theme = Require(record);
            // Turns an enrichment without content into an absent one, so users need only test the
            // optional. This is done before the records are handed out as const.
            if (theme.Enrichment && theme.Enrichment->IsEmpty()) theme.Enrichment.reset();
            _themes->Themes.push_back(record);
        }
        Log::Info(Format("ThemeDataManager: Successfully loaded {0} themes", _themes->Count()));
    } catch (const std::exception& error) {
        Log::Error(Format("ThemeDataManager: Error processing JSON data: {0}", error));
        // Passed on so that LoadAllAsync returns nothing instead of the list from an earlier load.
        // Its own handler logs the error a second time.
        throw;
    }
}

std::shared_ptr<IThemeData> ThemeDataManager::GetThemeById(std::string_view themeId) const {
    return _themes ? _themes->FindByThemeId(themeId) : nullptr;
}

} // namespace QudaPlatform
