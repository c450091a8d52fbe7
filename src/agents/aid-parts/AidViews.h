#pragma once

#include "ui-kit/Kit.h"

namespace QudaPlatform {

// What the views of the building aids have in common.

/// A green disc with a check mark, or a red one with a cross.
Ui::Node VerdictMark(std::string name, bool isRight, float size);

/// Shows the texture, and gives the aspect fitter on the same object its shape.
void ShowFitted(RawImage& image, Texture* texture);

/// Takes the object out of sight and out of its layout at once, and destroys it at the end of the frame.
void Discard(const SceneNode& node);

} // namespace QudaPlatform
