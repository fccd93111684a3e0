/*
 * Turns a TOML text into the particle settings of each effect, checking every value on the way.
 * EffectRecipes::Load parses the text and walks effect, system and section, with a Read function
 * for each kind of table; these fetch their values through one Reader, which checks type and range
 * and throws RecipeError with the place in the file. Load catches that error and returns its
 * message, so a caller sees either a complete set or a text saying what is wrong. Compiled runs
 * the embedded text through the same path once, and Find looks an effect up in the result.
 */
#include "assets/EffectRecipes.h"

#include "platform/core/Assert.h"
#include "platform/core/SafeText.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <toml++/toml.h>

namespace Project::Scripts {

using namespace Platform;

namespace {

// Thrown inside the loader only, and turned into its one message.
struct RecipeError {
    // Complete when thrown, place included, in the form file:line:column: text; Load returns it
    // unchanged.
    std::string message;
};

// Far past any effect's need, so a slip of a digit is refused rather than allocated.
constexpr int64_t MaxParticles = 4096;
// The message in ReadEmission spells this number out, so the two have to be changed together.
constexpr size_t MaxBursts = 64;

// Checked access to the parsed tree. Each method takes the node and a word for it to use in
// messages, and either returns a value that passed its checks or throws, so the Read functions
// need no error handling of their own. The only state is the file name, kept for those messages.
class Reader {
public:
    explicit Reader(std::string file) : _file(std::move(file)) {}

    [[noreturn]] void Fail(const toml::node& node, const std::string& what) const {
        const toml::source_position& at = node.source().begin;
        throw RecipeError{_file + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": " +
                          what};
    }

    // The reference points into the parsed tree, so it is good only as long as the root table in
    // Load; the same goes for Array.
    const toml::table& Table(const toml::node& node, std::string_view what) const {
        if (!node.is_table()) {
            Fail(node, std::string(what) + " must be a table");
        }
        return *node.as_table();
    }
    const toml::array& Array(const toml::node& node, std::string_view what) const {
        if (!node.is_array()) {
            Fail(node, std::string(what) + " must be an array");
        }
        return *node.as_array();
    }
    double Number(const toml::node& node, std::string_view what, double low, double high) const {
        // Whole numbers are accepted too, so a radius of 2 reads as 2.0.
        std::optional<double> value = node.value<double>();
        if (!node.is_number() || !value) {
            Fail(node, std::string(what) + " must be a number");
        }
        // TOML can write inf and nan, and nan would slip through both comparisons because each is
        // false for it, hence the separate test for a finite value.
        if (!std::isfinite(*value) || *value < low || *value > high) {
            Fail(node, std::string(what) + " is out of range");
        }
        return *value;
    }
    // Parsed as double and then narrowed, as the file's digits are chosen to land on the floats meant.
    float Float(const toml::node& node, std::string_view what, double low = -1e6, double high = 1e6) const {
        // The limits are compared as doubles, before narrowing, so 0.001 meets a lower limit of
        // 1e-3 exactly. Fields without limits of their own get a million either way.
        return static_cast<float>(Number(node, what, low, high));
    }
    int64_t Integer(const toml::node& node, std::string_view what, int64_t low, int64_t high) const {
        // Strict about the type: 3.0 is a float in TOML and is refused here, even though its value
        // is whole.
        if (!node.is_integer()) {
            Fail(node, std::string(what) + " must be a whole number");
        }
        int64_t value = node.as_integer()->get();
        if (value < low || value > high) {
            Fail(node, std::string(what) + " is out of range");
        }
        return value;
    }
    bool Bool(const toml::node& node, std::string_view what) const {
        if (!node.is_boolean()) {
            Fail(node, std::string(what) + " must be true or false");
        }
        return node.as_boolean()->get();
    }
    template <class Enum, size_t N>
    Enum Name(const toml::node& node, std::string_view what,
              const std::array<std::string_view, N>& names) const {
        if (!node.is_string()) {
            Fail(node, std::string(what) + " must be a name");
        }
        const std::string& text = node.as_string()->get();
        for (size_t i = 0; i < N; ++i) {
            if (names[i] == text) {
                // The position in the list becomes the enum's value, with nothing to check it
                // against: "Cone" is at index 3 of ShapeNames and gives the EmitterShape of value
                // 3. The comparison is exact, so "cone" is refused.
                return static_cast<Enum>(i);
            }
        }
        Fail(node, "unknown " + std::string(what) + " \"" + SafeText::Of(text) + "\"");
    }

