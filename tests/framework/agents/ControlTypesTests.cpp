/*
 * Checks that noted control types are found by definition name or full name, and that the first
 * one wins when several share a definition name.
 */
#include "framework/agents/ControlTypes.h"

#include <gtest/gtest.h>

#include <utility>

namespace QudaPlatform {
namespace {

/// Classes of one template share their definition name.
template <int N>
struct Panel {};

template <int... N>
void NoteInOrder(std::integer_sequence<int, N...>) {
    (ControlTypes::Note(Engine::TypeOf<Panel<N>>()), ...);
}

TEST(ControlTypes, OfTwoClassesOfOneNameTheOneMadeFirstIsFound) {
    NoteInOrder(std::make_integer_sequence<int, 24>());
    const Engine::Type first = Engine::TypeOf<Panel<0>>();
    EXPECT_EQ(ControlTypes::Find(first.DefinitionName()), first);
    EXPECT_EQ(ControlTypes::Find(Engine::TypeOf<Panel<7>>().FullName()), Engine::TypeOf<Panel<7>>());
    EXPECT_EQ(ControlTypes::Find("QudaPlatform.NoSuchPanel"), std::nullopt);
}

} // namespace
} // namespace QudaPlatform
