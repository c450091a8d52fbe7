/*
 * Pins down the constants and tables on which connecting rests: the brick units, the two layers
 * that hold connection fields, and the match tables for planar and axle points. The tables are
 * checked in two ways, by comparing every pair of types with its mirror image and by naming a few
 * pairs with their expected interaction. Nothing is placed in a scene; the tests call static
 * functions and compare values.
 */
#include <gtest/gtest.h>

#include "scene/RenderConstants.h"
#include "scene/connectivity/AxleField.h"
#include "scene/connectivity/PlanarFeature.h"

namespace {

using namespace QudaPlatform;
using Planar = PlanarFeature::PlanarConnectionType;
using Axle = AxleFeature::AxelType;
using enum ConnectionInteraction;

TEST(BrickUnits, AreMultiplesOfOneUnitInSinglePrecision) {
    // Being volatile, the unit is read at run time and multiplied there, so the constants are
    // compared with a product computed in the running program.
    volatile float unit = BrickUtility::LU_1;
    EXPECT_EQ(BrickUtility::LU_5, 5 * unit);
    // Five rounded units don't give the float nearest to 0.4. Code that compares for equality must
    // use the constant and not the literal.
    EXPECT_NE(BrickUtility::LU_5, 0.4f);
    EXPECT_EQ(BrickUtility::LU_10, 10 * unit);
}

TEST(BrickUnits, PutConnectionFieldsOnTwoLayersThatNothingDrawsAndThatTheEngineKnows) {
    using namespace RenderConstants;
    const int connector = BrickUtility::LayerOf(BrickUtility::ConnectivityConnectorLayerName);
    const int receptor = BrickUtility::LayerOf(BrickUtility::ConnectivityReceptorLayerName);
    // GetMask() returns the number of a layer here, not a bit mask. Layers::Mask turns such a
    // number into a bit, as the combined mask below shows, so the two must not be mixed up.
    EXPECT_EQ(connector, SPECIAL_LAYER.GetMask());
    EXPECT_EQ(receptor, SHADOW_BASE_LAYER.GetMask());
    EXPECT_EQ(CONNECTIVITY_CONNECTOR_LAYER.GetMask(), connector);
    EXPECT_EQ(BrickUtility::ConnectivityMask(), Layers::Mask(connector) | Layers::Mask(receptor));
    // The exact complement: each layer is in one of the two masks and none is in both.
    EXPECT_EQ(BrickUtility::IgnoreMask(), ~BrickUtility::ConnectivityMask());
    // A field of one kind looks for the other, unless it is asked for both.
    EXPECT_EQ(ConnectionField::GetMask(FieldKind::receptor, false), Layers::Mask(connector));
    EXPECT_EQ(ConnectionField::GetMask(FieldKind::connector, false), Layers::Mask(receptor));
    EXPECT_EQ(ConnectionField::GetMask(FieldKind::connector, true), BrickUtility::ConnectivityMask());
    // Every drawn layer keeps a number of its own.
    for (const RenderingLayer* drawn :
         {&OPAQUE_LAYER, &TRANSPARENT_LAYER, &GHOST_LAYER, &SILHOUETTE_LAYER, &INVISIBLE_LAYER, &DEBUG_LAYER})
        EXPECT_FALSE(Layers::Contains(BrickUtility::ConnectivityMask(), drawn->GetMask())) << drawn->name;
}

TEST(PlanarTypes, MatchBySymmetricTable) {
    // Symmetry matters because either point of a pair may be the one that asks. The loop casts
    // plain numbers to the enum, so the types have to run from 0 to TYPE_COUNT - 1 without gaps.
    for (int a = 0; a < PlanarFeature::TYPE_COUNT; ++a)
        for (int b = 0; b < PlanarFeature::TYPE_COUNT; ++b)
            ASSERT_EQ(PlanarFeature::Match(Planar(a), Planar(b)), PlanarFeature::Match(Planar(b), Planar(a)))
                << a << " " << b;
    // Ignore and Reject are different results: an ignoring pair merely doesn't join, whereas a
    // rejecting one forbids the connection.
    struct Case {
        Planar a, b;
        ConnectionInteraction expected;
    };
    for (const auto& [a, b, expected] : std::vector<Case>{{Planar::knob, Planar::tube, Hinge},
                                                          {Planar::knob, Planar::knob, Reject},
                                                          {Planar::squareKnob, Planar::squareAntiKnob, Fixed},
                                                          {Planar::drumonLeftTop, Planar::drumonLeftBottom, Fixed},
                                                          {Planar::brindoKnob, Planar::brindoTube, Hinge},
                                                          {Planar::antiKnob, Planar::voidFeature, Ignore},
                                                          {Planar::tinyPin, Planar::tinyPinReceptor, Hinge}})
        EXPECT_EQ(PlanarFeature::Match(a, b), expected) << EnumName(a) << " " << EnumName(b);
}

TEST(PlanarTypes, AreConnectableUnlessTheirRowHoldsNothingThatJoins) {
    // A point without a field is enough, since the answer depends on its type.
    PlanarFeature point(nullptr);
    for (int type = 0; type < PlanarFeature::TYPE_COUNT; ++type) {
        point.ConnectionType = Planar(type);
        // The complete list of types that join nothing. A new type is expected to be connectable
        // unless it is added here.
        const bool never = Contains(std::vector{Planar::edge, Planar::edgeGap, Planar::knobReject, Planar::voidFeature,
                                                Planar::brindoKnobReject},
                                    point.ConnectionType);
        EXPECT_EQ(point.IsConnectableType(), !never) << EnumName(point.ConnectionType);
    }
}

TEST(AxleTypes, MatchBySymmetricTable) {
    for (int a = 0; a < AxleFeature::TYPE_COUNT; ++a)
        for (int b = 0; b < AxleFeature::TYPE_COUNT; ++b)
            ASSERT_EQ(AxleFeature::Match(Axle(a), Axle(b)), AxleFeature::Match(Axle(b), Axle(a))) << a << " " << b;
    // What a cross axle may do depends on the hole: in a cross hole the result is Prismatic, in a
    // round one Cylindrical. Two receptors reject each other, and a tiny pin ignores a round hole.
    struct Case {
        Axle a, b;
        ConnectionInteraction expected;
    };
    for (const auto& [a, b, expected] :
         std::vector<Case>{{Axle::roundAxleConnector, Axle::roundAxleReceptor, Hinge},
                           {Axle::crossAxleConnector, Axle::crossAxleReceptor, Prismatic},
                           {Axle::crossAxleConnector, Axle::roundAxleReceptor, Cylindrical},
                           {Axle::tinyPinConnector, Axle::roundAxleReceptor, Ignore},
                           {Axle::roundAxleReceptor, Axle::crossAxleReceptor, Reject}})
        EXPECT_EQ(AxleFeature::Match(a, b), expected) << EnumName(a) << " " << EnumName(b);
}

} // namespace
