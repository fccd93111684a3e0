// The floating words: which word and colour each kind of feedback shows, the half-second animation and
// its return to the pool, and a word cut short by a knock-out. A pool with one word item is the whole world.

#include "presentation/TextEffect.h"

#include "platform/core/Object.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/PoolManager.h"
#include "platform/core/TweenEngine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Platform::Object;
using Platform::Quat;
using Platform::Vec3;
using Platform::Vec4;
using Project::Scripts::TextEffect;
using Project::Scripts::TextFeedback;

constexpr int FramesPerSecond = 60;

class TextEffectTest : public Support::EngineFixture {
protected:
    TextEffectTest() : pool(engine.Pools().CreatePool("Particles")) {
        pool.AddItem("TextEffect", [](Platform::Scene& scene, Object& parent) -> Object& {
            Object& word = scene.CreateObject("TextEffect", &parent);
            auto& label = word.AddComponent<Platform::TextLabel>("", 110.0f);
            label.worldSpace = true;
            label.SetAlpha(0.0f);
            word.AddComponent<TextEffect>();
            return word;
        });
    }

    TextEffect& Spawn(Vec3 at = {1.0f, 2.0f, 3.0f}) {
        Object* object = pool.Spawn("TextEffect", at, Platform::EulerToQuat({65.0f, 180.0f, 0.0f}));
        EXPECT_NE(object, nullptr);
        return *object->GetComponent<TextEffect>();
    }
    static Platform::TextLabel& Label(const TextEffect& word) {
        return *word.GetObject().GetComponent<Platform::TextLabel>();
    }
    bool InPool(const TextEffect& word) const {
        return !pool.IsSpawned(word.GetObject()) && !word.GetObject().IsActiveSelf();
    }

    Platform::ObjectPool& pool;
};

// The roll about the word's own z, in degrees, once its tilt and its turn toward the camera are
// taken off; `offAxis` is what is left about the other two axes.
float Roll(Quat rotation, float tilt, float* offAxis = nullptr) {
    Quat roll = glm::inverse(Platform::EulerToQuat({tilt, 180.0f, 0.0f})) * rotation;
    if (roll.w < 0.0f) {
        roll = -roll;
    }
    if (offAxis != nullptr) {
        *offAxis = std::max(std::abs(roll.x), std::abs(roll.y));
    }
    return glm::degrees(2.0f * std::atan2(roll.z, roll.w));
}

struct WordsCase {
    TextFeedback feedback;
    Vec4 colour;
    std::vector<std::string> words;
};

class TextEffectWords : public TextEffectTest, public ::testing::WithParamInterface<WordsCase> {};

