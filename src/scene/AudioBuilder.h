#pragma once
// The audio controller's object: a root object (it stays across scene loads) with the effect sources,
// the music source and the crowd source beneath it. The two loops play from the start, silent until
// the controller sets their volumes on its first frame.

namespace Platform {
class Engine;
}

namespace Project::Scripts {

struct AudioParts;

class AudioBuilder {
public:
    static constexpr int EffectSources = 8; // effects that can sound at once

    static void Build(Platform::Engine& engine, AudioParts& parts);
};

} // namespace Project::Scripts
