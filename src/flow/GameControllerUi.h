#pragma once
// What the game controller's files share about its screens: showing and hiding, finding a part's
// child, component or text, and the values more than one screen plays with. For those files only.

#include "platform/core/Assert.h"
#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

namespace Project::Scripts::GameControllerUi {

// What a pressed button does waits this long, so that its press shows first.
constexpr float PressWait = 0.2f;

// The fade image while a press or a payout runs: clear, but it catches every touch.
inline const Platform::Vec4 TouchCatcher = Platform::Rgba8(60, 60, 60, 0);

constexpr std::string_view LevelsBarPrefix = "MATCH ";
constexpr std::string_view LevelsBarFinal = " - FINAL";
// The levels bar's text at its longest: any match number, then the final's mark.
constexpr size_t LevelsBarTextRoom =
    LevelsBarPrefix.size() + std::numeric_limits<int32_t>::digits10 + 2 + LevelsBarFinal.size();

inline void Show(Platform::Object& object) {
    object.SetActive(true);
}

inline void Hide(Platform::Object& object) {
    object.SetActive(false);
}

inline Platform::Object& ChildOf(const Platform::RectTransform& rect, size_t index) {
    Platform::Object* child = rect.GetObject().GetChild(index);
    PLATFORM_ASSERT(child != nullptr, "a level-over part lacks one of its children");
    return *child;
}

template <class T>
T& On(Platform::Object& object) {
    T* component = object.GetComponent<T>();
    PLATFORM_ASSERT(component != nullptr, "a level-over part lacks one of its components");
    return *component;
}

inline Platform::TextLabel& LabelBelow(const Platform::RectTransform& rect) {
    Platform::TextLabel* label = Platform::FindTextLabel(rect.GetObject());
    PLATFORM_ASSERT(label != nullptr, "a level-over part lacks its text");
    return *label;
}

} // namespace Project::Scripts::GameControllerUi
