/*
 * Checks which photo overlay a catalogue chooses for a product and theme. The date window is first
 * tested alone as a table of instants. A fixture then freezes the calendar and fills a small
 * catalogue by hand, and each of its tests passes a configuration to InitFromConfigs before asking
 * for entries or overlay data, because the answers come from the runtime copies that the
 * configuration switches on and off. The last test does the same with the catalogue from the
 * resources and follows its overlay to the sticker set it names.
 */
#include "co-building/configuration/VarnelConfiguration.h"
#include "co-building/photo/PhotoMomentOverlayData.h"
#include "co-building/photo/stickers/StickerData.h"
#include "engine/async/Time.h"
#include "support/engine/Frames.h"

#include <gmock/gmock.h>

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;

// Wraps the overlay list in a configuration document, since InitFromConfigs takes the whole
// configuration. Callers dereference the returned Ref inside the call, so the object lives only
// until that statement ends.
Ref<VarnelConfiguration> Configuration(std::vector<PhotoMomentOverlayConfig> overlays) {
    VarnelJsonConfiguration document;
    document.PhotoMomentOverlays = std::move(overlays);
    return Make<VarnelConfiguration>(document);
}

TEST(PhotoOverlayWindow, BoundsAreInclusiveAndAZoneOffsetCountsAtItsInstant) {
    // Created before the loop so that the messages about unreadable timestamps are caught.
    LogCapture log;
    const std::string start = "2026-02-10T00:00:00Z", end = "2026-02-15T00:00:00Z";
    struct Case {
        std::string Start, End, Now;
        bool Within;
    };
    // Both bounds belong to the window: with an end of midnight on 15 February, midnight itself is
    // inside and one second later is outside. A start without a zone is read as UTC. A bound that
    // can't be parsed is logged and leaves its side open, so "soon" as the end still lets 2031 in.
    const Case cases[] = {
        {start, end, "2026-02-15T00:00:00Z", true},
        {start, end, "2026-02-15T00:00:01Z", false},
        {start, end, "2026-02-10T00:00:00Z", true},
        {start, end, "2026-02-09T23:59:59Z", false},
        {"", "", "2031-01-01T00:00:00Z", true},
        {"2026-02-10T00:00:00", "", "2026-02-10T00:00:00Z", true},
        // Two in the morning at UTC+2 is midnight at UTC, wherever the device is.
        {"2026-02-10T02:00:00+02:00", "", "2026-02-09T23:59:59Z", false},
        {"2026-02-10T02:00:00+02:00", "", "2026-02-10T00:00:00Z", true},
        {"", "2026-02-15T01:00:00+01:00", "2026-02-15T00:00:01Z", false},
        {start, "soon", "2031-01-01T00:00:00Z", true},
        {"whenever", end, "2026-01-01T00:00:00Z", true},
    };
    // The streamed text names the failing row, as the line number is the same for all of them.
    for (const Case& test : cases)
        EXPECT_EQ(PhotoMomentOverlayDataManager::IsWithinTimeRange(test.Start, test.End, DateTime::Parse(test.Now)),
                  test.Within)
            << test.Start << " to " << test.End << " at " << test.Now;
    EXPECT_TRUE(log.Has("Failed to parse end timestamp: soon"));
    EXPECT_TRUE(log.Has("Failed to parse start timestamp: whenever"));
}

struct PhotoOverlayCatalogue : testing::Test {
    PhotoOverlayCatalogue() {
        Time::Simulate();
        // 12 February 2026 lies inside the 10 to 15 February window, before the March start and
        // after the January end that the tests configure. Moving it changes which entries they
        // expect.
        Time::SetCalendar(std::chrono::sys_days{std::chrono::year{2026} / 2 / 12});
        // The order matters, because the first entry that fits is chosen. "ANY" has no Sku and so
        // fits whichever product is asked for, ahead of the entry with its own Sku.
        Catalogue->OverlayEntries = {
            {.Id = "ANY", .OverlayResourcePath = "Valentines26"},
            {.Id = "product", .Sku = "abc-900107", .OverlayResourcePath = "Valentines26"},
            {.Id = "missing", .Sku = "900108", .OverlayResourcePath = "NoSuchDressing"},
            {.Id = "unnamed"},
        };
    }
    // Reads the runtime entries and not the authored ones, keeping catalogue order, so the
    // expected lists depend on that order as well.
    std::vector<std::string> Enabled() {
        std::vector<std::string> ids;
        for (const PhotoMomentOverlayEntry& entry : Catalogue->RuntimeEntries())
            if (entry.Enabled) ids.push_back(entry.Id);
        return ids;
    }

