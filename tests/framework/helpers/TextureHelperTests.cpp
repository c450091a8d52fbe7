/*
 * Runs the trimming, saving, blitting and scaling helpers on small textures whose results can be
 * worked out by hand. WithBlock supplies a block with one green corner, so a single pixel lookup
 * shows both where the block landed and whether it was flipped. The tests also pin ownership:
 * trimming uses up its input unless it returns that same texture.
 */
#include "engine/graphics/Graphics.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "framework/helpers/TextureExtensions.h"
#include "framework/helpers/TextureHelpers.h"
#include "support/engine/Pixels.h"

namespace QudaPlatform {
namespace {

using namespace Testing;
using TextureHelpers = GraphicsTest;

/// A transparent square with a red block, whose lower left pixel is green.
Ref<Texture2D> WithBlock(int side, RectInt block) {
    const auto texture = Make<Texture2D>(side, side);
    // Without this return, an empty block would still get a green pixel at 0, 0.
    if (block.width == 0) return texture;
    texture->SetPixels(block, std::vector(block.width * block.height, Color::Red));
    texture->SetPixel(block.x, block.y, Color::Green);
    texture->Apply();
    return texture;
}

TEST_F(TextureHelpers, TrimToTheBoxOrToWholeBlocks) {
    struct Case {
        int Side;
        RectInt Block;
        int Padding;
        /// The size of each result, and where the block starts in it.
        RectInt Tight;
        RectInt Blocks;
    };
    // In the first row, one pixel with a padding of 2 gives 1 + 2 + 2 = 5. Rounded up to 8, the 3
    // extra pixels are split 1 before and 2 after, so the block starts at 3. In the second row the
    // block touches the right edge, so the window shifts left to stay inside. In the third, 5
    // rounds up to 8, wider than the 6 pixel source. An empty texture gives the smallest size, 1
    // or 4.
    const Case cases[] = {{20, {10, 10, 1, 1}, 2, {2, 2, 5, 5}, {3, 3, 8, 8}},
                          {20, {19, 0, 1, 2}, 0, {0, 0, 1, 2}, {3, 0, 4, 4}},
                          {6, {0, 1, 5, 2}, 0, {0, 0, 5, 2}, {1, 1, 8, 4}},
                          {8, {0, 0, 8, 8}, 1, {0, 0, 8, 8}, {0, 0, 8, 8}},
                          {20, {}, 2, {0, 0, 1, 1}, {0, 0, 4, 4}}};
    for (const Case& trim : cases) {
        for (const bool toBlocks : {false, true}) {
            const Ref<Texture2D> input = WithBlock(trim.Side, trim.Block);
            const auto result = toBlocks ? TrimTransparentToMultipleOf4(input, trim.Padding)
                                         : TrimTransparent(input.Get(), trim.Padding);
            const RectInt expected = toBlocks ? trim.Blocks : trim.Tight;
            EXPECT_EQ(result->Size(), (Vector2Int{expected.width, expected.height}));
            EXPECT_EQ(result->GetPixel(expected.x, expected.y), trim.Block.width > 0 ? Color::Green : Color::Clear);
            // The input survives exactly when it is the result, as in the 8 by 8 row, where
            // nothing can be cut.
            EXPECT_EQ(input.IsAlive(), result.Get() == input.Get());
        }
    }
    EXPECT_EQ(Utils::TrimImage(WithBlock(8, {2, 1, 4, 3}))->Size(), (Vector2Int{4, 3}));
    // A block one pixel wide leaves the image at its full size.
    EXPECT_EQ(Utils::TrimImage(WithBlock(8, {2, 1, 1, 3}))->Size(), (Vector2Int{8, 8}));
}

TEST_F(TextureHelpers, ARenderedTargetIsTrimmedAndSavedTheRightWayUp) {
    const auto target = Make<RenderTexture>(16, 16);
    Graphics::Blit(WithBlock(16, {3, 5, 2, 2}), *target);
    const auto path = Folders::Data() / "new folder" / "block.png";
    SaveAsPNGTrimmed(target, path, 1);
    const Ref<Texture2D> loaded = Utils::LoadTextureFromImage(path);
    EXPECT_EQ(loaded->Size(), (Vector2Int{4, 4}));
    // With a padding of 1 the 2 by 2 block starts at 1, 1; flipped rows would put green at 1, 2.
    EXPECT_EQ(loaded->GetPixel(1, 1), Color::Green);
    EXPECT_EQ(CropTexture(loaded)->ToBitmap(), loaded->ToBitmap());

    // This uses up the target, so it has to follow the PNG save, which left it alive.
    const Ref<RenderTexture> trimmed = TrimTransparent(target.Get());
    EXPECT_FALSE(target.IsAlive());
    SaveAsTGA(ToTexture2D(trimmed), path);
    // Comparing the whole file pins the header and the row and channel order along with the
    // pixels.
    EXPECT_EQ(Files::ReadBytes(path), (Bytes{0, 0,   2, 0, 0, 0,   0, 0, 0,   0, 0, 0,  2, 0, 2, 0, 24, 0, //
                                             0, 255, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255}));
}

TEST_F(TextureHelpers, FillBlitAndScale) {
    const auto material = Make<Material>("Unlit/Transparent");
    material->SetMainColor(Color::Cyan);
    // Green is the one channel that yellow and cyan share, so tinting one with the other leaves
    // green.
    const Ref<Texture2D> tinted =
        Utils::BlitTextures(Utils::CreateTextureForColor(Color::Yellow.WithAlpha(0), 4, 4), material);
    const Ref<Texture2D> scaled = Utils::ScaleTexture(Utils::CopyTexture(tinted), 8, 2);
    EXPECT_EQ(CountPixels(scaled->ToBitmap(), Color::Green), 16);
}

} // namespace
} // namespace QudaPlatform
