/*
 * Checks that a type is read from the object itself and not from the reference to it, and that it
 * answers for its bases both by type and by name.
 */
#include "engine/core/Type.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

struct IWheeled {
    virtual ~IWheeled() = default;
};
template <class Load>
struct Vehicle : virtual IWheeled {};
struct Truck : Vehicle<int> {};

TEST(Type, KnowsNamesAndBasesOfTheMostDerivedClass) {
    const Truck truck;
    const Type type = TypeOf<IWheeled>(truck);
    EXPECT_EQ(type.Name(), "Truck");
    EXPECT_EQ(type.FullName(), "Engine.Truck");
    EXPECT_TRUE(type.Is(TypeOf<IWheeled>()));
    EXPECT_FALSE(type.Is(TypeOf<Vehicle<float>>()));
    // A base made from a template matches with or without its namespace and its argument.
    for (const char* name : {"Truck", "Vehicle", "Engine.Vehicle", "Engine.Vehicle<int>", "IWheeled"})
        EXPECT_TRUE(type.Is(name)) << name;
    EXPECT_FALSE(TypeOf<IWheeled>().Is("Truck"));
}

} // namespace
} // namespace Engine
