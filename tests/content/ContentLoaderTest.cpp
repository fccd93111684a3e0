/*
 * Checks how level and outfit records are read from TOML text, resolved against the material
 * library, and either accepted or refused with an error that names the place. The fixture
 * registers the named materials first, because outfits refer to them by name. Most tests pass two
 * in-memory texts through the Load helper, while the others use the embedded records or a folder
 * on disk. Errors take the form file:line:column: message, so the expected positions depend on the
 * exact layout of the test texts.
 */
#include "content/ContentLoader.h"

#include "assets/NamedMaterials.h"
#include "platform/core/Engine.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MaterialLibrary.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

using namespace Project::Scripts;

namespace {

class ContentLoaderTest : public ::testing::Test {
protected:
    // The body runs after the members are initialised, so library already refers to the engine's
    // system here.
    ContentLoaderTest() { NamedMaterials::Register(library); }

    // Each source is a name paired with its text, and the name is what the error messages begin
    // with. The default outfit supplies the player that the level texts refer to, so a test can
    // vary the levels alone.
    ContentLoader::Result Load(std::string levels, std::string outfits = std::string(OneOutfit)) {
        return ContentLoader::Load({"levels.toml", std::move(levels)}, {"outfits.toml", std::move(outfits)},
                                   library);
    }

    static constexpr std::string_view OneOutfit = R"([outfit.player]
characterName = "You"
outfitMainColor = [1, 2, 3]
skin = "SkinLight"
hatMat = "HatRed"
shirt = "ShirtBlue"
pants = "PantsNavy"
shoes = "ShoesWhite"
racket = "RacketYellow"
hair = "HairBrown"
)";

    Platform::Engine engine;
    // Must be declared after engine: members are initialised in declaration order, and this
    // reference is taken from it.
    Platform::MaterialLibrary& library = engine.System<Platform::MaterialLibrary>();
};

TEST_F(ContentLoaderTest, TheGamesOwnRecordsLoad) {
    ContentLoader::Result result = ContentLoader::LoadEmbedded(library);
    ASSERT_TRUE(result.ok) << result.error;
    const auto& levels = result.records.levels;
    ASSERT_EQ(levels.size(), 25u);
    for (size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(i);
        // The index restarts in each group, so position 7 gives 7 % 5 + 1 = 3.
        EXPECT_EQ(levels[i].index, static_cast<int>(i % 5) + 1) << "five groups of five";
        EXPECT_EQ(levels[i].isTutorial, i == 0);
        EXPECT_EQ(levels[i].levelsRounds, 3);
        EXPECT_GE(levels[i].reward, 0);
        // The fifth level of a group is its final. The first one is at position 4, so i - 1 is
        // valid here.
        if (i % 5 == 4) {
            EXPECT_GT(levels[i].reward, levels[i - 1].reward) << "finals pay more";
        }
    }
    EXPECT_GT(levels[24].reward, levels[0].reward);

    // At least twelve opponents, and they do not all look alike.
    std::set<std::string> names;
    // Sets keep distinct values only, so their sizes measure variety; for the two bool sets, a
    // size of 2 means that both values occur.
    std::set<int> hats;
    std::set<int> hairs;
    std::set<bool> female;
    std::set<bool> glasses;
    for (const auto& [id, outfit] : result.records.outfits) {
        // The player's outfit is left out so that it does not add to the opponents' count or
        // variety.
        if (id != ContentLoader::PlayerOutfit) {
            names.insert(id);
            hats.insert(outfit->hatType);
            hairs.insert(outfit->hairType);
            female.insert(outfit->female);
            glasses.insert(outfit->glasses);
        }
    }
    EXPECT_GE(names.size(), 12u);
    EXPECT_GE(hats.size(), 3u);
    EXPECT_GE(hairs.size(), 3u);
    EXPECT_EQ(female.size(), 2u);
    EXPECT_EQ(glasses.size(), 2u);
    ASSERT_NE(result.records.player, nullptr);
    // Checks that the outfit holds the same material the library returns for that name.
    EXPECT_EQ(result.records.player->shirt, library.Load("ShirtBlue"));
}