    // [min, max], or one number for a constant.
    FloatRange Range(const toml::node& node, std::string_view what) const {
        if (!node.is_array()) {
            // A single number goes through the same limits as the ends of a pair, so both forms
            // accept the same values.
            return FloatRange(Float(node, what));
        }
        const toml::array& pair = *node.as_array();
        if (pair.size() != 2) {
            Fail(node, std::string(what) + " must be a number or [min, max]");
        }
        return FloatRange(Float(pair[0], what), Float(pair[1], what));
    }
    // 8-bit [r, g, b] or [r, g, b, a], as the art direction gives them.
    Vec4 Color(const toml::node& node, std::string_view what) const {
        const toml::array& parts = Array(node, what);
        if (parts.size() != 3 && parts.size() != 4) {
            Fail(node, std::string(what) + " must be [r, g, b] or [r, g, b, a]");
        }
        // Starting at 255 makes the colour opaque when alpha is left out: [255, 51, 0] becomes (1,
        // 0.2, 0, 1) after the division.
        Vec4 color(255.0f);
        for (size_t i = 0; i < parts.size(); ++i) {
            color[static_cast<int>(i)] = static_cast<float>(Integer(parts[i], what, 0, 255));
        }
        return color / 255.0f;
    }
    // One colour, or [first, second] to blend between.
    ColorRange Colors(const toml::node& node, std::string_view what) const {
        const toml::array& parts = Array(node, what);
        // The first element tells the two forms apart: an array there means a list of colours, a
        // number means one colour's components. An empty array must not be indexed, so it goes on
        // to Color, which refuses it for its length.
        if (!parts.empty() && parts[0].is_array()) {
            if (parts.size() != 2) {
                Fail(node, std::string(what) + " must be one colour or two");
            }
            return ColorRange(Color(parts[0], what), Color(parts[1], what));
        }
        return ColorRange(Color(node, what));
    }
    Vec3 Vector(const toml::node& node, std::string_view what) const {
        const toml::array& parts = Array(node, what);
        if (parts.size() != 3) {
            Fail(node, std::string(what) + " must be [x, y, z]");
        }
        return Vec3(Float(parts[0], what), Float(parts[1], what), Float(parts[2], what));
    }
    // [[time, value], ...]: value read by `read`.
    template <class Key, class ReadValue>
    std::vector<Key> Keys(const toml::node& node, std::string_view what, ReadValue read) const {
        const toml::array& keys = Array(node, what);
        // One limit for every kind of key, checked before any is read. The message spells the
        // number out, so it has to follow MaxKeys if that changes.
        if (keys.size() > KeyTable<float>::MaxKeys) {
            Fail(node, std::string(what) + " holds at most eight keys");
        }
        std::vector<Key> out;
        for (const toml::node& key : keys) {
            // Checked with the key's own node, so an error points at the faulty pair and not at
            // the start of the list.
            const toml::array& pair = Array(key, what);
            if (pair.size() != 2) {
                Fail(key, std::string(what) + " keys must be [time, value]");
            }
            // Times are fractions from 0 to 1. The value's check is left to `read`, so curves and
            // gradients can share this loop, and the keys keep the order of the file.
            out.push_back({Float(pair[0], what, 0.0, 1.0), read(pair[1])});
        }
        return out;
    }

