#pragma once
// Puts the game's components on the objects the builders made and fills in their scene fields: the
// audio controller, the referee, the two characters with their outfits, and last the game controller
// with the UI references, the records and the button taps bound to its handlers (and the keys and pad
// buttons that stand for two of those taps, as named input actions); it also tells the
// camera director (on the camera, from ArenaBuilder) which characters to follow; DebrisBuilder puts
// the rackets and the spines' landing relays on the characters. The crowd manager, the confetti
// pipes and the pool items' components are not part of the game yet; their objects wait in
// GameSceneParts.

namespace Platform {
class Engine;
}

namespace Project::Scripts {

class GameController;
struct GameSceneParts;
struct HudParts;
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
    // The level-over screen's and the settings panels' buttons, and the double button's video.
    static void WireScreens(Platform::Engine& engine, const HudParts& hud, GameController& controller);
};

} // namespace Project::Scripts
