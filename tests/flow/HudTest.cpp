// The coin counter, the press animation shared by every button, and the haptics gate.

#include "interface/ShortScaleString.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "support/SceneFixture.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace Project::Scripts;
using Platform::Vec3;

namespace {

// Checks three parts of the heads-up display through the controller: the coin label, the press
// animation with its lock, and the gate in front of the haptics double. The tests step time in
// fixed amounts and look at state in the middle of an animation and after its end, so their waits
// depend on the durations used by the game. Counts are compared with a baseline or cleared first,
// which keeps pulses and sounds from the start of the scene out of the result.
class CoinCounter : public Support::SceneFixture {
protected:
    // The number format is shared static state. The old one is saved in the initialiser, before
    // the body replaces it, and the expected texts rely on a comma for groups and a point for
    // decimals.
    CoinCounter() : _format(ShortScaleString::CurrentFormat()) { ShortScaleString::SetFormat({",", "."}); }
    // Puts the shared format back, or later tests in the same process would run with this one.
    ~CoinCounter() override { ShortScaleString::SetFormat(_format); }

private:
    ShortScaleString::NumberFormat _format;
};

TEST_F(CoinCounter, ShowsTheCountInShortScaleWithTheSymbol) {
    struct Case {
        const char* stored;
        const char* shown;
    };
    // Up to 999999 the count is written out; from a million it is scaled with its decimals cut,
    // not rounded: 1234567 gives 1.234, where rounding would give 1.235.
    for (const Case test : {Case{"0", "0$"}, Case{"999999", "999,999$"}, Case{"1234567", "1.234 M$"}}) {
        store.SaveText(Constants::Currency, test.stored);
        StartGame();
        EXPECT_EQ(game.currencyText->text, test.shown);
    }
}

TEST_F(CoinCounter, APulseRunsFor0Point4SecondsAndLaterGainsOnlyChangeTheNumber) {
    StartGame();
    Seconds(1.0);
    std::vector<int> pulsed;
    for (int coin = 1; coin <= 8; ++coin) {
        // Read before the gain, because the gain itself raises the flag; a pulse belongs to this
        // coin if none was running just before it.
        bool wasAnimating = game.controller->GetState().currencyTextAnimating;
        game.controller->AddCurrency(1);
        if (!wasAnimating) {
            pulsed.push_back(coin);
        }
        Seconds(0.15);
    }
    // Coins come at 0, 0.15, 0.30 and 0.45 s. The second and third fall inside the first pulse of
    // 0.4 s, the fourth is past it and starts the next, and the seventh follows at 0.90 s.
    EXPECT_EQ(pulsed, (std::vector<int>{1, 4, 7}));
    EXPECT_EQ(game.controller->GetState().currency, 8.0);
    EXPECT_EQ(game.currencyText->text, "8$");
}

TEST_F(CoinCounter, GainsPulseGreenAndLossesRedThenTheLabelReturnsToItsLook) {
    StartGame();
    Seconds(1.0);
    const Platform::Vec4 resting = game.currencyText->GetColour();
    struct Case {
        double amount;
        bool gain;
    };
    for (const Case test : {Case{5, true}, Case{12, false}}) {
        if (test.gain) {
            game.controller->AddCurrency(test.amount);
        } else {
            game.controller->RemoveCurrency(test.amount);
        }
        // Half of the 0.4 s pulse, where colour and scale are at their peak; the 0.25 s further
        // down then passes its end.
        Seconds(0.2);
        Platform::Vec4 mid = game.currencyText->GetColour();
        EXPECT_GT(test.gain ? mid.g : mid.r, 0.9f);
        EXPECT_LT(test.gain ? mid.r : mid.g, 0.1f);
        EXPECT_NEAR(game.currencyText->GetObject().GetLocalScale().x, 1.05f, 0.01f);
        Seconds(0.25);
        EXPECT_EQ(game.currencyText->GetColour(), resting);
        EXPECT_FLOAT_EQ(game.currencyText->GetObject().GetLocalScale().x, 1.0f);
        EXPECT_FALSE(game.controller->GetState().currencyTextAnimating);
    }
    // The two cases build on each other: 0 + 5 - 12 = -7.
    EXPECT_EQ(game.currencyText->text, "-7$") << "no lower bound";
}

class ButtonPress : public Support::SceneFixture {
protected:
    Platform::RectTransform& MakeButton(float y) {
        Platform::Object& object = engine.GetScene().CreateObject("Button", &game.canvas->GetObject());
        auto& rect = object.AddComponent<Platform::RectTransform>();
        rect.SetAnchoredPosition({40.0f, y});
        return rect;
    }
    int Light() const { return static_cast<int>(haptics.Counters().light); }
    // Button sounds started since the scene was built, however short the clip.
    int64_t ButtonSounds() {
        // Finds the count by the clip's id. The clip needs an entry even before its first press,
        // since a missing one is reported as a failure instead of being taken for zero.
        const Platform::AudioClip* clip = game.audio->buttonSfx;
        for (const auto& counted : engine.System<Platform::AudioSystem>().PlayCounts()) {
            if (counted.clipId == clip->Id()) {
                return counted.count;
            }
        }
        ADD_FAILURE() << "the button sound is not counted";
        return 0;
    }
};

TEST_F(ButtonPress, APressLocksEveryButtonForAFifthOfASecondWithOnePulseAndOneSound) {
    StartGame();
    Seconds(1.0);
    Platform::RectTransform& button = MakeButton(300.0f);
    Platform::RectTransform& other = MakeButton(-200.0f);
    int light = Light();
    const int64_t sounds = ButtonSounds();

    game.controller->AnimateButton(button, true);
    EXPECT_EQ(Light(), light + 1);
    EXPECT_EQ(ButtonSounds(), sounds + 1);
    EXPECT_TRUE(game.fadeImage->GetObject().IsActiveSelf()) << "an invisible catcher of every touch";
    // The alpha of 0 leaves the picture as it is, while the active image still takes the touches.
    EXPECT_EQ(game.fadeImage->GetColour(), Platform::Rgba8(60, 60, 60, 0));
    // Still inside the lock of 0.2 s; the further 0.12 s below brings the total to 0.22 s, just
    // past it.
    Seconds(0.1);
    game.controller->AnimateButton(other, true);
    EXPECT_EQ(Light(), light + 1) << "no second pulse";
    EXPECT_EQ(ButtonSounds(), sounds + 1) << "no second sound";
    EXPECT_EQ(other.GetAnchoredPosition().y, -200.0f) << "no second animation";

    Seconds(0.12);
    EXPECT_FALSE(game.fadeImage->GetObject().IsActiveSelf());
    EXPECT_FALSE(game.controller->GetState().buttonAnimating);
    game.controller->AnimateButton(other, true);
    EXPECT_EQ(Light(), light + 2);
}

TEST_F(ButtonPress, TheButtonSwellsByAFifteenthAndMovesAFifteenthTowardItsAnchor) {
    StartGame();
    for (float y : {300.0f, -150.0f, 0.0f}) {
        SCOPED_TRACE(y);
        Platform::RectTransform& button = MakeButton(y);
        // A scale other than 1 shows that the swell is a share of the button's own scale and that
        // the animation returns to it.
        button.GetObject().SetLocalScale(Vec3(1.2f));
        // Lets the press of the previous round run out, or its lock would swallow this one.
        Seconds(0.3);
        game.controller->AnimateButton(button, true);
        float largest = 0.0f;
        float nearest = y; // the anchored y nearest the anchor
        // Fifteen frames of 1/60 s last 0.25 s, so they cover the whole swing out and back.
        for (int frame = 0; frame < 15; ++frame) {
            Frames(1);
            largest = std::max(largest, button.GetObject().GetLocalScale().x);
            float now = button.GetAnchoredPosition().y;
            // Compared by size without sign, so buttons above and below the anchor both work: 300
            // comes in to 280 and -150 to -140.
            nearest = std::abs(now) < std::abs(nearest) ? now : nearest;
        }
        EXPECT_NEAR(largest, 1.2f + 1.2f / 15.0f, 0.005f);
        // Frames of 1/60 s sample the linear swing to within a tenth of its travel.
        EXPECT_NEAR(nearest, y - y / 15.0f, std::abs(y) / 150.0f + 1e-3f);
        EXPECT_NEAR(button.GetObject().GetLocalScale().x, 1.2f, 1e-5f) << "and back after 0.24 s";
        EXPECT_NEAR(button.GetAnchoredPosition().y, y, 1e-3f);
    }
}

TEST_F(ButtonPress, APressWithoutTheCatcherLeavesEveryLaterPressUnanswered) {
    StartGame();
    Platform::RectTransform& button = MakeButton(100.0f);
    int light = Light();
    game.controller->AnimateButton(button, false);
    // The same image also darkens the screen, so being active is not enough; it counts as the
    // catcher only together with this colour.
    EXPECT_FALSE(game.fadeImage->GetObject().IsActiveSelf() &&
                 game.fadeImage->GetColour() == Platform::Rgba8(60, 60, 60, 0));
    Seconds(2.0);
    game.controller->AnimateButton(button, true);
    // The one pulse is that of the first press. Two seconds are ten times a normal press, yet the
    // flag is still up and the second press is ignored.
    EXPECT_EQ(Light(), light + 1);
    EXPECT_TRUE(game.controller->GetState().buttonAnimating);
}

class HapticsGate : public Support::SceneFixture {};

TEST_F(HapticsGate, PulsesPassOnlyWithVibrationOnAndSupported) {
    struct Case {
        int32_t vibrationStored;
        int32_t supportStored;
        bool open;
    };
    // Both values are stored inverted, 0 meaning on, so 0 and 0 is the one pair that opens the
    // gate.
    for (const Case test : {Case{0, 0, true}, Case{1, 0, false}, Case{0, 1, false}, Case{1, 1, false}}) {
        SCOPED_TRACE("vibration " + std::to_string(test.vibrationStored) + ", support " +
                     std::to_string(test.supportStored));
        SetStoreInt(Constants::VibrationOn, test.vibrationStored);
        SetStoreInt(Constants::DeviceSupportsVibration, test.supportStored);
        StartGame();
        // Drops whatever the start of the scene has sent, so that the exact counts below come from
        // these calls.
        haptics.Clear();
        GameController& controller = *game.controller;
        controller.LightVibration();
        controller.MediumVibration();
        controller.MediumVibration();
        controller.HeavyVibration();
        controller.MovementVibration(0.005f, 0.01f);
        controller.ButtonTap();
        const Platform::HapticsCounters& sent = haptics.Counters();
        EXPECT_EQ(sent.light, test.open ? 2 : 0) << "one of them from the button tap";
        EXPECT_EQ(sent.medium, test.open ? 2 : 0);
        EXPECT_EQ(sent.heavy, test.open ? 1 : 0);
        EXPECT_EQ(sent.transient, test.open ? 1 : 0);
        if (test.open) {
            // Guards the dereferences that follow.
            ASSERT_TRUE(haptics.LastTransient().has_value());
            EXPECT_EQ(haptics.LastTransient()->intensity, 0.005f)
                << "exactly as asked, below the stored range";
            EXPECT_EQ(haptics.LastTransient()->sharpness, 0.01f);
        }
    }
}

TEST_F(HapticsGate, TheStoredIntensityAndSharpnessAreKeptWithin0Point1And1) {
    StartGame();
    struct Case {
        float given;
        float kept;
    };
    for (const Case test : {Case{5.0f, 1.0f}, Case{0.0f, 0.1f}, Case{0.5f, 0.5f}, Case{-2.0f, 0.1f}}) {
        game.controller->SetVibrationIntensity(test.given);
        // Mirrors the value so that each setter meets both bounds: 5 becomes -4 and is kept as
        // 0.1, while -2 becomes 3 and is kept as 1.
        game.controller->SetVibrationSharpness(1.0f - test.given);
        EXPECT_EQ(game.controller->GetState().vibrationIntensity, test.kept);
        EXPECT_EQ(game.controller->GetState().vibrationSharpness, std::clamp(1.0f - test.given, 0.1f, 1.0f));
    }
    haptics.Clear();
    game.controller->MovementVibration(0.005f, 0.01f);
    EXPECT_EQ(haptics.LastTransient()->intensity, 0.005f) << "no pulse reads the stored values";
}

} // namespace
