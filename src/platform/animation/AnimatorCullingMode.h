#pragma once
// What an animator does while nothing can see it (a run without a window).

namespace Platform {

enum class AnimatorCullingMode {
    AlwaysAnimate,  // plays, poses and fires its events whether seen or not
    CullCompletely, // unseen, stands still: no playback, no pose, no events
};

} // namespace Platform
