/*
 * Drives text fields with injected keys, taps and drags and checks their text, caret, selection,
 * clipboard use and events. The TextFields fixture builds one field and records its change and
 * end-of-edit events, so that a test can compare whole sequences. Type and PressWith run frames
 * after the input, so that it has been handled when a check follows. An hb_shape defined here
 * counts characters before it hands on to the library, which lets one test bound the cost of
 * shaping.
 */
#include "engine/input/Input.h"
#include "engine/ui/widgets/Widgets.h"
#include "support/engine/Frames.h"
#include "support/engine/Gestures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <dlfcn.h>

namespace {

/// The characters that the shaper has been handed, by every face and on any thread.
std::atomic<std::size_t> shapedCharacters{0};

} // namespace

// Stands in for the shaper's entry point in this program, so that a test counts the shaping that texts cost; the
// shaping itself is the library's.
extern "C" {
struct hb_font_t;
struct hb_buffer_t;
struct hb_feature_t;
unsigned hb_buffer_get_length(const hb_buffer_t* buffer);

// The program's own symbol is found before the shared library's, so calls to hb_shape land here.
// RTLD_NEXT then looks up the definition that comes after this one; calling hb_shape by name would
// recurse without end.
void hb_shape(hb_font_t* font, hb_buffer_t* buffer, const hb_feature_t* features, unsigned featureCount) {
    using Shape = void (*)(hb_font_t*, hb_buffer_t*, const hb_feature_t*, unsigned);
    static const auto shape = reinterpret_cast<Shape>(dlsym(RTLD_NEXT, "hb_shape"));
    // Read before shaping, while the buffer still holds code points; afterwards it holds glyphs,
    // whose number can differ.
    shapedCharacters += hb_buffer_get_length(buffer);
    shape(font, buffer, features, featureCount);
}
}

namespace Engine {
namespace {

using namespace Testing;
using namespace Ui;

void Type(std::string text) {
    InputInjection::Type(std::move(text));
    RunFrames();
}

// The modifier goes down ahead of the key, with frames between them, and comes up only after it,
// so the key is handled while the modifier is held.
void PressWith(KeyCode modifier, KeyCode key) {
    InputInjection::KeyDown(modifier);
    RunFrames();
    PressKey(key);
    InputInjection::KeyUp(modifier);
    RunFrames();
}

class TextFields : public testing::Test {
protected:
    Handle<InputField> Field;
    std::vector<std::string> Changes;
    std::vector<std::string> Ends;

    TextFields() {
        Node().Screen().Children({TextBox("Search", "Find a part").Size(400, 48).Into(Field)}).Build();
        Field->OnValueChanged += [this](const std::string& text) { Changes.push_back(text); };
        Field->OnEndEdit += [this](const std::string& text) { Ends.push_back(text); };
        RunFrames();
    }
    // The field stays until the next test empties the scene, and its edit ends then.
    ~TextFields() override {
        // Both listeners capture this fixture. Left in place, they would push into vectors that no
        // longer exist when the field's edit ends later.
        if (!Field) return;
        Field->OnValueChanged.Clear();
        Field->OnEndEdit.Clear();
    }