TEST_F(ContentLoaderTest, BadRecordsNameTheirPlace) {
    // Expected is the start of the error and not always the whole of it: the syntax case fixes
    // only the position and leaves the parser's wording open.
    struct Case {
        const char* why;
        std::string levels;
        std::string outfits;
        std::string expected;
    };
    std::string good(OneOutfit);
    // A bad value is reported at the column where it starts, so the 300 in the colour list is at
    // column 26, while a missing field points at its table's header. 2147483648 is one more than a
    // 32-bit int holds. The replace lengths 11 and 9 are those of the quoted material name and the
    // colour list. The 100000-letter name comes back as its first 64 letters and an ellipsis.
    const Case cases[] = {
        {"syntax", "[[level]\n", good, "levels.toml:1:9: "},
        {"missing field", "[[level]]\ncharacter = \"player\"\nindex = 1\nreward = 5\n", good,
         "levels.toml:1:1: level 1 has no levelsRounds"},
        {"wrong type", "[[level]]\ncharacter = \"player\"\nindex = \"one\"\nreward = 5\nlevelsRounds = 3\n",
         good, "levels.toml:3:9: index must be a whole number"},
        {"index past 32 bits",
         "[[level]]\ncharacter = \"player\"\nindex = 2147483648\nreward = 5\nlevelsRounds = 3\n", good,
         "levels.toml:3:9: index is 2147483648, outside -2147483648 to 2147483647"},
        {"not tables", "level = 5\n", good, "levels.toml:1:9: expected [[level]] tables"},
        {"negative reward", "[[level]]\ncharacter = \"player\"\nindex = 1\nreward = -5\nlevelsRounds = 3\n",
         good, "levels.toml:4:10: reward is -5, outside 0 to 1000000"},
        {"unknown outfit", "[[level]]\ncharacter = \"nobody\"\nindex = 1\nreward = 5\nlevelsRounds = 3\n",
         good, "levels.toml:2:13: unknown outfit nobody"},
        {"unknown key",
         "[[level]]\ncharacter = \"player\"\nindex = 1\nreward = 5\nlevelsRounds = 3\nrewrad = 2\n", good,
         "levels.toml:6:10: unknown field rewrad in level 1"},
        {"unknown material", "", std::string(good).replace(good.find("\"ShirtBlue\""), 11, "\"Plaid\""),
         "outfits.toml:6:9: unknown material Plaid for shirt"},
        {"colour out of range", "", std::string(good).replace(good.find("[1, 2, 3]"), 9, "[1, 2, 300]"),
         "outfits.toml:3:26: outfitMainColor values must be whole numbers from 0 to 255"},
        {"no player", "", "[outfit.someone]\n", "outfits.toml:1:1: "},
        // What a file holds is echoed escaped and cut: no terminal escape, no NUL, no broken UTF-8.
        {"escapes in a name",
         "[[level]]\ncharacter = \"\\u001b[2J\\u0000\"\nindex = 1\nreward = 5\nlevelsRounds = 3\n", good,
         "levels.toml:2:13: unknown outfit \\x1b[2J\\x00"},
        {"a long name",
         "[[level]]\ncharacter = \"" + std::string(100000, 'n') +
             "\"\nindex = 1\nreward = 5\nlevelsRounds = 3\n",
         good, "levels.toml:2:13: unknown outfit " + std::string(64, 'n') + "\xE2\x80\xA6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ContentLoader::Result result = Load(c.levels, c.outfits);
        EXPECT_FALSE(result.ok);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(result.error.rfind(c.expected, 0), 0u) << result.error;
        // No levels come back from a refused load, even in the unknown key case, where all the
        // required fields are present.
        EXPECT_TRUE(result.records.levels.empty());
    }
}

TEST_F(ContentLoaderTest, NoLevelsAndAnyIndexHatOrHairAreRecordsTheGameCanPlay) {
    // An empty text, a comment alone and an empty array all mean no levels and are accepted,
    // unlike the plain number refused above.
    for (const char* none : {"", "# nothing yet\n", "level = []\n"}) {
        ContentLoader::Result result = Load(none);
        ASSERT_TRUE(result.ok) << none << ": " << result.error;
        EXPECT_TRUE(result.records.levels.empty());
    }
    std::string outfits(OneOutfit);
    // Appended text lands in the still open player table. Both fields are absent from OneOutfit,
    // so they are optional, and the second value is the lowest a 32-bit int can hold.
    outfits += "hatType = 64\nhairType = -2147483648\n";
    ContentLoader::Result result =
        Load("[[level]]\ncharacter = \"player\"\nindex = 6\nreward = 5\nlevelsRounds = 3\n"
             "[[level]]\ncharacter = \"player\"\nindex = -1\nreward = 5\nlevelsRounds = 3\n",
             outfits);
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.records.levels.size(), 2u);
    // Indexes outside 1 to 5 are kept as written, neither clamped nor refused.
    EXPECT_EQ(result.records.levels[0].index, 6);
    EXPECT_EQ(result.records.levels[1].index, -1);
    EXPECT_EQ(result.records.player->hatType, 64);
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would give a wider type.
    EXPECT_EQ(result.records.player->hairType, -2147483647 - 1);
}

