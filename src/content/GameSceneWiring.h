#pragma once
// Puts the game's components on the objects the builders made and fills in their scene fields: the
// audio controller, the referee, the two characters with their outfits, and last the game controller
// with the UI references, the records and the button taps bound to its handlers. The crowd manager,
// the camera director, the rackets, the confetti pipes and the pool items' components are not part of
// the game yet; their objects wait in GameSceneParts.

namespace Platform {
class Engine;
}

namespace Project::Scripts {

struct GameSceneParts;
struct GameSceneSettings;

class GameSceneWiring {
public:
    // The player's walking speed factor: full stick moves it speed / 15 per physics step, 5 m/s.
    static constexpr float PlayerSpeed = 1.5f;

    static void Wire(Platform::Engine& engine, const GameSceneSettings& settings, GameSceneParts& parts);

private:
    static void WireAudio(GameSceneParts& parts);
    static void WireReferee(GameSceneParts& parts);
    static void WireCharacters(const GameSceneSettings& settings, GameSceneParts& parts);
    static void WireGameController(Platform::Engine& engine, const GameSceneSettings& settings,
                                   GameSceneParts& parts);
};

} // namespace Project::Scripts
