#pragma once

#include <string_view>
#include <vector>

#include "content/assets/BundleAsset.h"

namespace Engine {
class Texture2D;
}

namespace QudaPlatform {

/// One picture for a part.
class DecorationAsset final : public BundleAsset {
public:
    Ref<Texture2D> Decoration;

    using BundleAsset::BundleAsset;
    /// Wraps a picture that a sticker sheet owns, and which unloading therefore spares; invalid for null.
    explicit DecorationAsset(Texture2D* decoration);

    /// Takes the picture that has replaced this one on the sheet.
    void Borrow(const Ref<Texture2D>& decoration) { _borrowed = Decoration = decoration; }
    void UnloadResources() override;

private:
    void Construct() override;
    bool ReadContent() override;
    void ReportCorrupted() const override;
    void Register();
    bool Warn(const std::string& message) const;

    Handle<Texture2D> _borrowed;
};

/// All the pictures that are printed on one brick.
class CompoundDecorationAsset final : public BundleAsset {
public:
    std::vector<Ref<Texture2D>> Decorations;

    using BundleAsset::BundleAsset;

    void UnloadResources() override;
    std::string GetHumanifiedName() const override { return "Decoration"; }
    /// The picture of that name, or null.
    Texture2D* GetAtomicDecoration(std::string_view id) const;

private:
    bool ReadContent() override;
    void ReportCorrupted() const override;
};

} // namespace QudaPlatform
