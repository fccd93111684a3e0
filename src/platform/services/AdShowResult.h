#pragma once
// How a shown rewarded video ended. Exactly three values: the game rejects any other as a
// programming error.

#include <cstdint>
#include <string_view>

namespace Platform {

enum class AdShowResult : int32_t { Failed, Skipped, Finished };

constexpr std::string_view AdShowResultName(AdShowResult result) {
    switch (result) {
    case AdShowResult::Failed:
        return "failed";
    case AdShowResult::Skipped:
        return "skipped";
    case AdShowResult::Finished:
        return "finished";
    }
    return "unknown";
}

} // namespace Platform
