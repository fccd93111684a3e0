/*
 * Feeds effect descriptions in TOML to EffectRecipes::Load and checks the recipes or the error
 * that come back. Load returns an empty string on success and otherwise a message that starts with
 * file, line and column. Since a text lacking any of the game's effects is refused, the tests
 * start from a complete minimal text and vary only the part about Dirt. The embedded text is
 * loaded as well, to show that it holds every effect.
 */
#include "assets/EffectRecipes.h"

#include <gtest/gtest.h>
#include <string>

using namespace Project::Scripts;

namespace {

// Every effect the game builds, one bare system each; a case below breaks one line of it.
std::string WholeFile(const std::string& dirtBody) {
    std::string text = "[[Dirt]]\nname = \"Dirt\"\n" + dirtBody;
    for (std::string_view effect : EffectRecipes::Effects) {
        // Dirt is already written above, with the body under test; the rest get a name only, which
        // is enough for Load to accept them.
        if (effect != "Dirt") {
            text += "[[" + std::string(effect) + "]]\nname = \"" + std::string(effect) + "\"\n";
        }
    }
    return text;
}

TEST(EffectRecipesTest, TheCompiledInFileHoldsEveryEffectTheGameBuilds) {
    EffectRecipes recipes;
    ASSERT_EQ(EffectRecipes::Load(EffectRecipes::File, EffectRecipes::Embedded(), recipes), "");
    for (std::string_view effect : EffectRecipes::Effects) {
        EXPECT_FALSE(recipes.Find(effect).empty()) << effect;
    }
    // An unknown name gives an empty list rather than an error, which is why the loop above has to
    // test for emptiness.
    EXPECT_TRUE(recipes.Find("Nothing").empty());
}

TEST(EffectRecipesTest, ReadsEveryModuleAsWritten) {
    EffectRecipes recipes;
    ASSERT_EQ(EffectRecipes::Load("effects.toml",
                                  WholeFile("colorOverLifetime = { fadeOut = 0.25 }\n"
                                            "sizeOverLifetime = [[1.0, 2.0], [0.0, 0.5]]\n"
                                            "main.startLifetime = [0.5, 0.75]\n"
                                            "main.startSize = 2\n"
                                            "main.startColor = [255, 0, 51]\n"
                                            "main.simulationSpace = \"World\"\n"
                                            "emission.bursts = [[0.25, 3], [0.5, 4]]\n"
                                            "shape.type = \"Box\"\n"
                                            "shape.boxSize = [1.0, 2.0, 3.0]\n"
                                            "look.blend = \"Additive\"\n"),
                                  recipes),
              "");
    const SystemRecipe& dirt = recipes.Find("Dirt")[0];
    EXPECT_EQ(dirt.name, "Dirt");
    EXPECT_EQ(dirt.main.startLifetime.min, 0.5f);
    EXPECT_EQ(dirt.main.startLifetime.max, 0.75f);
    // A single number stands for a range with equal ends: 2 is read as min 2 and max 2, while the
    // pair for startLifetime keeps its two values apart.
    EXPECT_EQ(dirt.main.startSize.min, 2.0f);
    EXPECT_EQ(dirt.main.startSize.max, 2.0f);
    // Colours are written from 0 to 255 and stored from 0 to 1: 255 becomes 1.0 and 51 becomes 51
    // / 255 = 0.2. With three numbers given, alpha is 1.
    EXPECT_EQ(dirt.main.startColor.min, Platform::Vec4(1.0f, 0.0f, 0.2f, 1.0f));
    EXPECT_EQ(dirt.main.simulationSpace, Platform::SimulationSpace::World);
    ASSERT_EQ(dirt.emission.bursts.size(), 2u);
    EXPECT_EQ(dirt.emission.bursts[1].count, 4);
    EXPECT_EQ(dirt.shape.type, Platform::EmitterShape::Box);
    EXPECT_EQ(dirt.shape.boxSize, Platform::Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(dirt.look.blend, Platform::ParticleBlend::Additive);
    // With fadeOut at 0.25 the particle is still opaque a quarter of the way through its life and
    // has faded to nothing at the end.
    EXPECT_EQ(dirt.colorOverLifetime.Evaluate(0.25f).a, 1.0f);
    EXPECT_EQ(dirt.colorOverLifetime.Evaluate(1.0f).a, 0.0f);
    // Keys in any order, sorted by time.
    EXPECT_EQ(dirt.sizeOverLifetime.Evaluate(0.0f), 0.5f);
    EXPECT_EQ(dirt.sizeOverLifetime.Evaluate(1.0f), 2.0f);
}

// The message is the beginning of the expected error, not all of it. The syntax case gives only
// the position, leaving the parser's wording open.
struct BadCase {
    const char* what;
    std::string text;
    const char* message;
};

TEST(EffectRecipesTest, EachMistakeIsOneMessageAtItsPlaceAndLeavesTheRecipesAlone) {
    // Columns count from 1 and point at the offending token. In "main.durration" the five
    // characters of "main." put the bad key at column 6; in "main.looping = 1" the value stands at
    // column 16; in "[256, 0, 0]" it is the number, not the bracket, that is reported. A missing
    // effect has no place of its own and is reported at 1:1.
    const BadCase cases[] = {
        {"syntax", WholeFile("main.duration = \n"), "effects.toml:3:17: "},
        {"unknown field", WholeFile("main.durration = 1.0\n"),
         "effects.toml:3:6: unknown field \"durration\" in main"},
        {"unknown module", WholeFile("emitter.rate = 1.0\n"),
         "effects.toml:3:1: unknown field \"emitter\" in a system"},
        {"wrong type", WholeFile("main.looping = 1\n"), "effects.toml:3:16: looping must be true or false"},
        {"number as text", WholeFile("shape.radius = \"big\"\n"),
         "effects.toml:3:16: radius must be a number"},
        {"out of range", WholeFile("shape.angle = 120.0\n"), "effects.toml:3:15: angle is out of range"},
        {"colour out of range", WholeFile("main.startColor = [256, 0, 0]\n"),
         "effects.toml:3:20: startColor is out of range"},
        {"no particles", WholeFile("main.maxParticles = 0\n"),
         "effects.toml:3:21: maxParticles is out of range"},
        {"key time past the end", WholeFile("sizeOverLifetime = [[1.5, 1.0]]\n"),
         "effects.toml:3:22: sizeOverLifetime is out of range"},
        {"unknown shape", WholeFile("shape.type = \"Donut\"\n"), "effects.toml:3:14: unknown type \"Donut\""},
        {"unknown sprite", WholeFile("look.sprite = \"Heart\"\n"),
         "effects.toml:3:15: unknown sprite \"Heart\""},
        {"unknown effect", WholeFile("[[Drit]]\nname = \"Drit\"\n"),
         "effects.toml:3:3: unknown effect \"Drit\""},
        {"missing effect", "[[Dirt]]\nname = \"Dirt\"\n", "effects.toml:1:1: no effect \"HitParticle\""},
    };
    for (const BadCase& bad : cases) {
        EffectRecipes recipes;
        // Good recipes are loaded first, so that there is something for the failing load to
        // damage.
        ASSERT_EQ(EffectRecipes::Load("effects.toml", WholeFile(""), recipes), "") << bad.what;
        std::string error = EffectRecipes::Load("effects.toml", bad.text, recipes);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. An empty error, meaning the bad text was accepted, fails it too.
        EXPECT_EQ(error.rfind(bad.message, 0), 0u) << bad.what << ": " << error;
        // Load must not clear or half replace the recipes before it knows that the whole text is
        // good. Both the effect that holds the mistakes and one written after it must still be
        // there.
        EXPECT_FALSE(recipes.Find("Dirt").empty()) << bad.what;
        EXPECT_FALSE(recipes.Find("ConfettiFirework").empty()) << bad.what;
    }
}

} // namespace
