#pragma once

#include <string>
#include <type_traits>

#include "timeline-data/core/CoreTimelineDataBuilder.h"

namespace Sketch {

/// The ids of bricks, nodes, steps or sub-builds, separated by blanks; "-" stands for one that has none.
template <class Range>
std::string Ids(const Range& items) {
    std::string text;
    for (const auto& item : items) {
        Tavo::MekLib::OptionalText id;
        if constexpr (requires { item->PersistentId(); }) {
            id = item->PersistentId();
        } else if constexpr (requires { item->PersistentId; }) {
            id = item->PersistentId;
        } else {
            id = item->Id;
        }
        text += (text.empty() ? "" : " ") + (id && !id->empty() ? *id : "-");
    }
    return text;
}

/// The timeline data of the first instruction, unless the configuration names other roots.
inline std::shared_ptr<QudaPlatform::CoreTimelineData>
BuildTimelineData(std::shared_ptr<Tavo::MekLib::BuildingExperience> experience,
                  QudaPlatform::CoreTimelineBuilderConfiguration configuration = {}) {
    if (configuration.SubBuilds.empty()) configuration.SubBuilds = {experience->BuildingInstructions[0]->RootSubBuild};
    configuration.BuildingExperience = std::move(experience);
    return QudaPlatform::CoreTimelineDataBuilder(configuration).CoreTimelineData;
}

} // namespace Sketch
