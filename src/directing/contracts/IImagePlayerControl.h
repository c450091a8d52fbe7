#pragma once

#include "framework/agents/IControl.h"
#include <string>

namespace Engine {
class Texture;
}

namespace QudaPlatform {

struct ImagePlayerConfiguration {
    bool ShowName = false;
    /// The picture's address in the disk cache.
    std::string ContentPath{};
    std::string ContentName{};
    /// Shown in place of `ContentPath`; it stays the caller's.
    Ref<Texture> Content{};
};

/// A story picture that the builder can zoom and pan.
class IImagePlayerControl : public virtual IControl {
public:
    virtual void Show(const ImagePlayerConfiguration& configuration) = 0;
    virtual void Hide() = 0;
};

} // namespace QudaPlatform
