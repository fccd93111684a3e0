/*
 * Turns two TOML texts into checked records, or into one error. Load reads the outfits first and
 * the levels after, because each level is tied to its outfit by name. Fields are taken through a
 * TableReader, which checks type and range, notes the names asked for and at the end refuses the
 * rest. The first problem throws ContentError with its place in the file, and Load catches it, so
 * a result holds either a full set of records or a message and no records. LoadEmbedded and
 * LoadDirectory differ in where the texts come from.
 */
#include "content/ContentLoader.h"

#include "platform/core/SafeText.h"
#include "platform/core/TextFile.h"
#include "platform/graphics/MaterialLibrary.h"

#include <limits>
#include <optional>
#include <set>
#include <toml++/toml.h>
#include <utility>

namespace Project::Scripts {

namespace {

// As bounds for TableReader::Int this lets through whatever fits the 32-bit field; TOML integers
// have 64 bits, so a larger one is refused, not cut down.
constexpr std::pair<int64_t, int64_t> AnyInt32{std::numeric_limits<int32_t>::min(),
                                               std::numeric_limits<int32_t>::max()};

// A name or key from a file, as messages echo it.
std::string Word(std::string_view text) {
    return Platform::SafeText::Of(text);
}

// Thrown inside the loader only, and turned into the one message of the result.
struct ContentError {
    std::string message;
};

std::string Where(const std::string& file, const toml::source_region& region) {
    return file + ":" + std::to_string(region.begin.line) + ":" + std::to_string(region.begin.column);
}

// Never returns, which is why callers go on to use a pointer or value right after the check that
// leads here.
[[noreturn]] void Fail(const std::string& file, const toml::node& node, const std::string& what) {
    throw ContentError{Where(file, node.source()) + ": " + what};
}

// Walks one table, taking fields by name and refusing keys nobody took.
class TableReader {
public:
    // Keeps references to the file name and the table, so both must outlive the reader; only the
    // label for messages is its own copy.
    TableReader(const std::string& file, const toml::table& table, std::string what)
        : _file(file), _table(table), _what(std::move(what)) {}

    const toml::node& Required(std::string_view key) {
        _taken.insert(std::string(key));
        const toml::node* node = _table.get(key);
        if (!node) {
            // A missing field has no place of its own, so the message points at the table that
            // lacks it.
            Fail(_file, _table, _what + " has no " + std::string(key));
        }
        return *node;
    }
    bool Has(std::string_view key) const { return _table.contains(key); }

    bool Bool(std::string_view key) {
        const toml::node& node = Required(key);
        if (!node.is_boolean()) {
            Fail(_file, node, std::string(key) + " must be true or false");
        }
        return node.as_boolean()->get();
    }
    bool Bool(std::string_view key, bool fallback) { return Has(key) ? Bool(key) : Taken(key, fallback); }

    int32_t Int(std::string_view key, int64_t min, int64_t max) {
        const toml::node& node = Required(key);
        if (!node.is_integer()) {
            Fail(_file, node, std::string(key) + " must be a whole number");
        }
        int64_t value = node.as_integer()->get();
        if (value < min || value > max) {
            Fail(_file, node,
                 std::string(key) + " is " + std::to_string(value) + ", outside " + std::to_string(min) +
                     " to " + std::to_string(max));
        }
        // The cast loses nothing as long as the caller's bounds lie within 32 bits, as those of
        // the calls below do.
        return static_cast<int32_t>(value);
    }
    // The range applies to a value in the file, not to the fallback, which is returned as given
    // when the key is absent.
    int32_t Int(std::string_view key, int64_t min, int64_t max, int32_t fallback) {
        return Has(key) ? Int(key, min, max) : Taken(key, fallback);
    }

    std::string String(std::string_view key) {
        const toml::node& node = Required(key);
        if (!node.is_string()) {
            Fail(_file, node, std::string(key) + " must be a text in quotes");
        }
        return node.as_string()->get();
    }
    // Gives the node along with the text, so that a name which is well formed but matches nothing
    // can still be reported at its own place. Asking for the key twice is harmless, as _taken is a
    // set.
    std::pair<std::string, const toml::node*> StringWithNode(std::string_view key) {
        const toml::node& node = Required(key);
        return {String(key), &node};
    }

