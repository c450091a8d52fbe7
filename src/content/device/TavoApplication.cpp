/*
 * Provides an application's version, its platform tag, a rounded memory size and a connection
 * check. The version text is read and parsed when the component is created; the other answers are
 * static and need no instance.
 */
#include "content/device/TavoApplication.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "content/configuration/AppPreferences.h"
#include "content/loading/NetworkUtils.h"
#include "engine/core/Collections.h"
#include "engine/device/Device.h"
#include "engine/math/Math.h"
#include "engine/storage/Files.h"
#include "engine/storage/Resources.h"
#include "engine/storage/Settings.h"
#include "engine/text/Format.h"
#include "engine/text/Strings.h"

namespace QudaPlatform {

VersionNumber VersionNumber::Parse(std::string_view text) {
    const std::vector<int> parts = Map(Strings::Split(text, '.'), Numbers::Parse<int>);
    // The size tests come first because std::ranges::min must not be given an empty list.
    if (parts.size() < 2 || parts.size() > 4 || std::ranges::min(parts) < 0)
        throw FormatException(Format("'{0}' is not a version number.", text));
    return {parts};
}

// Parts are kept as written, so "1.2" and "1.2.0" stay different texts and compare as unequal,
// with the shorter one lower.
std::string VersionNumber::ToString() const { return JoinText(Parts, "."); }

void TavoApplication::OnCreate() { AppVersion = VersionNumber::Parse(VersionText()); }

// The sources are tried in order: the preferences object, the packaged "Prefs" text, then the
// settings.
std::string TavoApplication::VersionText() const {
    if (AppPreferences) return AppPreferences->AppVersion();
    if (const std::optional<std::string> preferences = Resources::LoadText(AppName() + "/Prefs"))
        return DivavEVE::Preferences(*preferences).GetPrefAsString("Version");
    return Settings::GetString("application.version");
}

std::string TavoApplication::PlatformTag() {
    // A library never sees the arguments of `main`.
    static const auto commandLine =
        Strings::Split(Files::TryReadText("/proc/self/cmdline").value_or(""), '\0', Strings::EmptyPieces::Remove);
    return PlatformTag(commandLine);
}

std::string TavoApplication::PlatformTag(const std::vector<std::string>& commandLine) {
    // Stopping one short guarantees a value after the flag, so a trailing "-platformTag" is
    // ignored. The first match wins, ahead of the environment variable.
    for (std::size_t index = 0; index + 1 < commandLine.size(); ++index)
        if (Strings::EqualsIgnoreCase(commandLine[index], "-platformTag"))
            return Strings::ToLower(commandLine[index + 1]);

    const char* variable = std::getenv("TAVO_PLATFORM_TAG");
    return variable && *variable ? Strings::ToLower(variable) : "android";
}

int TavoApplication::MemorySize() {
    const auto memory = static_cast<unsigned>(Math::Clamp(Device::Facts().MemoryMegabytes, 512, 2048));
    const unsigned below = std::bit_floor(memory);
    // Rounds to the nearer power of two, with the midpoint going up: 1500 is 476 above 1024 and
    // gives 1024, while 1536 is 512 above and gives 2048.
    return static_cast<int>(memory - below < below / 2 ? below : 2 * below);
}

bool TavoApplication::HasInternetConnection() {
    return NetworkUtils::HasInternetConnectionSync(NetworkUtils::PROBE_TIMEOUT,
                                                   Settings::GetString("origins.probe") + "/", true);
}

} // namespace QudaPlatform
