/*
 * Checks what the tracking events and contexts carry: their identifiers, the form of their values
 * and what they leave out. The events are built directly and their JSON arguments read back, with
 * no experience running. Numbers that are sent as text are compared as text, so a change of type
 * fails as much as a change of value.
 */
#include <clocale>

#include "co-building/protocol/ProtocolJson.h"
#include "co-building/protocol/Session.h"
#include "co-building/vocabulary/VarnelTrackingEvents.h"
#include "services/tracking/TrackingContext.h"
#include "support/engine/Frames.h"

#include <gmock/gmock.h>

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;

TEST(TrackingVocabulary, TimeSpentHasTwoDecimalsAndAPointInAnyLanguage) {
    // A language that writes a comma, where the machine has one.
    const bool hasComma = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    // The text is made while the comma locale is set; 12.5 has to become "12.50", with two
    // decimals and a point, where that locale would write "12,50".
    const TimeSpentTrackingEventArgument event("vn-step_time", 12.5);
    // The locale belongs to the whole process, so it is put back before anything else runs.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(event.EventIdentifier, "vn-step_time");
    EXPECT_EQ((*event.Arguments)["time_spent"], JsonValue("12.50")) << (hasComma ? "under a comma locale" : "");
}

TEST(TrackingVocabulary, ThePartysStateGoesInWithoutTheSessionsId) {
    VarnelTrackingEventArgument event("vn-test");
    event.SetPartyInfo(nullptr);
    EXPECT_EQ(event.Arguments->Size(), 0u) << "nothing without a session";

    const auto session = ProtocolJson::Read<Session>(
        R"({"Id":"secret-1","Builders":[{"Id":"a","InstallId":"i1"},{"Id":"b","InstallId":"i2"}]})");
    event.SetPartyInfo(&session);
    // A reference, so it also shows what the second SetPartyInfo call below writes into the same
    // arguments.
    const JsonValue& arguments = *event.Arguments;
    // The key is still sent, with "none" in place of the id; the search through the whole text
    // below makes sure that the id is not under another key either.
    EXPECT_EQ(arguments["session_id"], JsonValue("none"));
    EXPECT_EQ(arguments["builders_count"], JsonValue(2));
    EXPECT_EQ(arguments["no_more_steps"], JsonValue(false));
    EXPECT_EQ(arguments["session_progress"], JsonValue("")) << "a session without progress";
    EXPECT_THAT(arguments.ToString(), testing::Not(testing::HasSubstr("secret-1")));

    const auto advanced = ProtocolJson::Read<Session>(R"({"Id":"s-2","Progress":40})");
    // A second call replaces the earlier values: the progress goes from an empty text to "40", a
    // text although the session holds a number.
    event.SetPartyInfo(&advanced);
    EXPECT_EQ(arguments["session_progress"], JsonValue("40"));
}

TEST(TrackingVocabulary, EachEventCarriesItsIdentifier) {
    // The pairs store the base type, so only what the base class holds is kept of each event, and
    // the identifier has to be part of that.
    const std::pair<TrackingCustomEventArgument, const char*> events[] = {
        {ExitExperienceTrackingEventArgument(), "custom-experience_exit"},
        {DuzeButtonClickedTrackingEventArgument(), "vn-duze_button_clicked"},
        {PartyPanelAddUserButtonClickedTrackingEventArgument(), "vn-duze_add_user_to_party_button_clicked"},
        {TroubleshooterButtonClickedTrackingEventArgument(), "vn-troubleshooter_button_clicked"},
        {PartyPanelAvatarClickedTrackingEventArgument(7), "vn-duze_party_panel_avatar_clicked"},
    };
    for (const auto& [event, identifier] : events) EXPECT_EQ(event.EventIdentifier, identifier);
    EXPECT_EQ((*PartyPanelAvatarClickedTrackingEventArgument(7).Arguments)["avatar_index"], JsonValue("7"));
}

TEST(TrackingVocabulary, AStickerPlacementNamesOnlyWhatIsSet) {
    const TrackingContext placed(PhotoMomentStickerPlacement{.StickerId = "star", .Action = "moved_in_photo"});
    const TrackingContext::Reading reading = placed.Read();
    EXPECT_TRUE(reading.HasFullIdentifier);
    EXPECT_EQ(reading.Identifier, "iglu:com.tavo.orlapglobal/quda-photo_moment_sticker_placement/jsonschema/1-0-0");
    EXPECT_EQ(reading.TrackingData, JsonValue::Parse(R"({"sticker_id":"star","action":"moved_in_photo"})"));
    // A field that is not set is left out of the data altogether, not sent as an empty text.
    EXPECT_EQ(TrackingContext(PhotoMomentStickerPlacement{.Action = "deleted"}).TrackingData(),
              JsonValue::Parse(R"({"action":"deleted"})"));
}

TEST(TrackingVocabulary, PackageVersionsComeFromTheBuildsRecord) {
    EXPECT_EQ(VarnelPackagesInfo::GetVarnelPackageVersion(), "1.0.0");
    EXPECT_FALSE(VarnelPackagesInfo::GetPlatformPackageVersion().empty());
    LogCapture log;
    // A missing name and an unknown one both give an empty text; only the log line tells them
    // apart.
    EXPECT_EQ(VarnelPackagesInfo::GetPackageVersion(""), "");
    EXPECT_TRUE(log.Has("Package name is null or empty."));
    EXPECT_EQ(VarnelPackagesInfo::GetPackageVersion("com.example.unknown"), "");
    EXPECT_TRUE(log.Has("Key com.example.unknown not found in QudaPackagesInfo.json"));
}

} // namespace
} // namespace QudaPlatform::CoBuilding
