#pragma once
// How the ads stand-in behaves, selectable for tests and scripts by these names:
//   ready   normal: a video loads a moment after start-up and after each show; a show counts down
//           and finishes, unless skipped;
//   never   no video ever loads;
//   finish, skip, fail   a video is ready at once, and the next show ends at once with that
//           outcome; then the stand-in is back to ready.

#include <cstdint>
#include <optional>
#include <string_view>

namespace Platform {

enum class AdsStandInMode : uint8_t { Ready, Never, Finish, Skip, Fail };

constexpr std::string_view AdsStandInModeName(AdsStandInMode mode) {
    switch (mode) {
    case AdsStandInMode::Ready:
        return "ready";
    case AdsStandInMode::Never:
        return "never";
    case AdsStandInMode::Finish:
        return "finish";
    case AdsStandInMode::Skip:
        return "skip";
    case AdsStandInMode::Fail:
        return "fail";
    }
    return "unknown";
}

constexpr std::optional<AdsStandInMode> ParseAdsStandInMode(std::string_view name) {
    for (AdsStandInMode mode : {AdsStandInMode::Ready, AdsStandInMode::Never, AdsStandInMode::Finish,
                                AdsStandInMode::Skip, AdsStandInMode::Fail}) {
        if (AdsStandInModeName(mode) == name) {
            return mode;
        }
    }
    return std::nullopt;
}

} // namespace Platform
