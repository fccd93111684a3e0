// Larger text on the game scene: at 125 % every text of the HUD and the panels is written larger
// where its box has room, and never out of a box that held it at 100 %.

#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiSystem.h"
#include "scene/GameSceneFixture.h"

#include <vector>

namespace {

using Platform::TextLabel;
using Platform::TextLayout;

void CollectLabels(Platform::Object& object, std::vector<TextLabel*>& out) {
    if (auto* label = object.GetComponent<TextLabel>(); label != nullptr && !label->worldSpace) {
        out.push_back(label);
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        CollectLabels(*object.GetChild(i), out);
    }
}

class TextSize : public ContentTest::GameSceneFixture {
protected:
    TextSize() {
        BuildScene();
        Seconds(1.0);
    }
};

TEST_F(TextSize, EveryTextGrowsWithinItsBox) {
    const Platform::Font* font = engine.System<Platform::UiSystem>().GetFont();
    ASSERT_NE(font, nullptr);
    std::vector<TextLabel*> labels;
    CollectLabels(parts.hud.canvas->GetObject(), labels);
    ASSERT_FALSE(labels.empty());

    bool anyGrew = false;
    for (const TextLabel* label : labels) {
        if (label->text.empty()) {
            continue;
        }
        SCOPED_TRACE(label->GetObject().name + " \"" + label->text + "\"");
        const Platform::Vec2 box = label->GetTextBox().Size();
        const TextLayout::Settings normal = TextLayout::SettingsOf(*font, *label, 1.0f);
        const TextLayout::Settings large = TextLayout::SettingsOf(*font, *label, 1.25f);
        const Platform::Vec2 normalSize = TextLayout::Measure(*font, label->text, normal);
        const Platform::Vec2 largeSize = TextLayout::Measure(*font, label->text, large);
        EXPECT_GE(large.fontSize, normal.fontSize);
        EXPECT_LE(large.fontSize, normal.fontSize * 1.25f + 1e-3f);
        if (normalSize.x <= box.x && normalSize.y <= box.y) {
            EXPECT_LE(largeSize.x, box.x + 1e-3f);
            EXPECT_LE(largeSize.y, box.y + 1e-3f);
        } else {
            // A text already too big for its box is left as it was.
            EXPECT_EQ(large.fontSize, normal.fontSize);
        }
        anyGrew = anyGrew || large.fontSize > normal.fontSize;
    }
    EXPECT_TRUE(anyGrew);
}

} // namespace
