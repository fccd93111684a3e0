#pragma once
// The icon scene's state as one JSON line, for `script --icon`:
//   scene                        "Icon"
//   time, timeScale              scaled seconds since start and the engine's time scale
//   icon {state, position}       the animator's state by name (Idle, Serve, ...) and where it stands
//   bombs {served, alive, exploding}
//                                made since start; in the scene now and still lit; blown up, their
//                                smoke not yet cleared
//   bomb                         null, or the one made last while it is there: {position, velocity,
//                                exploded}
//   camera {position, rotation, fov}

#include <string>

namespace Project::Scripts {

class IconSession;

class IconSnapshot {
public:
    static std::string Write(IconSession& session);
};

} // namespace Project::Scripts
