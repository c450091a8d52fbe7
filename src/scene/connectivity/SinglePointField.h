#pragma once

#include <memory>

#include "scene/connectivity/ConnectionField.h"

namespace QudaPlatform {

/// The point of a fixed, hinge or ball field. Two points of one class join as `JOIN` when their type ids are equal.
template <class Self, class TField, ConnectionInteraction JOIN>
class SinglePointFeature : public Connection {
public:
    int TypeId = 0;

    using Connection::Connection;

    /// Null when the owner is of another class.
    TField* Field() const { return dynamic_cast<TField*>(Connection::Field()); }

    ConnectionInteraction MatchTypes(const Connection* rhs) const override {
        const auto* other = dynamic_cast<const Self*>(rhs);
        if (!other) return ConnectionInteraction::Ignore;
        return other->TypeId == TypeId ? JOIN : ConnectionInteraction::Reject;
    }

    /// Whether the two points sit together now, within 0.1, and their fields agree as the kind requires.
    bool CheckConnectionTransformationValid(const Self* rhs, ConnectionInteraction& match) const {
        if (!rhs) {
            match = ConnectionInteraction::Reject;
            return false;
        }
        match = MatchTypes(rhs);
        if (match == ConnectionInteraction::Reject) return false;
        const Transform& own = *Require(Field()).GetTransform();
        const Transform& other = *Require(rhs->Field()).GetTransform();
        return (own.Position() - other.Position()).SqrMagnitude() < 0.01f &&
               static_cast<const Self&>(*this).AgreesWith(own, other);
    }
};

/// A field of one point that joins at most one partner, always at both ends: fixed, hinge and ball fields.
template <class Self, class TFeature>
class SinglePointField : public ConnectionField {
public:
    std::unique_ptr<TFeature> Feature;
    Handle<Self> ConnectedField;

    /// Joins the point's field, dropping the old partners of both; a null point only drops this field's partner.
    void Connect(TFeature* dst) {
        Self* other = dst ? dst->Field() : nullptr;
        if (!dst) {
            if (Self* partner = ConnectedField) partner->ConnectedField = nullptr;
            ConnectedField = nullptr;
            return;
        }
        if (!other || other == this || other == ConnectedField.Get()) return;
        if (Self* partner = ConnectedField) partner->ConnectedField = nullptr;
        ConnectedField = other;
        // The partner drops its own old partner and links back, and stops when it arrives here again.
        other->Connect(Feature.get());
    }

    void Disconnect(const TFeature& point) {
        Self* other = point.Field();
        if (!other || other != ConnectedField.Get()) return;
        other->ConnectedField = nullptr;
        ConnectedField = nullptr;
    }

    static void Disconnect(const std::pair<Self*, Self*>& pair) {
        if (pair.first && pair.second) pair.first->Disconnect(*pair.second->Feature);
    }

    ConnectionPairSet QueryConnections(bool& reject, bool bothKinds, const FieldSet* onlyConnectTo) override {
        reject = false;
        ConnectionPairSet result;
        const Transform& transform = *GetTransform();
        const float extent = Self::QUERY_HALF_SIZE;
        const auto volume = CollisionShape::Box(transform.Position(), {extent, extent, extent}, transform.Rotation());
        this->template ForEachCandidate<Self>(volume, bothKinds, onlyConnectTo, [&](Self& candidate) {
            ConnectionInteraction match;
            const bool valid = Feature->CheckConnectionTransformationValid(candidate.Feature.get(), match);
            if (!valid && match == ConnectionInteraction::Reject) {
                reject = true;
                result.clear();
                result.insert({Feature.get(), candidate.Feature.get()});
                return false;
            }
            if (valid && Connection::IsConnectable(match)) result.insert({Feature.get(), candidate.Feature.get()});
            return true;
        });
        return result;
    }

    FieldSet DisconnectAll() override {
        return DisconnectWhere([](const Self&) { return true; });
    }

    FieldSet DisconnectAllInvalid() override {
        return DisconnectWhere([&](const Self& partner) {
            ConnectionInteraction match;
            return !Feature->CheckConnectionTransformationValid(partner.Feature.get(), match);
        });
    }

    FieldSet DisconnectInverse(const SceneBrickSet& bricksToKeep) override {
        return DisconnectWhere(
            [&](const Self& partner) { return !bricksToKeep.contains(Handle<SceneBrick>(partner.Brick())); });
    }

private:
    template <class Drop>
    FieldSet DisconnectWhere(Drop drop) {
        Self* partner = ConnectedField;
        if (!partner || !drop(*partner)) return {};
        partner->ConnectedField = nullptr;
        ConnectedField = nullptr;
        return {Handle<ConnectionField>(partner)};
    }
};

} // namespace QudaPlatform