TEST_F(ContentLoaderTest, AFolderOverridesTheBuiltInRecords) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "fuse-content-test";
    std::filesystem::create_directories(folder);
    {
        // The temporary streams are destroyed at the end of each statement, which flushes and
        // closes the files before the loader opens them.
        std::ofstream(folder / "outfits.toml") << OneOutfit;
        std::ofstream(folder / "levels.toml")
            << "[[level]]\ncharacter = \"player\"\nindex = 5\nreward = 99\nlevelsRounds = 3\n";
    }
    ContentLoader::Result result = ContentLoader::LoadDirectory(folder, library);
    ASSERT_TRUE(result.ok) << result.error;
    // A single level shows that the folder's records stand in place of the 25 embedded ones and
    // are not added to them.
    ASSERT_EQ(result.records.levels.size(), 1u);
    EXPECT_EQ(result.records.levels[0].reward, 99);

    // With the outfits still there, a missing levels file makes the load fail; the embedded levels
    // are not used to fill the gap.
    std::filesystem::remove(folder / "levels.toml");
    ContentLoader::Result missing = ContentLoader::LoadDirectory(folder, library);
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find("levels.toml:1:1: cannot be read"), std::string::npos);
    std::filesystem::remove_all(folder);
}

// A file that is no file must not hang the start (a FIFO nobody writes) or exhaust memory
// (/dev/zero): it is refused in one line, and so is a file past the size cap.
TEST_F(ContentLoaderTest, OnlyRegularFilesOfASensibleSizeAreRead) {
    // The process id keeps test processes running at the same time out of each other's folder.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("fuse-content-kinds-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "outfits.toml") << OneOutfit;
    struct Case {
        const char* why;
        // Puts the odd file at the given path. It returns void, as ASSERT_EQ requires, and a
        // failed assertion leaves only the lambda, not the test.
        std::function<void(const std::filesystem::path&)> make;
        const char* says;
    };
    // The link to /dev/zero must be judged by what it points to. The oversized file is one byte
    // past the cap and consists of # characters, which TOML reads as a comment, so only its size
    // is at fault.
    const Case cases[] = {
        {"a FIFO", [](const auto& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         "is not a regular file"},
        {"a device", [](const auto& path) { std::filesystem::create_symlink("/dev/zero", path); },
         "is not a regular file"},
        {"a folder", [](const auto& path) { std::filesystem::create_directory(path); }, "is a folder"},
        {"too large",
         [](const auto& path) { std::ofstream(path) << std::string(ContentLoader::MaxFileBytes + 1, '#'); },
         "is larger than 4 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::filesystem::path levels = folder / "levels.toml";
        // Clears whatever the previous case made, including a folder; for the link, only the link
        // itself is removed.
        std::filesystem::remove_all(levels);
        c.make(levels);
        ContentLoader::Result result = ContentLoader::LoadDirectory(folder, library);
        EXPECT_FALSE(result.ok);
        // The place is given as 1:1 even though nothing was parsed, so unreadable files share the
        // form of the other errors.
        EXPECT_EQ(result.error.rfind(levels.string() + ":1:1: cannot be read: ", 0), 0u) << result.error;
        EXPECT_NE(result.error.find(c.says), std::string::npos) << result.error;
        EXPECT_EQ(result.error.find('\n'), std::string::npos);
    }
    std::filesystem::remove_all(folder);
}

} // namespace
