#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Describe.h"

namespace QudaApiClient::Models {

/// The problem-details body of RFC 7807 with which the service explains a failure.
struct ProblemDetails {
    std::string Type;
    std::string Title;
    std::optional<std::int32_t> Status;
    std::string Detail;
    std::string Instance;

    DESCRIBE(ProblemDetails, Type, Title, Status, Detail, Instance)
};

} // namespace QudaApiClient::Models