TEST_P(TextEffectWords, EveryWordOfItsListWithItsColour) {
    const WordsCase& kind = GetParam();
    TextEffect& word = Spawn();
    constexpr int Draws = 400;
    std::map<std::string, int> seen;
    for (int i = 0; i < Draws; ++i) {
        word.SetText(kind.feedback);
        const Platform::TextLabel& label = Label(word);
        ASSERT_NE(std::find(kind.words.begin(), kind.words.end(), label.text), kind.words.end())
            << label.text;
        ASSERT_EQ(label.GetColour(), kind.colour);
        ++seen[label.text];
    }
    // Equal chances: no word of the list is left out or starved by a skewed draw.
    const int fairShare = Draws / static_cast<int>(kind.words.size());
    for (const std::string& expected : kind.words) {
        EXPECT_GT(seen[expected], fairShare / 2) << expected;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TextEffectWords,
    ::testing::Values(WordsCase{TextFeedback::RacketHitBall,
                                Platform::Rgba8(0, 255, 66),
                                {"Cool", "Great", "Nice", "Good", "Yes", "Wow", "Swell", "Super"}},
                      WordsCase{TextFeedback::BallHitPlayer,
                                Platform::Rgba8(255, 88, 0),
                                {"Oh no", "Oops", "Wasted", "Missed", "Fail", "Boom"}},
                      WordsCase{TextFeedback::DodgedBall,
                                Platform::Rgba8(255, 173, 0),
                                {"Dodged", "Close", "Careful", "Almost"}},
                      WordsCase{TextFeedback::OpponentDodgedBall, Platform::Rgba8(255, 173, 0), {"Dodged"}}),
    [](const auto& testCase) {
        return std::string(Project::Scripts::Constants::Name(testCase.param.feedback));
    });

TEST_F(TextEffectTest, AnUnknownKindIsRefusedAndNothingPlays) {
    TextEffect& word = Spawn();
    for (int32_t bad : {-1, 4}) {
        try {
            word.SetText(static_cast<TextFeedback>(bad));
            ADD_FAILURE() << bad << " was accepted";
        } catch (const std::out_of_range& error) {
            EXPECT_NE(std::string(error.what()).find("feedback"), std::string::npos) << error.what();
        }
        EXPECT_THROW(word.Play(static_cast<TextFeedback>(bad), 0.5f, true), std::out_of_range);
    }
    EXPECT_EQ(engine.Tweens().ActiveCount(), 0u);
    EXPECT_EQ(Label(word).text, "");
    EXPECT_EQ(word.GetObject().GetLocalScale(), Vec3(0.0f));
    Seconds(1.0);
    EXPECT_FALSE(InPool(word)) << "left to its spawner";
}

struct Tilt {
    bool playersEffect;
    float degrees;
};

class TextEffectTimeline : public TextEffectTest, public ::testing::WithParamInterface<Tilt> {};

// Frame by frame at 60 Hz: pop in to 0.1 s, pulse, wobble and rise to 0.4 s, fade out, back in the
// pool at 0.5 s.
TEST_P(TextEffectTimeline, PopsWobblesRisesFadesAndGoesBack) {
    const Tilt tilt = GetParam();
    TextEffect& word = Spawn({1.0f, 2.0f, 3.0f});
    Object& object = word.GetObject();
    EXPECT_EQ(object.GetLocalScale(), Vec3(0.0f)) << "invisible until played";

    word.Play(TextFeedback::DodgedBall, 0.5f, tilt.playersEffect);
    float offAxis = 0.0f;
    EXPECT_NEAR(Roll(object.GetLocalRotation(), tilt.degrees, &offAxis), 0.0f, 1e-3f);
    EXPECT_LT(offAxis, 1e-4f);

    struct Sample {
        float scale, alpha, y, roll, offAxis;
        bool spawned;
    };
    std::vector<Sample> at(1); // at[f]: after f frames
    at[0] = {object.GetLocalScale().x, Label(word).GetAlpha(), 2.0f, 0.0f, 0.0f, true};
    for (int frame = 1; frame <= 32; ++frame) {
        Frames(1);
        Sample sample{
            object.GetLocalScale().x, Label(word).GetAlpha(), object.GetLocalPosition().y, 0.0f, 0.0f,
            pool.IsSpawned(object)};
        sample.roll = Roll(object.GetLocalRotation(), tilt.degrees, &sample.offAxis);
        at.push_back(sample);
    }

    // Pop-in: linear in scale and alpha.
    EXPECT_NEAR(at[3].scale, 0.6f, 0.02f);
    EXPECT_NEAR(at[3].alpha, 0.5f, 0.02f);
    EXPECT_NEAR(at[6].scale, 1.2f, 0.01f);
    EXPECT_NEAR(at[6].alpha, 1.0f, 0.01f);

    float biggest = 0.0f;
    float widestRoll = 0.0f;
    for (int frame = 6; frame <= 24; ++frame) {
        const Sample& s = at[static_cast<size_t>(frame)];
        EXPECT_GE(s.scale, 1.2f - 1e-3f) << frame;
        EXPECT_LE(s.scale, 1.25f + 1e-3f) << frame;
        EXPECT_NEAR(s.alpha, 1.0f, 1e-3f) << frame;
        EXPECT_LE(std::abs(s.roll), 20.0f + 0.1f) << frame;
        EXPECT_LT(s.offAxis, 1e-3f) << "tilt and turn stay: frame " << frame;
        EXPECT_GE(s.y, at[static_cast<size_t>(frame - 1)].y - 1e-5f) << "rises only: frame " << frame;
        biggest = std::max(biggest, s.scale);
        widestRoll = std::max(widestRoll, std::abs(s.roll));
    }
    EXPECT_NEAR(at[6].y, 2.0f, 1e-3f) << "the rise waits for the pop-in";
    EXPECT_NEAR(biggest, 1.25f, 0.005f) << "pulse";
    EXPECT_NEAR(at[15].scale, 1.25f, 0.005f) << "pulse turns at 0.25 s";
    EXPECT_NEAR(widestRoll, 20.0f, 1.0f) << "wobble";
    // The wobble is over at 0.25 s. Its second turn starts from where the first got to in their
    // common first frame, so the word keeps that small roll.
    for (int frame = 16; frame <= 32; ++frame) {
        EXPECT_FLOAT_EQ(at[static_cast<size_t>(frame)].roll, at[15].roll) << frame;
    }
    EXPECT_LT(std::abs(at[15].roll), 10.0f);
    EXPECT_NEAR(at[24].scale, 1.2f, 0.005f);
    EXPECT_NEAR(at[24].y, 2.5f, 1e-3f);

    // Fade-out, linear, then back to the pool.
    EXPECT_NEAR(at[27].alpha, 0.5f, 0.02f);
    EXPECT_TRUE(at[28].spawned);
    EXPECT_FALSE(at[31].spawned);
    EXPECT_TRUE(InPool(word));
    EXPECT_EQ(engine.Tweens().ActiveCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Characters, TextEffectTimeline,
                         ::testing::Values(Tilt{true, 65.0f}, Tilt{false, 25.0f}), [](const auto& testCase) {
                             return testCase.param.playersEffect ? "Player" : "Opponent";
                         });

TEST_F(TextEffectTest, TheWobbleTurnsEitherWay) {
    bool left = false;
    bool right = false;
    for (int word = 0; word < 16 && !(left && right); ++word) {
        TextEffect& effect = Spawn();
        effect.Play(TextFeedback::RacketHitBall, 0.5f, true);
        Frames(10); // 0.1 s into the wobble, near its widest
        const float roll = Roll(effect.GetObject().GetLocalRotation(), 65.0f);
        left = left || roll < -10.0f;
        right = right || roll > 10.0f;
        Frames(30);
        ASSERT_TRUE(InPool(effect));
    }
    EXPECT_TRUE(left);
    EXPECT_TRUE(right);
}

// Killed in the pop-in, in the rise and in the fade-out.
class TextEffectKilled : public TextEffectTest, public ::testing::WithParamInterface<int> {};

TEST_P(TextEffectKilled, GoesAtOnceAndNeverComesBack) {
    TextEffect& word = Spawn();
    Object& object = word.GetObject();
    word.Play(TextFeedback::DodgedBall, 0.5f, true);
    Frames(GetParam());
    const Vec3 scaleAtKill = object.GetLocalScale();
    const float alphaAtKill = Label(word).GetAlpha();

    word.KillBeforeTime();
    EXPECT_TRUE(InPool(word));
    EXPECT_EQ(engine.Tweens().ActiveCount(), 0u) << "every tween of the word is stopped";
    Seconds(1.0);
    EXPECT_EQ(object.GetLocalScale(), scaleAtKill) << "no completion snaps it to its end";
    EXPECT_FLOAT_EQ(Label(word).GetAlpha(), alphaAtKill) << "no fade-out";

    // The same word out of the pool again: invisible until played, and nothing of its last use
    // returns it or fades it.
    TextEffect& again = Spawn();
    ASSERT_EQ(&again, &word);
    EXPECT_EQ(object.GetLocalScale(), Vec3(0.0f));
    Seconds(1.0);
    EXPECT_EQ(object.GetLocalScale(), Vec3(0.0f));
    EXPECT_FALSE(InPool(again));

    again.Play(TextFeedback::RacketHitBall, 0.5f, true);
    Frames(24);
    EXPECT_NEAR(Label(again).GetAlpha(), 1.0f, 1e-3f);
    EXPECT_FALSE(InPool(again));
    Frames(7);
    EXPECT_TRUE(InPool(again));
}

INSTANTIATE_TEST_SUITE_P(Moments, TextEffectKilled, ::testing::Values(3, 12, 27));

} // namespace
