#pragma once

#include <string>

namespace QudaPlatform::CoBuilding {

/// What the experience hands to the session manager once a session has loaded: the sub-model's closing video.
struct ExperienceOptions {
    std::string AssemblyVideoUrl;
    std::string AssemblyVideoCoverUrl;
};

} // namespace QudaPlatform::CoBuilding
