/*
 * Checks how a theme catalogue is loaded from a local server, looked up by id and kept, and what
 * happens when a load fails. The manager answers from the last catalogue that held any themes
 * until it is disposed of. Failed loads give an empty result and a log line instead of an
 * exception.
 */
#include <gmock/gmock.h>

#include "engine/graphics/Texture.h"
#include "support/engine/Frames.h"
#include "support/engine/LoopbackServer.h"
#include "ui-kit/themes/ThemeData.h"

namespace {

using namespace QudaPlatform;
using namespace Testing;

// The id harbour occurs twice, and castle is retired with nothing but an empty logo address in its
// enrichment.
constexpr const char* CATALOGUE = R"([
    {"themeId": "harbour", "title": "Harbour", "logoImage": null,
     "enrichment": {"themeColors": {"bx": {"content": {"dark": "#102030", "light": null}}}}},
    {"themeId": "harbour", "title": "Second"},
    {"themeId": "castle", "isRetired": true, "enrichment": {"logoImageUrl": ""}}])";

TEST(ThemeCatalogue, GivesColorsByIdAndKeepsThemThroughAnEmptyDocument) {
    LoopbackServer server;
    server.Serve("/Themes", {CATALOGUE});
    const auto manager = Make<ThemeDataManager>(server.Url("/Themes"));
    // Both harbour entries count as active, so duplicates are not merged.
    EXPECT_EQ(ThemeDataCollection{Await(manager->LoadAllAsync()).value()}.GetActiveThemes().size(), 2u);

    // The first entry with the id wins, as the second has no enrichment to read.
    const ColorPairData colors = manager->GetThemeById("harbour")->Enrichment.value().ThemeColors->Bx->Content.value();
    EXPECT_EQ(colors.DarkColor(), Color::FromHex(0x102030));
    // The null in the document surfaces here, when the colour is asked for, and not while loading.
    EXPECT_THROW(colors.LightColor(), ArgumentException);
    EXPECT_FALSE(manager->GetThemeById("castle")->Enrichment);
    EXPECT_EQ(manager->GetThemeById("Harbour"), nullptr);

    const LogCapture log;
    server.Serve("/Themes", {"[]"});
    // An empty list does not replace what was loaded: all three themes are returned again, the
    // retired one included.
    EXPECT_EQ(Await(manager->LoadAllAsync()).value().size(), 3u);
    EXPECT_TRUE(log.Has("No theme data found"));
    manager->Dispose();
    EXPECT_EQ(manager->GetThemeById("harbour"), nullptr);
}

TEST(ThemeCatalogue, FailuresGiveNothingAndALogLine) {
    LoopbackServer server;
    server.Serve("/broken", {"[{"});
    // A stalled delivery keeps the load running until it is cancelled.
    server.Serve("/stalled", {.Body = CATALOGUE, .How = LoopbackServer::Delivery::Stalled});
    const Bytes png = Make<Texture2D>(3, 2)->EncodeToPng();
    server.Serve("/logo", {std::string(png.begin(), png.end())});
    const LogCapture log;

    CancellationTokenSource cancellation;
    const auto stalled = Make<ThemeDataManager>(server.Url("/stalled"))->LoadAllAsync(cancellation.Token());
    cancellation.Cancel();
    EXPECT_FALSE(Await(stalled));
    EXPECT_TRUE(log.Has("Load operation was cancelled."));
    // Cancelling is logged but is not an error. This is checked before the real failures below add
    // theirs.
    EXPECT_THAT(log.Errors(), testing::IsEmpty());

    for (const auto& [path, line] :
         {std::pair{"/missing", "Failed to load from URL"}, {"/broken", "Exception during load"}}) {
        EXPECT_FALSE(Await(Make<ThemeDataManager>(server.Url(path))->LoadAllAsync()));
        EXPECT_TRUE(log.Has(line)) << line;
    }
    EXPECT_EQ(Await(ImageData{server.Url("/logo")}.LoadImageAsync())->Width(), 3);
    // The server does answer here, but with bytes that are no picture.
    EXPECT_FALSE(Await(ImageData{server.Url("/broken")}.LoadImageAsync()));
    EXPECT_TRUE(log.Has("ImageData: Failed to load image from"));
}

} // namespace
