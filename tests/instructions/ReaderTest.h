/*
 * Shares a fixture and helpers among the reader tests: files are read into models that the fixture
 * keeps, and tests receive references into them.
 */
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/instructions/InstructionFiles.h"

namespace Testing {

using namespace Tavo::MekLib;
using testing::ElementsAre;
using testing::IsEmpty;

/// Reads small files and keeps their models alive until the test ends.
class ReaderTest : public testing::Test {
protected:
    BuildingExperience& Read(const std::string& xml, BuildingExperienceFactory::Options options = {}) {
        // The vector holds pointers, so references handed out earlier stay valid when a later read
        // makes it grow.
        return *_experiences.emplace_back(BuildingExperienceFactory::Create(xml, options));
    }

    /// See `FileWithSteps`.
    BuildingInstruction& ReadInstruction(ZemoraVersion version, std::string_view steps) {
        return *Read(FileWithSteps(version, steps)).BuildingInstructions.at(0);
    }

    /// The first of the "Step" elements.
    Step& ReadStep(ZemoraVersion version, const std::string& steps) {
        return *ReadInstruction(version, "<Steps>" + steps + "</Steps>").RootSubBuild->Steps.at(0);
    }

private:
    std::vector<std::shared_ptr<BuildingExperience>> _experiences;
};

template <class Named>
std::vector<std::string> NamesOf(const std::vector<Named*>& objects) {
    std::vector<std::string> names;
    // An object without a name still gets an entry, so the result has one text for each object, in
    // order.
    for (const Named* object : objects) names.push_back(object->Name.value_or("(none)"));
    return names;
}

} // namespace Testing