    RectTransform* Mark(std::string_view name) const {
        return RectOf(Field->TextComponent->GetTransform()->Parent()->Find(name));
    }
    float CaretMiddle() const { return Mark("Caret")->AnchoredPosition().x + Field->CaretWidth / 2; }
};

TEST_F(TextFields, KeysTypeEditAndSelectOnlyWhileFocused) {
    Type("lost");
    EXPECT_EQ(Field->GetText(), "");
    EXPECT_TRUE(Field->Placeholder->Enabled());

    Tap(Field);
    ASSERT_TRUE(Field->IsFocused());
    Type("brick 42");
    EXPECT_FALSE(Field->Placeholder->Enabled());
    EXPECT_TRUE(Mark("Caret")->GetComponent<Image>()->Enabled());
    PressKey(KeyCode::Backspace);
    PressKey(KeyCode::LeftArrow);
    PressKey(KeyCode::LeftArrow);
    EXPECT_EQ(Field->CaretPosition(), 5);
    // The caret went from 7 to 5 in "brick 4", so the s lands after the k, and Shift+Home then
    // selects the six letters before the caret.
    Type("s");
    PressWith(KeyCode::LeftShift, KeyCode::Home);
    EXPECT_EQ(Field->SelectedText(), "bricks");
    EXPECT_TRUE(Mark("Selection")->GetComponent<Image>()->Enabled());
    Type("plate");
    PressKey(KeyCode::Delete);
    PressKey(KeyCode::Return);

    // Each Type arrives as one change, however many letters it has. "plate" replaces the selection
    // in a single step, and the text typed before the focus leaves no entry.
    EXPECT_EQ(Changes, (std::vector<std::string>{"brick 42", "brick 4", "bricks 4", "plate 4", "plate4"}));
    EXPECT_EQ(Ends, std::vector<std::string>{"plate4"});
    EXPECT_FALSE(Field->IsFocused());
    Type("x");
    EXPECT_EQ(Field->GetText(), "plate4");
}

TEST_F(TextFields, TheCaretStandsAfterTheCharactersAsTheTextDrawsThem) {
    Tap(Field);
    Type("Yellow 2x4 brick, \xc3\xa9t\xc3\xa9");
    Field->CaretBlinkRate = 0;
    RunFrames();
    const float atEnd = CaretMiddle();
    PressKey(KeyCode::Home);
    const float atStart = CaretMiddle();
    EXPECT_NEAR(atStart, 0, 0.01f);
    EXPECT_GT(atEnd, 100);
    EXPECT_NEAR(atEnd - atStart, Field->TextComponent->PreferredWidth(), 1);
    // Counts letters, not bytes: each accented e takes two bytes in UTF-8, so the string has 23
    // bytes but 21 characters.
    EXPECT_EQ(Field->CharacterCount(), 21);
}

// A character is what a reader counts as one: the caret steps over an emoji of several code points, or a letter with
// the accent typed after it, and a backspace takes it whole.
TEST_F(TextFields, TheCaretStepsOverAndDeletesWholeCharacters) {
    // Three emoji held together by two zero-width joiners: five code points and 18 bytes, yet one
    // character to the caret.
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
    Tap(Field);
    Type("a" + family + "b");
    EXPECT_EQ(Field->CharacterCount(), 3);
    PressKey(KeyCode::LeftArrow);
    PressKey(KeyCode::LeftArrow);
    EXPECT_EQ(Field->CaretPosition(), 1);
    PressWith(KeyCode::LeftShift, KeyCode::RightArrow);
    EXPECT_EQ(Field->SelectedText(), family);
    PressKey(KeyCode::End);
    PressKey(KeyCode::Backspace);
    PressKey(KeyCode::Backspace);
    EXPECT_EQ(Field->GetText(), "a");

    Type("e");
    Type("\u0301");
    EXPECT_EQ(Field->CharacterCount(), 2) << "the accent joins the letter before it";
    EXPECT_EQ(Field->CaretPosition(), 2);
    PressKey(KeyCode::Backspace);
    EXPECT_EQ(Field->GetText(), "a");
}

// A focused field drew its caret from a shaping of its whole text every frame; the text is shaped when it changes.
TEST_F(TextFields, WhileFocusedTheTextIsShapedOnlyWhenItChanges) {
    Tap(Field);
    const std::string typed = "Yellow 2x4 brick, \xc3\xa9t\xc3\xa9";
    Type(typed);
    const std::size_t typedOnce = shapedCharacters.load();
    RunFrames(30);
    PressKey(KeyCode::Home);
    PressWith(KeyCode::LeftShift, KeyCode::End);
    RunFrames(30);
    EXPECT_EQ(shapedCharacters.load(), typedOnce) << "frames, a blinking caret and a selection shaped the text";

    // End drops the selection first; otherwise the s would replace the whole text instead of
    // making it longer.
    PressKey(KeyCode::End);
    Type("s");
    const std::size_t shaped = shapedCharacters.load() - typedOnce;
    EXPECT_GT(shaped, 0u);
    // Once for what the text draws and once for where the caret may stand, and a space and an ellipsis to measure.
    EXPECT_LE(shaped, 2 * (typed.size() + 1) + 2);
}

TEST_F(TextFields, ALongTextSlidesToKeepTheCaretInView) {
    Tap(Field);
    Field->CaretBlinkRate = 0;
    Type(std::string(80, 'W'));
    RunFrames();
    const RectTransform* text = Field->TextComponent->GetRectTransform();
    // The visible area is 384 wide, 16 less than the field, and the caret stops at its right edge.
    // The text's x goes negative by as much as the text is wider than that area.
    EXPECT_NEAR(CaretMiddle(), 384, 1);
    EXPECT_NEAR(text->AnchoredPosition().x, 384 - Field->TextComponent->PreferredWidth(), 1);
    PressKey(KeyCode::Home);
    EXPECT_NEAR(CaretMiddle(), 0, 0.01f);
    EXPECT_EQ(text->AnchoredPosition().x, 0);
    PressKey(KeyCode::End);
    // The slide of the long text must not outlast it: a text that fits stands at 0 again.
    Field->SetText("short");
    RunFrames();
    EXPECT_EQ(text->AnchoredPosition().x, 0);
}

TEST_F(TextFields, ACloneTypesIntoItsOwnTextWithItsOwnCaret) {
    Tap(Field);
    Type("red");
    PressKey(KeyCode::Return);
    auto* copy = Field->GetSceneObject()->Clone(Field->GetTransform()->Parent())->GetComponent<InputField>();
    RectOf(copy)->SetAnchoredPosition({0, -100});
    EXPECT_EQ(copy->GetText(), "red");
    Tap(copy);
    Type(" tile");
    RunFrames();
    EXPECT_EQ(copy->TextComponent->GetText(), "red tile");
    EXPECT_EQ(Field->TextComponent->GetText(), "red");
    const Transform* area = copy->TextComponent->GetTransform()->Parent();
    // The field already had its caret when it was cloned, so the copy brought one along and must
    // use it rather than add another.
    int carets = 0;
    for (int index = 0; index < area->ChildCount(); ++index) carets += area->GetChild(index)->ObjectName() == "Caret";
    EXPECT_EQ(carets, 1);
}

TEST(TextFieldsInAList, ADragThatBeginsOnAFieldWithoutFocusScrollsTheList) {
    Handle<ScrollView> list;
    Handle<InputField> field;
    Node()
        .Screen()
        .Children({ScrollArea("Settings", Axis::Vertical,
                              Node("Content").Height(1000).Children(
                                  {TextBox("Name", "").Size(300, 48).At(Align::Top, {0, -200}).Into(field)}))
                       .Size(400, 300)
                       .Into(list)})
        .Build();
    const Vector2 middle = ScreenCenterOf(field);
    Drag(middle, middle + Vector2(0, 100));
    EXPECT_FALSE(field->IsFocused());
    EXPECT_NEAR(list->Content->AnchoredPosition().y, 90, 3);

    Tap(ScreenCenterOf(field));
    EXPECT_TRUE(field->IsFocused());
    Type("abc");
    const float scrolled = list->Content->AnchoredPosition().y;
    // Starts to the right of "abc" and ends at the field's left edge, 50 lower. With focus the
    // field takes the drag itself, and the downward part does not move the list.
    Drag(ScreenCenterOf(field) + Vector2(100, 0), ScreenCenterOf(field) - Vector2(150, 50));
    EXPECT_EQ(field->SelectedText(), "abc");
    EXPECT_EQ(list->Content->AnchoredPosition().y, scrolled);
}

TEST_F(TextFields, SetTextNotifiesForEveryRealChangeOnly) {
    Field->SetText("12");
    Field->SetText("12");
    // A silent set still becomes the current text, so setting "7" again raises nothing.
    Field->SetTextWithoutNotify("7");
    Field->SetText("7");
    EXPECT_EQ(Field->TextComponent->GetText(), "7");
    // A listener that writes a corrected text back, as a number box does, ends with that text.
    Field->OnValueChanged += [this](const std::string& text) {
        // The condition ends the recursion, as the inner SetText calls this listener again with
        // "5". The fixture's listener was added first, so Changes gets "abc" before "5".
        if (text != "5") Field->SetText("5");
    };
    Field->SetText("abc");
    EXPECT_EQ(Changes, (std::vector<std::string>{"12", "abc", "5"}));
    EXPECT_EQ(Field->GetText(), "5");
    EXPECT_TRUE(Ends.empty());
}

TEST_F(TextFields, ADragSelectsTheClipboardCutsAndPastesAndAPressElsewhereEnds) {
    Tap(Field);
    Type("red plate");
    const RectTransform* text = Field->TextComponent->GetRectTransform();
    const Vector2 left = ScreenCenterOf(text) - Vector2(text->Width() / 2, 0);
    Drag(left, left + Vector2(300, 0));
    EXPECT_EQ(Field->SelectionAnchor(), 0);
    EXPECT_EQ(Field->SelectedText(), "red plate");

    PressWith(KeyCode::LeftControl, KeyCode::X);
    EXPECT_EQ(Clipboard::Text(), "red plate");
    Clipboard::SetText("blue\ntile");
    PressWith(KeyCode::LeftControl, KeyCode::V);
    // The line break in the clipboard's text is dropped when it is pasted.
    EXPECT_EQ(Field->GetText(), "bluetile");

    Tap(Vector2(4, 4));
    EXPECT_FALSE(Field->IsFocused());
    EXPECT_EQ(Ends, std::vector<std::string>{"bluetile"});
    EXPECT_FALSE(Mark("Caret")->GetComponent<Image>()->Enabled());
}

} // namespace
} // namespace Engine
