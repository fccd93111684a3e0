#include "platform/ui/TextLabel.h"

#include "UiFixture.h"
#include "platform/ui/UiSystem.h"

using namespace Platform;

namespace {

class UiTextLabel : public Support::UiFixture {};

TEST_F(UiTextLabel, FindsTheFirstLabelDepthFirstShownOrNot) {
    // bar
    // ├ image
    // │ └ shine
    // │   └ title      (hidden)
    // └ caption
    //   └ subtitle
    Object& bar = Make("bar", &canvasObject);
    Object& image = Make("image", &bar);
    Object& shine = Make("shine", &image);
    Object& title = Make("title", &shine);
    title.AddComponent<TextLabel>("VICTORY");
    title.SetActive(false);
    Object& caption = Make("caption", &bar);
    caption.AddComponent<TextLabel>("No thanks");
    Object& subtitle = Make("subtitle", &caption);
    subtitle.AddComponent<TextLabel>("below");
    Object& alone = Make("alone", &bar);

    struct Case {
        Object* from;
        const char* expected; // null: none
    };
    const Case cases[] = {
        {&bar, "VICTORY"},       // on a great-grandchild, in the first child's subtree, hidden
        {&image, "VICTORY"},     // on a grandchild
        {&caption, "No thanks"}, // its own comes before its children's
        {&subtitle, "below"},    {&alone, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from->name);
        TextLabel* found = FindTextLabel(*c.from);
        if (c.expected == nullptr) {
            EXPECT_EQ(found, nullptr);
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->text, c.expected);
        }
    }
}

TEST_F(UiTextLabel, DoesNotCatchTapsUnlessAsked) {
    Object& object = MakeRect("label", Centred({0, 0}, {300, 100})).GetObject();
    auto& label = object.AddComponent<TextLabel>("MATCH 1");
    EXPECT_EQ(canvas.Tap({0, 0}).outcome, TapOutcome::Missed);
    label.catchesTaps = true;
    EXPECT_EQ(canvas.Tap({0, 0}).caughtBy, &object);
}

TEST_F(UiTextLabel, InWorldSpaceItIsListedApartAndSizedInMetres) {
    auto& ui = engine.System<UiSystem>();
    Object& scoreboard = Make("scoreboard");
    scoreboard.SetLocalPosition({0, 4, -12});
    Object& text = Make("roundText", &scoreboard);
    auto& label = text.AddComponent<TextLabel>();
    EXPECT_TRUE(ui.WorldTexts().empty()); // a screen label until told otherwise

    Object& floating = Make("word");
    floating.SetLocalPosition({1, 2, 3});
    floating.SetLocalEulerAngles({0, 180, 0}); // faces a camera looking down the court
    TextLabel& word = floating.AddComponent<TextLabel>("NICE!");
    word.worldSpace = true;
    word.worldUnitsPerCanvasUnit = 0.01f;
    ASSERT_EQ(ui.WorldTexts().size(), 1u);
    EXPECT_EQ(ui.WorldTexts()[0], &word);

    // 100 canvas units along the text's reading direction is a metre along the object's right.
    Vec3 along = Vec3(word.GetWorldMatrix() * Vec4(100, 0, 0, 1));
    EXPECT_NEAR(glm::distance(along, floating.GetPosition() + floating.Right()), 0.0f, 1e-4f);
    EXPECT_NEAR(floating.Right().x, -1.0f, 1e-5f);

    // A world text under a canvas is not drawn with the canvas.
    Object& stray = MakeRect("stray", Centred({0, 0}, {100, 100})).GetObject();
    stray.AddComponent<TextLabel>().worldSpace = true;
    std::vector<UiDrawItem> list;
    canvas.BuildDrawList(list);
    EXPECT_TRUE(list.empty());

    floating.SetActive(false);
    ASSERT_EQ(ui.WorldTexts().size(), 1u);
    EXPECT_EQ(ui.WorldTexts()[0], stray.GetComponent<TextLabel>());
    label.worldSpace = true;
    ASSERT_EQ(ui.WorldTexts().size(), 2u);
    EXPECT_EQ(ui.WorldTexts()[0], &label);
}

} // namespace
