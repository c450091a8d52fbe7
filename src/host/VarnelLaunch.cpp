/*
 * Turns a launch payload into load arguments, resolving the backend name first so that an unknown
 * one throws before anything is filled in.
 */
#include "host/VarnelLaunch.h"

#include "engine/core/Exception.h"

namespace QudaPlatform {

CoBuilding::VarnelExperienceLoadArgs VarnelLoadArgsFrom(const LaunchArgsVarnel& launch, bool useLocalServer) {
    const std::optional<ServiceBackend> backend = EnumFromName<ServiceBackend>(launch.ServiceBackend, true);
    if (!backend) throw ArgumentException("'" + launch.ServiceBackend + "' is no service backend.");

    CoBuilding::VarnelExperienceLoadArgs loadArgs;
    loadArgs.SkuId = launch.ProductNumber;
    loadArgs.SessionId = launch.SessionId;
    loadArgs.FranchiseOverride = "None";
    loadArgs.Continue = launch.Continue;
    loadArgs.ResetSession = launch.ResetSession;
    // The local server wins over whatever user the launch names; only without it does an empty id
    // become NIL_USER_ID, so the field is not left blank for a launch without a user.
    loadArgs.TavoUserGuid = useLocalServer ? "offline" : launch.UserId.empty() ? NIL_USER_ID : launch.UserId;
    loadArgs.Locale = launch.Locale;
    loadArgs.SessionIdPrefix = useLocalServer ? "Builder_VNTest" : "";
    loadArgs.VarnelConfigSource = EnumName(*backend);
    return loadArgs;
}

} // namespace QudaPlatform
