#pragma once

#include "agents/look-alikes/IConflictingElementsControl.h"
#include "content/drafts/BrickDraft.h"
#include "engine/async/Routine.h"
#include "engine/ui/widgets/Selectable.h"
#include "framework/agents/Presentation.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform {

/// The entry of the parts panel that is compared, and its picture there.
struct ComparedEntry {
    Handle<SceneBrick> EopBrick;
    int Counter = 0;
    Ref<Engine::Texture> Texture;
    Rect SpriteRect;
    Vector2 RenderTextureSize;
    Rect EopBrickScreenSpaceRect;
};

/// One picture of the row, which owns its texture.
class BrickImage final : public UiComponent {
public:
    static Ui::Node Template();

    void SetSprite(Texture* texture, Rect uvRect, Vector2 size);
    void SetCount(int count);
    void AnimateCountLabel(bool enabled);
    void ToggleCount();

private:
    void OnDestroy() override;

    Handle<RawImage> _brickImage;
    Handle<Text> _count;
    Handle<CanvasGroup> _countContainer;
};

/// Flies an entry out of the parts panel into a row with its look-alikes, all at one scale, and back again.
class ConflictingElementsPresentation final : public Presentation {
public:
    static Ui::Node Template();

    /// At the end of `Hide`.
    Action<> Closed;

    void SetImageService(IImageService* imageService);
    void SetFranchiseColor(Color color) { _widgetBackground->SetColor(color); }
    void ShowConflictingElements(std::vector<BrickInfo> conflicts, ComparedEntry entry);
    void Clear();

    void Show(Action<> onComplete) override;
    void ShowImmediate() override;
    /// Closes the comparison, and runs `Closed` in place of the callback.
    void Hide(Action<> onComplete) override;
    void HideImmediate() override;

private:
    void OnCreate() override;

    Routine Open(std::vector<BrickInfo> conflicts, ComparedEntry entry);
    Routine Close();
    Routine Fly(Handle<RectTransform> picture, Vector3 to, float fromScale, float toScale);
    Routine AddDivider(float x, float height);

    BrickImage* CreateUiForBrick(Texture* texture, Rect uvRect, Vector2 size, int count);
    BrickImage* PictureOf(const BrickInfo& brick, std::string name);
    void AddEntryPicture(const ComparedEntry& entry);
    /// Scales the pictures to the panel, and gives the x of each.
    std::vector<float> FitRow();
    Vector2 RowSize() const;
    float RowHeightLimit() const;
    void AddVerdicts();
    /// The scale at which the entry's picture is as wide as it was in the parts panel.
    float EntryScale() const;
    void ClearContent();

    Handle<CanvasGroup> _mainCanvasGroup;
    Handle<RectTransform> _rootPanel;
    Handle<CanvasGroup> _mainPanel;
    Handle<Image> _widgetBackground;
    Handle<RectTransform> _bricksPanel;

    Handle<IImageService> _imageService;
    /// The entry's own comes first.
    std::vector<Handle<BrickImage>> _brickImages;
    Rect _eopItemScreenSpaceRect;
    Routine _runningRoutine;
    Routine _panelFade;
};

} // namespace QudaPlatform
