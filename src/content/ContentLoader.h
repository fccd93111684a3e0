#pragma once
// Reads levels.toml and outfits.toml: the copies compiled into the game, or a folder given with
// --content. Anything wrong (bad syntax, a missing field, a wrong type, a value out of range, an
// unknown outfit or material, an unknown key) is one message "FILE:LINE:COLUMN: what", and no
// records. A folder's files must be regular files of at most MaxFileBytes.

#include "content/ContentRecords.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace Platform {
class MaterialLibrary;
}

namespace Project::Scripts {

class ContentLoader {
public:
    static constexpr std::string_view LevelsFile = "levels.toml";
    static constexpr std::string_view OutfitsFile = "outfits.toml";
    static constexpr std::string_view PlayerOutfit = "player";
    // Far past any real set of records; a file linked to a device or grown by mistake is refused.
    static constexpr size_t MaxFileBytes = 4 * 1024 * 1024;

    struct Source {
        std::string name; // as messages show it
        std::string text;
    };
    struct Result {
        bool ok = false;
        std::string error;
        ContentRecords records;
    };

    [[nodiscard]] static Result Load(const Source& levels, const Source& outfits,
                                     const Platform::MaterialLibrary& materials);
    [[nodiscard]] static Result LoadEmbedded(const Platform::MaterialLibrary& materials);
    [[nodiscard]] static Result LoadDirectory(const std::filesystem::path& folder,
                                              const Platform::MaterialLibrary& materials);

    static std::string_view EmbeddedLevels();
    static std::string_view EmbeddedOutfits();
};

} // namespace Project::Scripts