    // Calls `field` for each key of the table; one nobody knows is refused.
    template <class Field>
    void Fields(const toml::table& table, std::string_view what, std::span<const std::string_view> known,
                Field field) const {
        // toml++ keeps its tables sorted by key, so fields arrive in that order and not as
        // written. Rules that tie fields together therefore have to wait until the loop is over,
        // and the first error reported need not be the first in the file.
        for (const auto& [key, node] : table) {
            if (std::find(known.begin(), known.end(), key.str()) == known.end()) {
                const toml::source_position& at = key.source().begin;
                // Thrown here and not through Fail, because the place wanted is that of the key,
                // while Fail reports where a value starts.
                throw RecipeError{_file + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) +
                                  ": unknown field \"" + SafeText::Of(key.str()) + "\" in " +
                                  std::string(what)};
            }
            field(key.str(), node);
        }
    }

private:
    std::string _file;
};

// These lists have to follow the order of their enums from zero, because Name casts the index. A
// new enumerator needs its name at the same position.
constexpr std::array<std::string_view, 2> SpaceNames = {"Local", "World"};
constexpr std::array<std::string_view, 5> ShapeNames = {"Point", "Sphere", "Hemisphere", "Cone", "Box"};
constexpr std::array<std::string_view, 4> SpriteNames = {"SoftDot", "Spark", "Star", "Square"};
constexpr std::array<std::string_view, 2> BlendNames = {"Alpha", "Additive"};

ParticleMain ReadMain(const Reader& in, const toml::table& table) {
    // Fields admits only these names, and the final else below takes the one left over,
    // randomSeed. A name added here without a branch of its own would end up there and be read as
    // the seed. The array's size must match too, since too few names leave empty ones at the end.
    static constexpr std::array<std::string_view, 16> Known = {
        "duration",        "looping",         "startDelay",   "startLifetime", "startSpeed",      "startSize",
        "startRotation",   "angularVelocity", "startColor",   "startPalette",  "gravityModifier", "drag",
        "simulationSpace", "maxParticles",    "playOnEnable", "randomSeed"};
    ParticleMain main;
    in.Fields(table, "main", Known, [&](std::string_view key, const toml::node& node) {
        if (key == "duration") {
            // The lower limit keeps a duration of zero or less out.
            main.duration = in.Float(node, key, 1e-3, 1e3);
        } else if (key == "looping") {
            main.looping = in.Bool(node, key);
        } else if (key == "startDelay") {
            main.startDelay = in.Float(node, key, 0.0, 1e3);
        } else if (key == "startLifetime") {
            main.startLifetime = in.Range(node, key);
        } else if (key == "startSpeed") {
            main.startSpeed = in.Range(node, key);
        } else if (key == "startSize") {
            main.startSize = in.Range(node, key);
        } else if (key == "startRotation") {
            main.startRotation = in.Range(node, key);
        } else if (key == "angularVelocity") {
            main.angularVelocity = in.Range(node, key);
        } else if (key == "startColor") {
            main.startColor = in.Colors(node, key);
        } else if (key == "startPalette") {
            const toml::array& colors = in.Array(node, key);
            // Checked before the loop, which writes into a fixed array without a test of its own.
            if (colors.size() > ColorPalette::MaxColors) {
                in.Fail(node, "startPalette holds at most eight colours");
            }
            for (const toml::node& color : colors) {
                // The count serves as the write index; `main` is new and a key occurs once in a
                // table, so the palette is filled in a single run.
                main.startPalette.colors[main.startPalette.count++] = in.Color(color, key);
            }
        } else if (key == "gravityModifier") {
            main.gravityModifier = in.Float(node, key);
        } else if (key == "drag") {
            main.drag = in.Float(node, key, 0.0, 1e3);
        } else if (key == "simulationSpace") {
            main.simulationSpace = in.Name<SimulationSpace>(node, key, SpaceNames);
        } else if (key == "maxParticles") {
            // The cast to int can't lose anything, as the value is between 1 and 4096 by then.
            main.maxParticles = static_cast<int>(in.Integer(node, key, 1, MaxParticles));
        } else if (key == "playOnEnable") {
            main.playOnEnable = in.Bool(node, key);
        } else {
            // TOML integers are signed 64-bit, so a seed can reach INT64_MAX but not the upper
            // half of uint64_t.
            main.randomSeed = static_cast<uint64_t>(in.Integer(node, key, 0, INT64_MAX));
        }
    });
    // Each life must fit a slot: a negative lifetime or size is a typo, never an effect.
    if (main.startLifetime.min < 0.0f || main.startSize.min < 0.0f || main.startLifetime.max < 0.0f ||
        main.startSize.max < 0.0f) {
        // Range allows negative numbers because speeds and rotations may need them, so these two
        // are tested afterwards. Both ends are looked at, as Range doesn't put a pair in order;
        // zero passes. The message gives the place of the whole table, since the single nodes are
        // out of reach here.
        in.Fail(table, "startLifetime and startSize cannot be negative");
    }
    return main;
}

ParticleEmission ReadEmission(const Reader& in, const toml::table& table) {
    static constexpr std::array<std::string_view, 4> Known = {"enabled", "rateOverTime", "rateOverDistance",
                                                              "bursts"};
    ParticleEmission emission;
    in.Fields(table, "emission", Known, [&](std::string_view key, const toml::node& node) {
        if (key == "enabled") {
            emission.enabled = in.Bool(node, key);
        } else if (key == "rateOverTime") {
            emission.rateOverTime = in.Float(node, key, 0.0, 1e4);
        } else if (key == "rateOverDistance") {
            emission.rateOverDistance = in.Float(node, key, 0.0, 1e4);
        } else {
            // The else branch stands for "bursts", the one name in Known without a test of its
            // own.
            const toml::array& bursts = in.Array(node, key);
            if (bursts.size() > MaxBursts) {
                in.Fail(node, "bursts holds at most 64");
            }
            for (const toml::node& burst : bursts) {
                const toml::array& pair = in.Array(burst, key);
                if (pair.size() != 2) {
                    in.Fail(burst, "a burst must be [time, count]");
                }
                // The count is held against the loader's general limit, not the system's own
                // maxParticles, which is in another table that this function never sees. A count
                // of 0 is accepted.
                emission.bursts.push_back({in.Float(pair[0], key, 0.0, 1e3),
                                           static_cast<int>(in.Integer(pair[1], key, 0, MaxParticles))});
            }
        }
    });
    return emission;
}

ParticleShape ReadShape(const Reader& in, const toml::table& table) {
    static constexpr std::array<std::string_view, 6> Known = {"type",    "radius",   "angle",
                                                              "boxSize", "position", "rotation"};
    ParticleShape shape;
    // Each field is checked by itself, not against the type, so a radius given with a Box is read
    // and stored like any other; the else branch takes "rotation".
    in.Fields(table, "shape", Known, [&](std::string_view key, const toml::node& node) {
        if (key == "type") {
            shape.type = in.Name<EmitterShape>(node, key, ShapeNames);
        } else if (key == "radius") {
            shape.radius = in.Float(node, key, 0.0, 1e3);
        } else if (key == "angle") {
            shape.angle = in.Float(node, key, 0.0, 90.0);
        } else if (key == "boxSize") {
            shape.boxSize = in.Vector(node, key);
        } else if (key == "position") {
            shape.position = in.Vector(node, key);
        } else {
            shape.rotation = in.Vector(node, key);
        }
    });
    return shape;
}

// { fadeOut = from }: the start colour held, fading out over the last part of a life; or
// { keys = [[time, [r, g, b, a]], ...] } with components 0..1, multiplying the start colour.
ColorGradient ReadColorOverLifetime(const Reader& in, const toml::table& table) {
    static constexpr std::array<std::string_view, 2> Known = {"fadeOut", "keys"};
    // Both fields write the same gradient, so with two of them the later would replace the
    // earlier; an empty table is refused as well. A single unknown name passes here and is caught
    // by Fields.
    if (table.size() != 1) {
        in.Fail(table, "colorOverLifetime takes either fadeOut or keys");
    }
    ColorGradient gradient;
    in.Fields(table, "colorOverLifetime", Known, [&](std::string_view key, const toml::node& node) {
        if (key == "fadeOut") {
            float from = in.Float(node, key, 0.0, 1.0);
            // With fadeOut = 0.7 the keys are opaque white at 0 and 0.7 and transparent white at
            // 1; white leaves the start colour as it is when multiplied.
            gradient =
                ColorGradient{{0.0f, Vec4(1.0f)}, {from, Vec4(1.0f)}, {1.0f, Vec4(1.0f, 1.0f, 1.0f, 0.0f)}};
            return;
        }
        std::vector<ColorGradient::Key> keys =
            in.Keys<ColorGradient::Key>(node, key, [&](const toml::node& value) {
                // Color can't be used for this: it takes whole numbers from 0 to 255 and fills in
                // a missing alpha, while a gradient colour has fractions and must give all four.
                const toml::array& parts = in.Array(value, "a gradient colour");
                if (parts.size() != 4) {
                    in.Fail(value, "a gradient colour must be [r, g, b, a]");
                }
                return Vec4(in.Float(parts[0], "red", 0.0, 1.0), in.Float(parts[1], "green", 0.0, 1.0),
                            in.Float(parts[2], "blue", 0.0, 1.0), in.Float(parts[3], "alpha", 0.0, 1.0));
            });
        gradient = ColorGradient(std::span<const ColorGradient::Key>(keys));
    });
    return gradient;
}

ParticleLook ReadLook(const Reader& in, const toml::table& table) {
    static constexpr std::array<std::string_view, 3> Known = {"sprite", "blend", "stretch"};
    // Fields left out of the table keep the defaults of a new ParticleLook, and the other Read
    // functions treat their own types the same way.
    ParticleLook look;
    in.Fields(table, "look", Known, [&](std::string_view key, const toml::node& node) {
        if (key == "sprite") {
            look.sprite = in.Name<ParticleSprite>(node, key, SpriteNames);
        } else if (key == "blend") {
            look.blend = in.Name<ParticleBlend>(node, key, BlendNames);
        } else {
            look.stretch = in.Float(node, key, 0.0, 10.0);
        }
    });
    return look;
}

SystemRecipe ReadSystem(const Reader& in, const toml::table& table) {
    static constexpr std::array<std::string_view, 7> Known = {
        "name", "main", "emission", "shape", "colorOverLifetime", "sizeOverLifetime", "look"};
    SystemRecipe recipe;
    // Set only when the field turns up, since every section may be left out but the name may not.
    // The test follows the loop, because only then is it known that no name came.
    bool named = false;
    in.Fields(table, "a system", Known, [&](std::string_view key, const toml::node& node) {
        if (key == "name") {
            if (!node.is_string() || node.as_string()->get().empty()) {
                in.Fail(node, "name must be a name");
            }
            recipe.name = node.as_string()->get();
            named = true;
        } else if (key == "main") {
            // Table checks the node's type before the section's reader sees it, so those readers
            // can rely on being given a table.
            recipe.main = ReadMain(in, in.Table(node, key));
        } else if (key == "emission") {
            recipe.emission = ReadEmission(in, in.Table(node, key));
        } else if (key == "shape") {
            recipe.shape = ReadShape(in, in.Table(node, key));
        } else if (key == "colorOverLifetime") {
            recipe.colorOverLifetime = ReadColorOverLifetime(in, in.Table(node, key));
        } else if (key == "sizeOverLifetime") {
            std::vector<FloatCurve::Key> keys = in.Keys<FloatCurve::Key>(
                node, key, [&](const toml::node& value) { return in.Float(value, key, 0.0, 100.0); });
            // `keys` has to outlive this expression, as the span only refers to the vector's
            // elements.
            recipe.sizeOverLifetime = FloatCurve(std::span<const FloatCurve::Key>(keys));
        } else {
            recipe.look = ReadLook(in, in.Table(node, key));
        }
    });
    if (!named) {
        in.Fail(table, "a system has no name");
    }
    return recipe;
}

} // namespace

