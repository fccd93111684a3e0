#pragma once
// The game running headless: an engine with the named materials, the records (compiled in or from
// --content), the save store at its path and the game scene loaded, stepped by a headless loop. Opening
// checks everything that can be refused before it touches the save store, so a refused run leaves the
// disk as it was.

#include "content/ContentRecords.h"
#include "scene/GameSceneParts.h"
#include "tools/GameOptions.h"

#include <memory>
#include <set>
#include <string>

namespace Platform {
class Engine;
class HeadlessLoop;
class ISaveStore;
} // namespace Platform

namespace Project::Scripts {

class GameController;

class GameSession {
public:
    struct Opened {
        std::unique_ptr<GameSession> session;
        std::string error; // one line, set when there is no session
    };

    // Loads the records and opens the store; the scene is not loaded yet.
    [[nodiscard]] static Opened Open(const GameOptions& options);

    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Loads the game scene now: the game starts up.
    void Start();

    Platform::Engine& GetEngine() { return *_engine; }
    Platform::HeadlessLoop& Loop() { return *_loop; }
    Platform::ISaveStore& Store() { return *_store; }
    const ContentRecords& Records() const { return *_records; }
    // Where the latest load of the scene put everything.
    const GameSceneParts& Parts() const { return _parts; }
    // The latest load's controller; null before Start.
    GameController* Controller() const;
    // The name of every object in the scene now, active or not.
    std::set<std::string> ObjectNames() const;
    // How many times the game scene has been built: a reload makes a new controller, which may
    // well sit at the old one's address.
    int Builds() const { return _builds; }

private:
    GameSession() = default;

    // The store outlives the engine, whose controller holds it.
    std::unique_ptr<Platform::ISaveStore> _store;
    std::shared_ptr<const ContentRecords> _records;
    std::unique_ptr<Platform::Engine> _engine;
    std::unique_ptr<Platform::HeadlessLoop> _loop;
    GameSceneParts _parts;
    int _builds = 0;
    GameOptions _options;
};

} // namespace Project::Scripts