    Platform::Color32 Colour(std::string_view key) {
        const toml::node& node = Required(key);
        const toml::array* array = node.as_array();
        if (!array || (array->size() != 3 && array->size() != 4)) {
            Fail(_file, node, std::string(key) + " must be [r, g, b] or [r, g, b, a] with values 0 to 255");
        }
        // The fourth lane starts opaque and is overwritten only by a fourth value: [10, 20, 30]
        // gives 10, 20, 30, 255.
        uint8_t lanes[4] = {255, 255, 255, 255};
        for (size_t i = 0; i < array->size(); ++i) {
            const toml::node& lane = *array->get(i);
            // The test is made on the 64-bit value, before the cast: 256 is refused here, where
            // the cast alone would turn it into 0.
            if (!lane.is_integer() || lane.as_integer()->get() < 0 || lane.as_integer()->get() > 255) {
                Fail(_file, lane, std::string(key) + " values must be whole numbers from 0 to 255");
            }
            lanes[i] = static_cast<uint8_t>(lane.as_integer()->get());
        }
        return {lanes[0], lanes[1], lanes[2], lanes[3]};
    }

    // Call it after the last field has been asked for, or a valid key not yet taken is refused. It
    // is what catches a misspelt optional field: "glases = true" would otherwise load as glasses =
    // false without a word.
    void RefuseUnknownKeys() const {
        for (const auto& [key, value] : _table) {
            if (!_taken.count(std::string(key.str()))) {
                Fail(_file, value, "unknown field " + Word(key.str()) + " in " + _what);
            }
        }
    }

private:
    template <class T>
    T Taken(std::string_view key, T fallback) {
        _taken.insert(std::string(key));
        return fallback;
    }

    const std::string& _file;
    const toml::table& _table;
    std::string _what;
    std::set<std::string> _taken;
};

toml::table Parse(const ContentLoader::Source& source) {
    try {
        return toml::parse(source.text, source.name);
    } catch (const toml::parse_error& error) {
        // The parser's own exception is turned into ContentError, the one type Load catches, with
        // the place in the same form as Fail gives it.
        throw ContentError{Where(source.name, error.source()) + ": " + std::string(error.description())};
    }
}

std::shared_ptr<Platform::Material> MaterialNamed(const std::string& file, TableReader& reader,
                                                  std::string_view key,
                                                  const Platform::MaterialLibrary& materials) {
    // The node is that of the value, so an unknown material is reported where its name stands, not
    // at the head of the outfit.
    auto [name, node] = reader.StringWithNode(key);
    std::shared_ptr<Platform::Material> material = materials.Load(name);
    if (!material) {
        Fail(file, *node, "unknown material " + Word(name) + " for " + std::string(key));
    }
    return material;
}

std::shared_ptr<const Outfit> ReadOutfit(const std::string& file, const std::string& id,
                                         const toml::table& table,
                                         const Platform::MaterialLibrary& materials) {
    TableReader reader(file, table, "outfit " + Word(id));
    auto outfit = std::make_shared<Outfit>();
    outfit->characterName = reader.String("characterName");
    outfit->outfitMainColor = reader.Colour("outfitMainColor");
    // Any number: one that matches no hat or hair object shows none.
    outfit->hatType = reader.Int("hatType", AnyInt32.first, AnyInt32.second, -1);
    outfit->glasses = reader.Bool("glasses", false);
    outfit->female = reader.Bool("female", false);
    outfit->hairType = reader.Int("hairType", AnyInt32.first, AnyInt32.second, -1);
    outfit->skin = MaterialNamed(file, reader, "skin", materials);
    outfit->hatMat = MaterialNamed(file, reader, "hatMat", materials);
    outfit->shirt = MaterialNamed(file, reader, "shirt", materials);
    outfit->pants = MaterialNamed(file, reader, "pants", materials);
    outfit->shoes = MaterialNamed(file, reader, "shoes", materials);
    outfit->racket = MaterialNamed(file, reader, "racket", materials);
    outfit->hair = MaterialNamed(file, reader, "hair", materials);
    reader.RefuseUnknownKeys();
    return outfit;
}

void ReadOutfits(const ContentLoader::Source& source, const Platform::MaterialLibrary& materials,
                 ContentRecords& records) {
    toml::table root = Parse(source);
    const toml::node* outfits = root.get("outfit");
    if (!outfits || !outfits->is_table()) {
        Fail(source.name, root, "expected [outfit.NAME] tables");
    }
    for (const auto& [key, value] : root) {
        if (key.str() != "outfit") {
            Fail(source.name, value, "unknown section " + Word(key.str()) + "; outfits are [outfit.NAME]");
        }
    }
    for (const auto& [key, value] : *outfits->as_table()) {
        if (!value.is_table()) {
            Fail(source.name, value, "outfit " + Word(key.str()) + " must be a table");
        }
        std::string id(key.str());
        // TOML forbids defining the same table twice, so a repeated id fails in Parse and this
        // assignment does not replace an earlier outfit.
        records.outfits[id] = ReadOutfit(source.name, id, *value.as_table(), materials);
    }
    auto player = records.outfits.find(ContentLoader::PlayerOutfit);
    if (player == records.outfits.end()) {
        Fail(source.name, root, "no outfit named player");
    }
    // The same record as the one in the map, shared and not copied.
    records.player = player->second;
}

// Needs records.outfits filled already: a level's character is looked up there and must exist.
void ReadLevels(const ContentLoader::Source& source, ContentRecords& records) {
    toml::table root = Parse(source);
    for (const auto& [key, value] : root) {
        if (key.str() != "level") {
            Fail(source.name, value, "unknown section " + Word(key.str()) + "; levels are [[level]]");
        }
    }
    // No levels at all is a game with nothing to play: it opens on the all-levels-completed panel.
    const toml::node* levels = root.get("level");
    if (!levels) {
        return;
    }
    const toml::array* list = levels->as_array();
    // The empty array is let through by its own test, because is_array_of_tables is false for it;
    // "level = []" therefore means no levels, while [1, 2] is refused. Past this check each node
    // is a table, so as_table below cannot give null.
    if (!list || (!list->empty() && !levels->is_array_of_tables())) {
        Fail(source.name, *levels, "expected [[level]] tables");
    }
    int number = 0;
    for (const toml::node& node : *levels->as_array()) {
        // Messages count from one: the first table is "level 1".
        ++number;
        TableReader reader(source.name, *node.as_table(), "level " + std::to_string(number));
        Level level;
        level.isTutorial = reader.Bool("isTutorial", false);
        auto [outfitName, outfitNode] = reader.StringWithNode("character");
        auto outfit = records.outfits.find(outfitName);
        if (outfit == records.outfits.end()) {
            Fail(source.name, *outfitNode, "unknown outfit " + Word(outfitName));
        }
        level.character = outfit->second;
        // The place in a group of five; the set-up lays out what it can of any other.
        level.index = reader.Int("index", AnyInt32.first, AnyInt32.second);
        // A negative reward would send no coin and leave the level-over screen open for good.
        level.reward = reader.Int("reward", 0, 1000000);
        level.levelsRounds = reader.Int("levelsRounds", 1, 99);
        reader.RefuseUnknownKeys();
        // Reached only when the whole level has passed, so a half-read one never enters the list.
        records.levels.push_back(std::move(level));
    }
}

// Gives the text, or nothing and a message in error; on success error is left as it was.
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string& error) {
    Platform::TextFile::Result read =
        Platform::TextFile::Read(path, ContentLoader::MaxFileBytes, Platform::TextFile::Kind::RegularOnly);
    if (!read.text) {
        // A file that cannot be read has no line to name, so 1:1 fills in and the message keeps
        // the FILE:LINE:COLUMN form of the others.
        error = Platform::SafeText::Of(path.string(), Platform::SafeText::PathLimit) +
                ":1:1: cannot be read: " + read.error;
    }
    return read.text;
}

} // namespace

