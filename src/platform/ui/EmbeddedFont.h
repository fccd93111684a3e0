#pragma once
// The game's font file, compiled into the binary from EmbeddedFont.cpp.in at build time.

#include <cstdint>
#include <span>

namespace Platform {

class EmbeddedFont {
public:
    static std::span<const uint8_t> Bytes();
};

} // namespace Platform
