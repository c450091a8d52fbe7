/*
 * Models the configuration document as plain records that the JSON layer fills and writes. Each
 * record lists its members beside their JSON keys in DESCRIBE, so a new member needs an entry
 * there as well as a declaration. ConfigurationContainer is the root, and everything else hangs
 * below its one member.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Describe.h"
#include "services/ab-tests/AbTestConfig.h"

namespace QudaPlatform {

/// A named endpoint.
struct ConfigAsset {
    std::string Name;
    std::string Url;

    DESCRIBE(ConfigAsset, (Name, Key("name")), (Url, Key("url")))
};

struct ServiceForEnvironment {
    std::string Environment;
    std::string Url;

    DESCRIBE(ServiceForEnvironment, (Environment, Key("environment")), (Url, Key("url")))
};

struct CustomValues {
    std::string AppVersion;
    std::string EnableNps;
    std::string NpsCompletionCondition;

    DESCRIBE(CustomValues, (AppVersion, Key("appversion")), (EnableNps, Key("enablenps")),
             (NpsCompletionCondition, Key("npscompletioncondition")))
};

/// Where the services are, and the platform's switches. The optional members are those that a loader insists on.
struct Configuration {
    std::string ContentLanguage;
    std::string Experience;
    // The switches are text, not bool: a value of "false" is a non-empty string, so code has to
    // compare the text and not just test for emptiness.
    std::string KillSwitch;
    std::string TavoTracking;
    std::string LiteTracking;
    std::string MinimumVersion;
    std::string Name;
    std::string NoTracking;
    std::string Platform;
    std::string Tracking;
    std::string TrackingSampling;
    std::string Version;
    std::string NpsUrl;
    std::string CustomerSupportUrl;
    // An optional list keeps "absent" apart from "present but empty", which a plain vector such as
    // StepImageBaseUrls cannot do.
    std::optional<std::vector<ConfigAsset>> Assets;
    std::optional<std::vector<ServiceForEnvironment>> QudaServices;
    std::vector<ServiceForEnvironment> StepImageBaseUrls;
    // The type is qualified because the member has the same name and would otherwise hide it
    // inside this struct.
    std::optional<QudaPlatform::CustomValues> CustomValues;
    std::vector<AbTestConfig> AbTests;

    // Most keys are all lower case, but "npsUrl", "customerSupportUrl" and "abTests" are not, so a
    // key cannot be derived from its member's name.
    DESCRIBE(Configuration, (ContentLanguage, Key("contentlanguage")), (Experience, Key("experience")),
             (KillSwitch, Key("killswitch")), (TavoTracking, Key("tavotracking")), (LiteTracking, Key("litetracking")),
             (MinimumVersion, Key("minimumversion")), (Name, Key("name")), (NoTracking, Key("notracking")),
             (Platform, Key("platform")), (Tracking, Key("tracking")), (TrackingSampling, Key("trackingsampling")),
             (Version, Key("version")), (NpsUrl, Key("npsUrl")), (CustomerSupportUrl, Key("customerSupportUrl")),
             (Assets, Key("assets")), (QudaServices, Key("qudaservices")),
             (StepImageBaseUrls, Key("stepimagebaseurls")), (CustomValues, Key("customvalues")),
             (AbTests, Key("abTests")))
};

/// The root of the configuration document.
struct ConfigurationContainer {
    std::optional<QudaPlatform::Configuration> Configuration;

    std::string ToString() const;

    DESCRIBE(ConfigurationContainer, (Configuration, Key("configuration")))
};

} // namespace QudaPlatform
