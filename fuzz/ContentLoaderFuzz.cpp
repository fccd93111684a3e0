// The level and outfit records as a modder might hand-edit them: any bytes, split at the first
// NUL into levels.toml and outfits.toml. A load either gives records or exactly one message that
// names a file and a position, with nothing of the input echoed raw (no control byte, no broken
// UTF-8); it never crashes or both fails and succeeds. Records with no levels are a game with
// nothing left to play, not an error.

#include "assets/NamedMaterials.h"
#include "content/ContentLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/SafeText.h"
#include "platform/graphics/MaterialLibrary.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using Project::Scripts::ContentLoader;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Platform::Engine engine;
    static const Platform::MaterialLibrary& materials = []() -> const Platform::MaterialLibrary& {
        auto& library = engine.System<Platform::MaterialLibrary>();
        Project::Scripts::NamedMaterials::Register(library);
        return library;
    }();

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string_view levels = input.substr(0, split);
    const std::string_view outfits =
        split == std::string_view::npos ? ContentLoader::EmbeddedOutfits() : input.substr(split + 1);

    const ContentLoader::Result result = ContentLoader::Load(
        {"levels.toml", std::string(levels)}, {"outfits.toml", std::string(outfits)}, materials);
    if (result.ok == !result.error.empty()) {
        std::abort();
    }
    if (!result.ok && !result.error.starts_with("levels.toml:") &&
        !result.error.starts_with("outfits.toml:")) {
        std::abort();
    }
    if (result.ok && result.records.player == nullptr) {
        std::abort();
    }
    if (Platform::SafeText::Of(result.error, result.error.size()) != result.error) {
        std::abort(); // a byte a terminal would act on, or one that is not UTF-8
    }
    return 0;
}
