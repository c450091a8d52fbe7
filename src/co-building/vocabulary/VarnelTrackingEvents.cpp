/*
 * Fills the co-building analytics events with their arguments and reads package versions from a
 * bundled JSON resource. An event gets its identifier, and any argument of its own, while it is
 * constructed; the party's state is added only when a caller then calls SetPartyInfo. The version
 * getters all end in one lookup that reads the resource anew on each call and answers failures
 * with an empty string and a log line.
 */
#include "co-building/vocabulary/VarnelTrackingEvents.h"

#include <fmt/format.h>

#include "co-building/protocol/Session.h"
#include "engine/core/Log.h"
#include "engine/json/JsonValue.h"
#include "engine/storage/Resources.h"

namespace QudaPlatform::CoBuilding {

namespace Arguments = VarnelTrackingArgumentConstants;
namespace Events = VarnelTrackingEventConstants;

// None of the constructors below calls this, so an event carries party data only if its sender
// asks for it. With a null session the event keeps the arguments it already had.
void VarnelTrackingEventArgument::SetPartyInfo(const CoBuilding::Session* session) {
    if (!session) return;
    // A fixed word fills the argument, so the key is present in the event without the real id.
    Set(Arguments::SessionId, "none");
    Set(Arguments::NoMoreSteps, session->HasNoMoreSteps());
    Set(Arguments::BuildersCount, int(session->Builders().size()));
    // A session without progress sends an empty string, which keeps it apart from a progress of
    // zero.
    Set(Arguments::SessionProgress, session->Progress ? std::to_string(*session->Progress) : std::string());
}

ExitExperienceTrackingEventArgument::ExitExperienceTrackingEventArgument()
    : VarnelTrackingEventArgument(Events::EXPERIENCE_EXIT) {}

DuzeButtonClickedTrackingEventArgument::DuzeButtonClickedTrackingEventArgument()
    : VarnelTrackingEventArgument(Events::DUZE_BUTTON_CLICKED) {}

PartyPanelAddUserButtonClickedTrackingEventArgument::PartyPanelAddUserButtonClickedTrackingEventArgument()
    : VarnelTrackingEventArgument(Events::ADD_USER_TO_PARTY_BUTTON_CLICKED) {}

PartyPanelAvatarClickedTrackingEventArgument::PartyPanelAvatarClickedTrackingEventArgument(int avatarIndex)
    : VarnelTrackingEventArgument(Events::PARTY_PANEL_AVATAR_CLICKED), AvatarIndex(avatarIndex) {
    // The index is sent as text, 2 as "2". It is copied at construction, so a later change to the
    // AvatarIndex field doesn't reach the argument.
    Set(Arguments::AvatarIndex, std::to_string(avatarIndex));
}

TroubleshooterButtonClickedTrackingEventArgument::TroubleshooterButtonClickedTrackingEventArgument()
    : VarnelTrackingEventArgument(Events::TROUBLESHOOTER_BUTTON_CLICKED) {}

// The caller chooses the identifier here, unlike in the events above. The time is rounded to two
// decimals and sent as text: 3.14159 becomes "3.14" and 65.5 becomes "65.50".
TimeSpentTrackingEventArgument::TimeSpentTrackingEventArgument(std::string eventIdentifier, double timeSpent)
    : VarnelTrackingEventArgument(std::move(eventIdentifier)) {
    // The format knows no locale.
    Set(Arguments::TimeSpent, fmt::format("{:.2f}", timeSpent));
}

namespace VarnelPackagesInfo {

// The log messages below spell this name out themselves, so a rename has to change them as well.
constexpr auto RESOURCE = "QudaPackagesInfo";

// Versions are stored under the package's full name, while the branch and commit have plain keys
// in the same top-level object.
std::string GetVarnelPackageVersion() { return GetPackageInfoValueFromJsonFile("com.tavo.sdk.quda.varnel"); }
std::string GetPlatformPackageVersion() { return GetPackageInfoValueFromJsonFile("com.tavo.sdk.quda.platform"); }
std::string GetGitBranch() { return GetPackageInfoValueFromJsonFile("branch"); }
std::string GetGitCommit() { return GetPackageInfoValueFromJsonFile("commit"); }

// An empty name is stopped before the resource is read, so it is logged as an error by the
// caller's fault and not as a missing key.
std::string GetPackageVersion(const std::string& packageName) {
    if (packageName.empty()) {
        Log::Error("Package name is null or empty.");
        return "";
    }
    return GetPackageInfoValueFromJsonFile(packageName);
}

// An empty result can mean a missing resource, a missing key, a failed read or a value that is
// itself empty; only the log tells them apart.
std::string GetPackageInfoValueFromJsonFile(const std::string& key) {
    try {
        const std::optional<std::string> text = Resources::LoadText(RESOURCE);
        if (!text) {
            Log::Warning("QudaPackagesInfo.json not found in Resources folder");
            return "";
        }
        const JsonValue values = JsonValue::Parse(*text);
        // A string is returned as its content. Any other type goes through ToString, so a number
        // in the file still gives a usable text.
        if (const JsonValue* value = values.Find(key)) return value->IsString() ? value->AsString() : value->ToString();
        Log::Warning("Key " + key + " not found in QudaPackagesInfo.json");
    } catch (const std::exception& failure) {
        // Malformed JSON that makes the parser throw a standard exception ends here, so asking for
        // a version doesn't interrupt the caller.
        Log::Error(std::string("Failed to read value from JSON file: ") + failure.what());
    }
    // Reached after a missing key and after a caught exception; both have been logged by now.
    return "";
}

} // namespace VarnelPackagesInfo

} // namespace QudaPlatform::CoBuilding
