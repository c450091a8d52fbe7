#pragma once

#include "samples/service/ContentSource.h"

#include <cstddef>
#include <string>

namespace QudaPlatform::Samples::Hostile {

/// A document that a content service sends in place of a product's own, and the part of the address that it goes to:
/// the pair that `Fault::Route` and `Fault::Body` take.
struct Document {
    std::string Route;
    std::string Body;
};

/// The product's recipe, in which its first sub-model has this many paths, each with the cover of its first at an
/// address of its own. The service's origin is written into it, as the service does with its own documents.
Document RecipeWithPaths(ContentSource& content, const std::string& product, std::size_t paths,
                         std::string_view origin);

/// The instructions file of the product's first sub-model, in which the first step that brings a brick brings it
/// this many times.
Document InstructionsWithBricksInOneStep(ContentSource& content, const std::string& product, std::size_t bricks);

/// Where the copies of a brick stand that `InstructionsWithCopiesInOneStep` adds.
enum class Placement {
    /// In the very place of the brick.
    InPlace,
    /// Each a hair, 0.0002, along the first axis from the one before it, the first from the brick.
    AHairApart,
    /// Each in a place of its own: side by side, two studs apart, in a cube of places that starts at the brick.
    SideBySide,
};

/// The instructions file of the product's first sub-model, in which the first step that brings a brick brings this
/// many bricks in all: those it had, and copies of that brick, each with ids of its own, placed as asked.
Document InstructionsWithCopiesInOneStep(ContentSource& content, const std::string& product, std::size_t bricks,
                                         Placement placement = Placement::InPlace);

} // namespace QudaPlatform::Samples::Hostile
