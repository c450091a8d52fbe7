// An answer of the content service, read into each kind of record that its client decodes, as the client decodes it.

#include "content-client/models/AssetBundleManifestResponse.h"
#include "content-client/models/AvatarResponse.h"
#include "content-client/models/ConflictingElementsResponse.h"
#include "content-client/models/FpEnrichmentResponse.h"
#include "content-client/models/MissionsResponse.h"
#include "content-client/models/ProblemDetails.h"
#include "content-client/models/ProductResponse.h"
#include "content-client/models/ThemeStylingResponse.h"
#include "engine/json/Json.h"
#include "fuzz/FuzzSupport.h"

namespace {

using namespace QudaApiClient::Models;

// Reads the bytes as one kind of record and drops the result. A JsonException means the document
// did not fit that record; any other exception leaves the target and ends the run as a finding.
template <class Record>
void Read(std::string_view json) {
    try {
        Engine::Json::Deserialize<std::optional<Record>>(json, {.IgnoreNulls = true});
    } catch (const Engine::JsonException&) {
    }
}

} // namespace

// Each read parses the same bytes afresh and shares nothing with the others, so their order is
// free. An input refused as a ProductResponse still goes on to the reads below it, and an array
// such as ["a"] can fail the object records yet pass as the list of strings.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view json = Fuzzing::AsText(data, size);
    Read<AssetBundleManifestResponse>(json);
    Read<std::vector<AvatarResponse>>(json);
    Read<std::vector<Avatar>>(json);
    Read<ExistsResponse>(json);
    Read<ProductResponse>(json);
    Read<MissionsResponse>(json);
    Read<ThemeStylingResponse>(json);
    Read<FpEnrichmentResponse>(json);
    Read<std::vector<BuildingInstructionGeneratedStepImageResponse>>(json);
    Read<ConflictingElementsResponse>(json);
    Read<ProblemDetails>(json);
    Read<std::vector<std::string>>(json);
    return 0;
}