ContentLoader::Result ContentLoader::Load(const Source& levels, const Source& outfits,
                                          const Platform::MaterialLibrary& materials) {
    Result result;
    try {
        // This order is required by the lookup in ReadLevels. It also means that with mistakes in
        // both texts the one in the outfits is reported.
        ReadOutfits(outfits, materials, result.records);
        ReadLevels(levels, result.records);
        result.ok = true;
    } catch (const ContentError& error) {
        // Files hold what they like: nothing of them reaches a terminal unescaped.
        result.error = Platform::SafeText::Of(error.message, Platform::SafeText::PathLimit);
        // A mistake in the levels is found when the outfits are already stored, so what was read
        // so far is dropped.
        result.records = {};
    }
    return result;
}

ContentLoader::Result ContentLoader::LoadEmbedded(const Platform::MaterialLibrary& materials) {
    return Load({std::string(LevelsFile), std::string(EmbeddedLevels())},
                {std::string(OutfitsFile), std::string(EmbeddedOutfits())}, materials);
}

// Both files are read before either is parsed, so an unreadable one is reported ahead of any
// mistake inside the other. The early returns leave ok false and the records empty.
ContentLoader::Result ContentLoader::LoadDirectory(const std::filesystem::path& folder,
                                                   const Platform::MaterialLibrary& materials) {
    Result result;
    std::filesystem::path levelsPath = folder / LevelsFile;
    std::filesystem::path outfitsPath = folder / OutfitsFile;
    std::optional<std::string> levels = ReadFile(levelsPath, result.error);
    if (!levels) {
        return result;
    }
    std::optional<std::string> outfits = ReadFile(outfitsPath, result.error);
    if (!outfits) {
        return result;
    }
    return Load({levelsPath.string(), *levels}, {outfitsPath.string(), *outfits}, materials);
}

} // namespace Project::Scripts
