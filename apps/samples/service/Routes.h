#pragma once

#include "samples/service/ContentSource.h"

namespace QudaPlatform::Samples {

using Query = std::multimap<std::string, std::string>;

struct Answer {
    std::string Body;
    std::string ContentType;
};

/// What the service answers to a path and its query, both decoded; nothing for what it does not know.
std::optional<Answer> Route(ContentSource& content, std::string_view path, const Query& query);

} // namespace QudaPlatform::Samples