    Ref<PhotoMomentOverlayDataManager> Catalogue = Make<PhotoMomentOverlayDataManager>();
};

TEST_F(PhotoOverlayCatalogue, TheConfigurationEnablesEntriesByIdInTheirWindowAndTheFirstFitWins) {
    // "unnamed" isn't mentioned here, so its runtime copy goes off. "past" has no catalogue entry
    // and adds none.
    Catalogue->InitFromConfigs(*Configuration({
        {.Id = "any", .StartTimestamp = "2026-02-10T00:00:00Z", .EndTimestamp = "2026-02-15T00:00:00Z"},
        {.Id = "product"},
        {.Id = "missing"},
        {.Id = "past", .EndTimestamp = "2026-01-01T00:00:00Z"},
    }));
    EXPECT_EQ(Enabled(), (std::vector<std::string>{"ANY", "product", "missing"})) << "ids match ignoring case";
    EXPECT_EQ(Catalogue->GetOverlayEntry("ABC-900107", "theme")->Id, "ANY") << "the first match in catalogue order";
    // "ANY" and "product" both fit; "missing" is left out by its different Sku.
    EXPECT_EQ(Catalogue->GetAllMatchingEntries("abc-900107", "theme").size(), 2u) << "products match ignoring case";
    // Entry 3 is "unnamed", whose runtime copy was just switched off, so this shows that the
    // configuration writes only to the copies.
    EXPECT_TRUE(Catalogue->OverlayEntries[3].Enabled) << "the authored entries stay as they were";

    const auto overlay = Catalogue->GetOverlayData("900107", "");
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->HasOverlay());
    EXPECT_FALSE(overlay->HasStepImageOverride());
    EXPECT_EQ(overlay->GetStickerDataManagerOverrideName(), "Valentines26StickerDataManager");
    EXPECT_TRUE(StickerDataManager::LoadFromResources(overlay->GetStickerDataManagerOverrideName()));

    // A second call replaces the first result instead of adding to it: "product" is no longer
    // listed and "any" is explicitly off, which leaves only "missing".
    Catalogue->InitFromConfigs(*Configuration({{.Id = "missing"}, {.Id = "any", .Enabled = false}}));
    // "missing" fits 900108, but its resource path leads to no dressing, so the result is null.
    EXPECT_FALSE(Catalogue->GetOverlayData("900108", "")) << "the first fit decides even without its dressing";
    EXPECT_FALSE(Catalogue->HasOverlayData("900107", ""));
}

TEST_F(PhotoOverlayCatalogue, OutsideTheWindowNothingIsChosenAndClearingStartsAgainFromTheAuthoredEntries) {
    // The window opens on 1 March while the calendar stands at 12 February.
    Catalogue->InitFromConfigs(*Configuration({{.Id = "any", .StartTimestamp = "2026-03-01T00:00:00Z"}}));
    EXPECT_THAT(Enabled(), testing::IsEmpty());
    EXPECT_FALSE(Catalogue->GetOverlayData("900107", ""));
    // Drops the configured copies. The next read builds new ones from the authored entries, all
    // four of which still have their switch on.
    Catalogue->ClearAllCachedData();
    EXPECT_EQ(Enabled().size(), 4u) << "rebuilt from the catalogue, with its own switches";
}

TEST(PhotoOverlayShipped, TheCatalogueHasOneDressingAndItsStickerSet) {
    const auto catalogue = PhotoMomentOverlayDataManager::LoadFromResources();
    // An assertion and not an expectation, because the next line indexes the first entry.
    ASSERT_EQ(catalogue->OverlayEntries.size(), 1u);
    // Takes the id from the catalogue and gives no timestamps, so the test holds on whatever date
    // it runs.
    catalogue->InitFromConfigs(*Configuration({{.Id = catalogue->OverlayEntries[0].Id}}));
    const auto overlay = catalogue->GetOverlayData("900107", "any theme");
    ASSERT_TRUE(overlay);
    EXPECT_NE(overlay->GetBgColorTop(), Color::White);
    const auto stickers = StickerDataManager::LoadFromResources(overlay->GetStickerDataManagerOverrideName());
    ASSERT_TRUE(stickers && stickers->HasStickers());
    EXPECT_NE(stickers, StickerDataManager::LoadFromResources()) << "another set than the default one";
    EXPECT_TRUE(StickerDataManager::LoadFromResources()->HasStickers());
}

} // namespace
} // namespace QudaPlatform::CoBuilding