// Returns an empty string on success and otherwise one message for the first error met. `into` is
// assigned only at the very end, so after an error it still holds what it held before. Only
// RecipeError is turned into a message; other exceptions, such as a failed allocation, go through
// to the caller.
std::string EffectRecipes::Load(std::string_view file, std::string_view text, EffectRecipes& into) {
    Reader in{std::string(file)};
    try {
        toml::table root;
        try {
            // The inner try covers the parser alone and rethrows its error as a RecipeError, which
            // the outer catch then handles like one from Reader, in the same file:line:column
            // form.
            root = toml::parse(text, file);
        } catch (const toml::parse_error& error) {
            const toml::source_position& at = error.source().begin;
            throw RecipeError{std::string(file) + ":" + std::to_string(at.line) + ":" +
                              std::to_string(at.column) + ": " + std::string(error.description())};
        }
        // Filled in place of `into`, so that an error halfway through leaves nothing half read
        // behind.
        EffectRecipes read;
        for (const auto& [key, node] : root) {
            if (std::find(Effects.begin(), Effects.end(), key.str()) == Effects.end()) {
                const toml::source_position& at = key.source().begin;
                throw RecipeError{std::string(file) + ":" + std::to_string(at.line) + ":" +
                                  std::to_string(at.column) + ": unknown effect \"" +
                                  SafeText::Of(key.str()) + "\""};
            }
            // An effect is a list of systems even if it has just one, so a plain table under its
            // name is refused.
            const toml::array& systems = in.Array(node, "an effect");
            // An empty list couldn't be told from a missing effect later on, because Find answers
            // both with an empty span.
            if (systems.empty()) {
                in.Fail(node, "an effect needs a system");
            }
            std::vector<SystemRecipe> recipes;
            for (const toml::node& system : systems) {
                recipes.push_back(ReadSystem(in, in.Table(system, "a system")));
            }
            // A table's keys are unique, so no name is entered twice and Find's first match is the
            // only one.
            read._effects.emplace_back(std::string(key.str()), std::move(recipes));
        }
        // The loop above refuses names that aren't in Effects; this one refuses a file that lacks
        // any of them. Together they make a loaded set hold exactly the effects listed. Something
        // absent has no place in the file, so the message points to 1:1.
        for (std::string_view effect : Effects) {
            if (read.Find(effect).empty()) {
                throw RecipeError{std::string(file) + ":1:1: no effect \"" + std::string(effect) + "\""};
            }
        }
        into = std::move(read);
        return {};
    } catch (const RecipeError& error) {
        return error.message;
    }
}

const EffectRecipes& EffectRecipes::Compiled() {
    // Read once, on the first call, and kept until the program ends, so spans that Find returns
    // from this set stay valid as long.
    static const EffectRecipes recipes = [] {
        EffectRecipes read;
        std::string error = Load(File, Embedded(), read);
        // Load leaves `read` empty when it fails, so the error is raised here, with its place in
        // the embedded text, and not at some later Find.
        PLATFORM_ASSERT(error.empty(), error);
        return read;
    }();
    return recipes;
}

// The span refers to this object's own storage: it must not be used after the object is gone or
// another set has been loaded into it. An unknown name gives an empty span, which Load relies on
// to spot missing effects.
std::span<const SystemRecipe> EffectRecipes::Find(std::string_view effect) const {
    for (const auto& [name, recipes] : _effects) {
        if (name == effect) {
            return recipes;
        }
    }
    return {};
}

} // namespace Project::Scripts
