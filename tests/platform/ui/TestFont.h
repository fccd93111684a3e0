#pragma once
// The default font, baked once for every test that lays out text.

#include "platform/ui/Font.h"

#include <gtest/gtest.h>
#include <memory>

namespace Support {

inline const Platform::Font& TestFont() {
    static std::unique_ptr<Platform::Font> font = Platform::Font::LoadEmbedded();
    if (!font) {
        ADD_FAILURE() << "the compiled-in font did not load";
        std::abort();
    }
    return *font;
}

} // namespace Support
