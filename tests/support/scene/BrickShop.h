#pragma once

#include "content/assets/BrickGeometryAsset.h"
#include "content/assets/DecorationAsset.h"
#include "instructions/model/Arena.h"
#include "scene/SceneBrickFactory.h"

namespace Testing {

/// Ids of the colour table.
namespace Plastic {
inline constexpr int WHITE = 1;
inline constexpr int GREY = 3;
inline constexpr int RED = 10;
inline constexpr int BLUE = 19;
inline constexpr int CLEAR_BLUE = 61;
} // namespace Plastic

/// Makes scene bricks from hand-made models, without any service.
///
///     BrickShop shop;
///     SceneBrick* red = shop.Block(Plastic::RED, {2, 0, 0});
class BrickShop {
public:
    /// A design whose "Shell" is a cube 1 across around the origin, with one knob on top.
    static constexpr int BLOCK = 301;
    static constexpr int PRINT_BRIEF = 77;

    BrickShop();

    /// A new design with that cube as its shell, to add to.
    QudaPlatform::BrickGeometryAsset* AddDesign(int id);
    /// Makes every object of the path that is missing.
    static Engine::SceneObject* AddNode(QudaPlatform::BrickGeometryAsset* design, std::string_view path,
                                        Engine::Vector3 position = {});
    /// The same, with a square 1 across that faces -z.
    static void AddSurface(QudaPlatform::BrickGeometryAsset* design, std::string_view path,
                           Engine::Vector3 position = {0, 0, -0.51f});
    /// A picture of one colour, for the bricks of `PRINT_BRIEF`.
    void AddPicture(const std::string& name, Engine::Color color);

    /// A brick of one rigid part. Positions are in the scene's frame.
    Tavo::MekLib::Brick* Describe(int color, Engine::Vector3 position = {}, int design = BLOCK);
    Tavo::MekLib::Part* AddPart(Tavo::MekLib::Brick* brick, int color, Engine::Vector3 position, int design = BLOCK);
    void AddBone(Tavo::MekLib::Part* part, Engine::Vector3 position);
    /// Holds every design and picture.
    Engine::Ref<QudaPlatform::BrickDraft> DraftOf(Tavo::MekLib::Brick* brick) const;
    QudaPlatform::SceneBrick* Build(Tavo::MekLib::Brick* brick) const;
    QudaPlatform::SceneBrick* Block(int color, Engine::Vector3 position = {}) {
        return Build(Describe(color, position));
    }
    /// Where the descriptions live, for a test that adds to them.
    Tavo::MekLib::Arena& Model() const { return *_model; }

private:
    std::shared_ptr<Tavo::MekLib::Arena> _model = std::make_shared<Tavo::MekLib::Arena>();
    Engine::Ref<QudaPlatform::CompoundDecorationAsset> _pictures;
    QudaPlatform::EntityList _assets;
    int _lastId = 0;
};

} // namespace Testing
