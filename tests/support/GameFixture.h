/*
 * Builds a small game scene in code and hands tests direct pointers to its parts. The constructor
 * prepares services, materials and default levels and registers the build function; loading the
 * scene runs it, and so does each reload. A build makes the controller first, then hangs canvas,
 * referee, characters, audio and pools on it, and ends with the test's own hook. The store,
 * haptics, ads double and journals belong to the fixture, not to the scene, so what one load saved
 * or noted is still there after the next.
 */
#pragma once
// Just enough of the game's scene for the game flow: a canvas with the controller's widgets as plain
// images, labels, buttons and rectangles; a referee with its texts; minimal player and opponent
// characters (markers, particles, ragdoll, animator with the eight parameters, outfit parts); an
// audio controller with three effect sources; the pools and items the set-up spawns; and the
// controller itself, on an in-memory store (seen through a journal of writes) and recording haptics;
// the level-over screen, the settings button and both settings panels with their taps bound, and the
// rewarded-video button on the recording ads double.
//
// The scene is registered as "Game", so a reload builds it afresh and `game` then holds the new
// objects. Set `levels` and `configure` before StartGame().

#include "assets/NamedMaterials.h"
#include "characters/Opponent.h"
#include "characters/Player.h"
#include "content/CharacterBody.h"
#include "flow/GameController.h"
#include "flow/ModifyOutfit.h"
#include "flow/Referee.h"
#include "interface/RewardCoin.h"
#include "interface/RewardedAdsButton.h"
#include "platform/animation/ActiveRagdoll.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/Skeleton.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/PoolManager.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MaterialLibrary.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/TouchConstraint.h"
#include "platform/services/DeviceServices.h"
#include "platform/services/JoystickRegistry.h"
#include "platform/services/RecordingHaptics.h"
#include "platform/services/RecordingRewardedAds.h"
#include "platform/services/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "presentation/AudioController.h"
#include "support/EngineFixture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Support {

// The store under test, with a journal of every key written, in order.
class JournalStore final : public Platform::ISaveStore {
public:
    // The real in-memory store does the keeping; this class forwards each call and adds notes for
    // the ones that change something.
    JournalStore() : _store(Platform::SaveStore::OpenInMemory()) {}

    bool HasKey(std::string_view key) const override { return _store->HasKey(key); }
    void SaveInt(std::string_view key, int32_t value) override {
        // Noted before the write and without comparing values, so saving the same value twice
        // leaves two entries. The journal shows how often and in what order the game saved, not
        // just the end state.
        writes.emplace_back(key);
        _store->SaveInt(key, value);
    }
    void SaveText(std::string_view key, std::string_view value) override {
        writes.emplace_back(key);
        _store->SaveText(key, value);
    }
    // Reads leave no note, so a test may look up values freely without disturbing the journal.
    int32_t LoadInt(std::string_view key, int32_t fallback = 0) const override {
        return _store->LoadInt(key, fallback);
    }
    std::string LoadText(std::string_view key, std::string_view fallback = "") const override {
        return _store->LoadText(key, fallback);
    }
    void DeleteAll() override {
        // An erase shares the list with the keys, so a test can tell what was written before it
        // from what was written after. The angle brackets set it apart from a plain key.
        writes.emplace_back("<erase>");
        _store->DeleteAll();
    }
    std::vector<std::pair<std::string, std::string>> Entries() const override { return _store->Entries(); }

    // Keys only; the values are read back through the Load calls or Entries(). Writes a test makes
    // itself land here too.
    std::vector<std::string> writes;

private:
    std::unique_ptr<Platform::SaveStore> _store;
};

// Notes, when its pooled object comes out, its name and whether the joystick was on at that moment.
class SpawnProbe final : public Platform::Component {
public:
    // Both are borrowed and must outlive the pooled object: the journal is the fixture's `spawns`,
    // the joystick the one in the engine's registry.
    SpawnProbe(std::vector<std::string>& journal, Platform::Joystick& joystick)
        : _journal(&journal), _joystick(&joystick) {}
    // Runs at each enabling, not once per object, so an instance that is reused adds a further
    // entry. A ball coming out while the joystick is off is noted as "Ball:joystick-off".
    void OnEnable() override {
        _journal->push_back(GetObject().name + (_joystick->IsEnabled() ? ":joystick-on" : ":joystick-off"));
    }

private:
    std::vector<std::string>* _journal;
    Platform::Joystick* _joystick;
};

// What a test reaches of the scene now loaded.
struct GameObjects {
    // These pointers are borrowed from the loaded scene. BuildScene replaces them all, so a test
    // that copied one before a reload must read it from `game` again afterwards.
    Project::Scripts::GameController* controller = nullptr;
    Project::Scripts::Referee* referee = nullptr;
    Project::Scripts::Player* player = nullptr;
    Project::Scripts::Opponent* opponent = nullptr;
    // May be the controller kept from an earlier load, with its own sources, rather than the one
    // the latest build made; see BuildAudio.
    Project::Scripts::AudioController* audio = nullptr;
    Platform::Canvas* canvas = nullptr;
    Platform::Image* fadeImage = nullptr;
    Platform::Image* levelBarsFadeImage = nullptr;
    Platform::Image* levelCompletedPanel = nullptr;
    // The Image of the marker, while the controller gets its rectangle. Through it a test can see
    // the shape shown for the current level.
    Platform::Image* currentMarker = nullptr;
    Platform::TextLabel* tapToServeText = nullptr;
    Platform::TextLabel* currencyText = nullptr;
    Platform::TextLabel* levelsBarLevelText = nullptr;
    Platform::RectTransform* levelsBarRoot = nullptr;
    Platform::RectTransform* currencyCounter = nullptr;
    Platform::RectTransform* levelCompletedResetButton = nullptr;
    Platform::Object* firstInteractionButton = nullptr;
    std::vector<Platform::RectTransform*> completedIndicators;
    std::vector<Platform::AudioSource*> sfxSources;
    Platform::AudioSource* musicSource = nullptr;
    Platform::AudioSource* crowdSource = nullptr;
    Project::Scripts::ModifyOutfit* playerOutfit = nullptr;
    Project::Scripts::ModifyOutfit* opponentOutfit = nullptr;
};

class GameFixture : public EngineFixture {
protected:
    // One name serves registration, StartGame() and the controller's `sceneToLoad`. If they
    // differed, a reload asked for by the controller would not come back to this build.
    static constexpr const char* SceneName = "Game";

    // The base class is constructed first, so its engine can already be asked for systems here.
    // The joystick is added once, outside the scene, and each newly built controller gets the same
    // one.
    GameFixture() : joystick(engine.System<Platform::JoystickRegistry>().Add("joystick")) {
        // The rewarded button is given no ads service when it is built, so the double has to be
        // put in the engine's services beforehand.
        engine.System<Platform::DeviceServices>().SetAds(&ads);
        // Must come before the first MakeOutfit call, which loads its materials from this library
        // by name.
        Project::Scripts::NamedMaterials::Register(engine.System<Platform::MaterialLibrary>());
        playerLook = MakeOutfit("You", {52, 120, 246, 255}, "ShirtBlue", 0, -1, false);
        levels = {LevelOf(1), LevelOf(2), LevelOf(3)};
        // This only registers the function; nothing is built until the scene is loaded. That gap
        // is where a test can still change `levels`, `playerLook` and `configure`.
        engine.RegisterScene(SceneName, [this](Platform::Engine&) { BuildScene(); });
    }

    // An outfit dressed from the named materials of the game.
    std::shared_ptr<const Project::Scripts::Outfit> MakeOutfit(std::string name, Platform::Color32 colour,
                                                               std::string_view shirt, int hairType,
                                                               int hatType, bool female) {
        auto& library = engine.System<Platform::MaterialLibrary>();
        auto outfit = std::make_shared<Project::Scripts::Outfit>();
        outfit->characterName = std::move(name);
        outfit->outfitMainColor = colour;
        outfit->hairType = hairType;
        outfit->hatType = hatType;
        outfit->female = female;
        // Glasses have no parameter of their own and follow `female`. Opponents from LevelOf
        // therefore wear them, and the default player does not.
        outfit->glasses = female;
        // Apart from the shirt, the material names are fixed, so player and opponents differ in
        // shirt, main colour, hair, hat and the female flag but not in skin, pants, shoes or
        // racket.
        outfit->skin = library.Load("SkinTan");
        outfit->hatMat = library.Load("HatRed");
        outfit->shirt = library.Load(shirt);
        outfit->pants = library.Load("PantsNavy");
        outfit->shoes = library.Load("ShoesWhite");
        outfit->racket = library.Load("RacketRed");
        outfit->hair = library.Load("HairBlack");
        return outfit;
    }

    // A plain level of a group: reward 10, three rounds, an opponent of its own colour.
    Project::Scripts::Level LevelOf(int index, bool tutorial = false) {
        Project::Scripts::Level level;
        level.isTutorial = tutorial;
        level.index = index;
        level.reward = 10;
        level.levelsRounds = 3;
        // The red part of the colour grows by 40 per index: levels 1, 2 and 3 get 40, 80 and 120.
        // It is cut to eight bits, so index 6 still gives 240 but index 7 gives 280 - 256 = 24.
        level.character =
            MakeOutfit("Opponent " + std::to_string(index), {static_cast<uint8_t>(40 * index), 200, 90, 255},
                       "ShirtRed", 1, 0, true);
        return level;
    }

    // Asks for no frames itself. A test steps the loop afterwards with Frames() or Seconds() to
    // let the game move on.
    void StartGame() { engine.LoadSceneNow(SceneName); }

    // Goes through the journal like any other write. A test that checks what the game saved should
    // clear `store.writes` after its own presets.
    void SetStoreInt(std::string_view key, int32_t value) { store.SaveInt(key, value); }

    JournalStore store;
    Platform::RecordingHaptics haptics;
    Platform::RecordingRewardedAds ads;
    Platform::Joystick& joystick;
    std::vector<Project::Scripts::Level> levels;
    std::shared_ptr<const Project::Scripts::Outfit> playerLook;
    // Scene fields of the controller, set before its creation step.
    std::function<void(Project::Scripts::GameController&)> configure;
    // Pooled prompts and balls as they come out (see SpawnProbe).
    std::vector<std::string> spawns;
    // Half a second of sound; it outlives every engine, as the game's sound bank does.
    static const Platform::AudioClip& EffectClip() {
        // A function's static is made at the first call and kept until the program ends, so
        // sources may hold its address across reloads and tests. Its 22050 samples are half a
        // second at 44100 a second.
        static const Platform::AudioClip clip("effect", std::vector<float>(22050, 0.25f));
        return clip;
    }
    // Empty until the first build has run, so read it only after StartGame().
    GameObjects game;

private:
    using Object = Platform::Object;

    // The scene owns the object; the reference is good only as long as the object stays in the
    // scene.
    Object& Child(std::string name, Object& parent) {
        return GetScene().CreateObject(std::move(name), &parent);
    }

    // Every rectangle made here is 200 by 100; callers choose only the position. Widgets left at
    // the default position lie on top of one another within their parent.
    Platform::RectTransform& Rect(std::string name, Object& parent, Platform::Vec2 position = {0.0f, 0.0f}) {
        return Child(std::move(name), parent)
            .AddComponent<Platform::RectTransform>()
            .Set({.anchoredPosition = position, .sizeDelta = {200.0f, 100.0f}});
    }
    Platform::Image& FullScreenImage(std::string name, Object& parent) {
        Object& object = Child(std::move(name), parent);
        // Anchors at the parent's two corners with no extra size make the rectangle cover the
        // parent, whatever the size of the canvas.
        object.AddComponent<Platform::RectTransform>().Set(
            {.anchorMin = {0.0f, 0.0f}, .anchorMax = {1.0f, 1.0f}, .sizeDelta = {0.0f, 0.0f}});
        // Transparent from the start, yet still an image that can catch taps. Callers that want
        // the widgets below to stay reachable switch the object off.
        return object.AddComponent<Platform::Image>(Platform::Vec4(0.0f));
    }
    Platform::TextLabel& Label(std::string name, Object& parent) {
        return Rect(std::move(name), parent).GetObject().AddComponent<Platform::TextLabel>();
    }
    // The handler is a template argument, so each button is bound to its member function at
    // compile time and needs just the controller's address. Button and controller belong to the
    // same scene, so a reload replaces both together.
    template <auto Handler>
    Platform::RectTransform& ButtonOf(std::string name, Object& parent,
                                      Project::Scripts::GameController& controller, Platform::Vec2 position) {
        Platform::RectTransform& rect = Rect(std::move(name), parent, position);
        rect.GetObject().AddComponent<Platform::Image>();
        rect.GetObject().AddComponent<Platform::Button>(Platform::Callback::Of<Handler>(&controller));
        return rect;
    }

    void BuildScene() {
        using namespace Project::Scripts;
        // Has to come first. `completedIndicators` is filled by push_back, so without the reset a
        // second load would leave ten entries, the first five pointing into the old scene.
        game = {};
        Object& controllerObject = GetScene().CreateObject("Game Controller");
        // Each new controller gets the fixture's own store, so a value saved before a reload is
        // found again by the controller built after it.
        auto& controller = controllerObject.AddComponent<GameController>(store, haptics);
        game.controller = &controller;
        controller.sceneToLoad = SceneName;
        controller.gameHasSound = true;
        controller.gameHasMusic = true;
        controller.currencySymbol = "$";
        controller.levels = levels;
        controller.joystick = &joystick;

        BuildCanvas(controller);
        BuildReferee(controller);
        // Comes after the referee, because the characters are wired to `*game.referee`, which is
        // null until BuildReferee has run.
        BuildCharacters(controller);
        BuildAudio();
        BuildPools();
        // Last, so that the hook can override anything set above and finds all scene fields
        // filled. It runs at every load, reloads included. The check is needed because calling an
        // empty std::function throws.
        if (configure) {
            configure(controller);
        }
    }

    void BuildCanvas(Project::Scripts::GameController& controller) {
        using namespace Project::Scripts;
        Object& canvasObject = GetScene().CreateObject("Canvas");
        game.canvas = &canvasObject.AddComponent<Platform::Canvas>();

        Platform::RectTransform& counter = Rect("Currency Counter", canvasObject, {-300.0f, 850.0f});
        // Controller and `game` are set in one assignment here and below, so a test looks at the
        // very widget that the controller was given.
        controller.hud.currencyCounter = game.currencyCounter = &counter;
        controller.hud.currencyText = game.currencyText = &Label("Currency Text", counter.GetObject());

        Platform::Image& barsFade = FullScreenImage("Levels Bar Fade", canvasObject);
        controller.hud.levelBarsFadeImage = game.levelBarsFadeImage = &barsFade;
        Platform::RectTransform& bar = Rect("Levels Bar", canvasObject, {0.0f, 600.0f});
        controller.hud.levelsBarRoot = game.levelsBarRoot = &bar;
        controller.hud.levelBarBackground = &Rect("Levels Bar Background", bar.GetObject());
        controller.hud.levelsBarLevelText = game.levelsBarLevelText =
            &Label("Levels Bar Title", bar.GetObject());
        // Five indicators, named "Completed 1" to "Completed 5" in list order. They go to `game`
        // first, and the finished list is handed to the controller after the loop.
        for (int i = 0; i < 5; ++i) {
            game.completedIndicators.push_back(&Rect("Completed " + std::to_string(i + 1), bar.GetObject()));
        }
        controller.hud.completedIndicators = game.completedIndicators;
        Platform::RectTransform& marker = Rect("Current Marker", bar.GetObject());
        game.currentMarker = &marker.GetObject().AddComponent<Platform::Image>();
        controller.hud.levelsBarCurrentLevelIndicator = &marker;
        controller.hud.levelsBarIndicatorNormalSprite = Platform::SpriteShape::Circle;
        controller.hud.levelsBarIndicatorBonusSprite = Platform::SpriteShape::Star;

        controller.hud.tapToServeText = game.tapToServeText = &Label("Tap To Serve", canvasObject);
        // Hidden at first, so any alpha a test sees later was set by the game.
        game.tapToServeText->SetAlpha(0.0f);
        Platform::RectTransform& first = ButtonOf<&GameController::FirstInteractionButtonTapped>(
            "First Interaction", canvasObject, controller, {});
        // The controller takes the whole object here, not its rectangle as with the settings
        // button, so the two fields cannot be filled alike.
        controller.hud.firstInteractionButton = game.firstInteractionButton = &first.GetObject();
        controller.hud.settingsButton = &ButtonOf<&GameController::SettingsButtonTapped>(
            "Settings Button", canvasObject, controller, {400.0f, 850.0f});
        BuildLevelOver(controller, canvasObject);
        BuildSettingsPanels(controller, canvasObject);

        // Over the HUD, so that it catches every touch while shown; only the last panel lies above it.
        Platform::Image& fade = FullScreenImage("Fade", canvasObject);
        controller.hud.fadeImage = game.fadeImage = &fade;
        // Switched off, not merely transparent: left active, it would take the taps meant for the
        // buttons beneath it.
        fade.GetObject().SetActive(false);

        Platform::Image& completedPanel = FullScreenImage("Level Completed Panel", canvasObject);
        controller.hud.levelCompletedPanel = game.levelCompletedPanel = &completedPanel;
        Platform::RectTransform& content = Rect("Content", completedPanel.GetObject());
        // The panel hides its content twice, by being inactive and by this zero scale. Activating
        // the panel alone still shows no reset button; the content must be scaled up as well.
        content.GetObject().SetLocalScale(Platform::Vec3(0.0f));
        controller.hud.levelCompletedResetButton = game.levelCompletedResetButton =
            &ButtonOf<&GameController::LevelCompletedResetTapped>("Reset", content.GetObject(), controller,
                                                                  {0.0f, -300.0f});
        completedPanel.GetObject().SetActive(false);
    }

    // The parts in the layout the controller expects, waiting at their hidden places.
    void BuildLevelOver(Project::Scripts::GameController& controller, Object& canvasObject) {
        using namespace Project::Scripts;
        // Only the root goes to the controller, so glow, amount and coin can be reached just
        // through it. Keep their names, order and component types when changing this.
        Platform::RectTransform& display = Rect("Coin Display", canvasObject, {0.0f, 650.0f});
        // The glow is transparent but still an image, so it is told not to catch taps; otherwise
        // it could take those meant for something below.
        Rect("Glow", display.GetObject())
            .GetObject()
            .AddComponent<Platform::Image>(Platform::Vec4(0.0f))
            .catchesTaps = false;
        // The amount is hidden by its alpha and the coin by its scale, so showing the display
        // takes two different changes.
        Label("Amount", display.GetObject()).SetAlpha(0.0f);
        Rect("Coin", display.GetObject()).GetObject().SetLocalScale(Platform::Vec3(0.0f));
        controller.hud.levelOverCoinDisplay = &display;

        Platform::RectTransform& doubleButton = Rect("Double Button", canvasObject, {0.0f, -140.0f});
        doubleButton.GetObject().SetLocalScale(Platform::Vec3(1.45f));
        doubleButton.GetObject().AddComponent<Platform::Image>();
        // Made without a callback, because the component it must call is added only below. `onTap`
        // is set once that one exists.
        auto& button = doubleButton.GetObject().AddComponent<Platform::Button>();
        Rect("Video Sign", doubleButton.GetObject()).GetObject().AddComponent<Platform::Image>();
        Label("Caption", doubleButton.GetObject());
        auto& rewarded = doubleButton.GetObject().AddComponent<RewardedAdsButton>();
        // The tap does not double the reward directly. It goes to RewardedAdsButton, and the
        // controller's DoubleReward hangs on that component's event for a watched ad.
        rewarded.adWatchedEvent.push_back(Platform::Callback::Of<&GameController::DoubleReward>(&controller));
        button.onTap = Platform::Callback::Of<&RewardedAdsButton::Tapped>(&rewarded);
        controller.hud.levelOverDoubleButton = &doubleButton;

        Platform::RectTransform& normal = Rect("Normal Button", canvasObject, {0.0f, -340.0f});
        // The picture is a child here, not on the button's own object as in ButtonOf, so the
        // button has to be told which graphic is its own.
        auto& normalImage = Rect("Image", normal.GetObject()).GetObject().AddComponent<Platform::Image>();
        normal.GetObject()
            .AddComponent<Platform::Button>(
                Platform::Callback::Of<&GameController::NoThanksButtonTapped>(&controller))
            .targetGraphic = &normalImage;
        Label("Caption", normal.GetObject());
        controller.hud.levelOverNormalButton = &normal;

        Platform::RectTransform& bar = Rect("Level Over Bar", canvasObject, {0.0f, 300.0f});
        Rect("Image", bar.GetObject()).GetObject().AddComponent<Platform::Image>();
        Label("Title", bar.GetObject());
        controller.hud.levelOverBar = &bar;
    }

    // Carries the pieces of one switch from MakeToggle to the controller's separate fields. The
    // label is kept as a rectangle because that is what those fields take.
    struct Toggle {
        Platform::Button* button;
        Platform::Image* knob;
        Platform::RectTransform* label;
    };
    template <auto Handler>
    Toggle MakeToggle(std::string name, Object& content, Project::Scripts::GameController& controller,
                      float y) {
        // The name is copied, not moved, since the knob's and the label's names are still formed
        // from it below.
        Platform::RectTransform& rect = ButtonOf<Handler>(name, content, controller, {0.0f, y});
        Toggle toggle{};
        // ButtonOf returns the rectangle, so the button is looked up on its object. It is never
        // null, as ButtonOf has just added it.
        toggle.button = rect.GetObject().GetComponent<Platform::Button>();
        toggle.knob = &Rect(name + " Knob", rect.GetObject()).GetObject().AddComponent<Platform::Image>();
        toggle.label = Label(name + " Label", rect.GetObject()).GetRectTransform();
        return toggle;
    }
    // Gives back two things: the panel's image through the reference, which is the controller's
    // own field, and the content object as the result, under which the caller hangs its widgets.
    Object& Panel(std::string name, Object& canvasObject, Platform::Image*& panel) {
        panel = &FullScreenImage(std::move(name), canvasObject);
        panel->GetObject().SetActive(false);
        Object& content = Rect("Content", panel->GetObject()).GetObject();
        // As with the level-completed panel, the content must be scaled up besides the panel being
        // activated.
        content.SetLocalScale(Platform::Vec3(0.0f));
        return content;
    }
    void BuildSettingsPanels(Project::Scripts::GameController& controller, Object& canvasObject) {
        using namespace Project::Scripts;
        // The rows stand at 300, 100, -100 and -300. Steps of 200 with boxes 100 high leave a gap
        // of 100, so no button overlaps the next and a tap hits just one.
        Object& full = Panel("Settings Panel", canvasObject, controller.hud.settingsVibrationSoundPanel);
        Toggle vibration =
            MakeToggle<&GameController::VibrationButtonTapped>("Vibration", full, controller, 300.0f);
        controller.hud.vibrationButton = vibration.button;
        controller.hud.vibrationButtonToggle = vibration.knob;
        controller.hud.vibrationToggleText = vibration.label;
        // A bare object with no rectangle or text of its own. It can be switched on and off, but
        // code that reads a label from it would find none.
        controller.hud.vibrationNotSupportedText = &Child("Vibration Not Supported", full);
        Toggle sound = MakeToggle<&GameController::SoundButtonTapped>("Sound", full, controller, 100.0f);
        controller.hud.soundButton = sound.button;
        controller.hud.soundButtonToggle = sound.knob;
        controller.hud.soundToggleText = sound.label;
        Toggle music = MakeToggle<&GameController::MusicButtonTapped>("Music", full, controller, -100.0f);
        controller.hud.musicButton = music.button;
        controller.hud.musicButtonToggle = music.knob;
        controller.hud.musicToggleText = music.label;
        controller.hud.musicComingSoonText = &Child("Music Coming Soon", full);
        controller.hud.closeSettingsPanelButton =
            &ButtonOf<&GameController::CloseSettingsPanelTapped>("Close", full, controller, {0.0f, -300.0f});

        // This panel has handlers of its own, so its taps are told apart from those of the full
        // one. Both hold a "Content" and a "Close", so find them through the controller's fields,
        // not by name.
        Object& only = Panel("Vibration Only Panel", canvasObject, controller.hud.settingsVibrationOnlyPanel);
        Toggle vibrationOnly = MakeToggle<&GameController::VibrationOnlyButtonTapped>("Vibration Only", only,
                                                                                      controller, 100.0f);
        controller.hud.vibrationOnlyButton = vibrationOnly.button;
        controller.hud.vibrationOnlyButtonToggle = vibrationOnly.knob;
        controller.hud.vibrationOnlyToggleText = vibrationOnly.label;
        controller.hud.vibrationOnlyNotSupportedText = &Child("Vibration Only Not Supported", only);
        controller.hud.closeSettingsVibrationOnlyPanelButton =
            &ButtonOf<&GameController::CloseSettingsVibrationOnlyPanelTapped>("Close", only, controller,
                                                                              {0.0f, -300.0f});
    }

    void BuildReferee(Project::Scripts::GameController& controller) {
        using namespace Project::Scripts;
        Object& refereeObject = GetScene().CreateObject("Referee");
        refereeObject.SetPosition({6.0f, 0.0f, 4.0f});
        auto& referee = refereeObject.AddComponent<Referee>();
        // The board is a root object of its own, not a child of the referee, so moving the referee
        // does not move the texts.
        Object& board = GetScene().CreateObject("Scoreboard");
        referee.scoreboard = &board;
        // Returning the label's address is sound because the scene owns the object, not the
        // lambda. The label gets no rectangle and is marked as standing in the world, unlike the
        // labels on the canvas.
        auto text = [&](std::string name) {
            auto& label = Child(std::move(name), board).AddComponent<Platform::TextLabel>();
            label.worldSpace = true;
            return &label;
        };
        referee.roundText = text("Round");
        referee.scoreCurrentRoundText = text("Pot");
        referee.scoreOpponentText = text("Opponent Total");
        referee.scorePlayerText = text("Player Total");
        controller.referee = game.referee = &referee;
    }

    // Makes a new controller at each call, so the two characters share none. It declares the
    // parameters by name but adds a single state and no transitions; a trigger can be set and
    // observed without leading to another animation.
    static std::shared_ptr<const Platform::AnimatorController> CharacterController() {
        auto animator = std::make_shared<Platform::AnimatorController>("fixture character");
        animator->AddBool("Right");
        animator->AddBool("Moving");
        animator->AddTrigger("Serve");
        animator->AddTrigger("Hit right");
        animator->AddFloat("hitMultiplier", 1.0f);
        animator->AddTrigger("HitByBall");
        animator->AddTrigger("Idle");
        animator->AddTrigger("GetUp");
        // Numbered from 1, not 0: "Dance1" to "Dance4", and "Sad1" to "Sad3" below.
        for (int i = 1; i <= 4; ++i) {
            animator->AddTrigger("Dance" + std::to_string(i));
        }
        for (int i = 1; i <= 3; ++i) {
            animator->AddTrigger("Sad" + std::to_string(i));
        }
        animator->AddState("Idle", std::make_shared<Platform::AnimationClip>("still", 1.0f, true));
        // Comes after the last parameter and state, once the controller is complete.
        animator->Finish();
        return animator;
    }

    // Takes the made parts from MakeCharacter to Wire. The arrays have a fixed meaning by index:
    // markers are good front, bad back, bad left, bad right; particles are the move dust, then the
    // two smoke trails.
    struct FixtureCharacter {
        Object* character;
        Platform::MeshRenderer* markers[4];
        Platform::ParticleSystem* particles[3];
        Platform::ActiveRagdoll* ragdoll;
        Platform::Animator* animator;
        Project::Scripts::ModifyOutfit* outfit;
    };

    // Root, character object and what hangs on it, dressed as ModifyOutfit expects.
    template <class T>
    FixtureCharacter MakeCharacter(std::string name, Platform::Vec3 at) {
        using namespace Project::Scripts;
        // The root takes the position and the character sits at its origin. The markers hang on
        // the root beside the character, so moving the character object does not carry them along;
        // the particles hang on the character and do follow.
        Object& root = GetScene().CreateObject(name + " Root");
        root.SetPosition(at);
        Object& character = Child(name, root);
        FixtureCharacter parts{};
        parts.character = &character;
        // The script is added while its references are still unset; Wire fills them once both
        // characters exist. Nothing may step the game in between.
        character.AddComponent<T>();
        character.AddComponent<Platform::TouchConstraint>();
        character.AddComponent<Platform::Skeleton>();
        parts.ragdoll = &character.AddComponent<Platform::ActiveRagdoll>(Platform::ActiveRagdollDef{});
        parts.animator = &character.AddComponent<Platform::Animator>();
        parts.animator->SetController(CharacterController());
        // The order must match the indexes that Wire reads. Swapping two names here would give the
        // character the wrong marker without any error.
        const char* markerNames[4] = {"Good Front", "Bad Back", "Bad Left", "Bad Right"};
        for (int i = 0; i < 4; ++i) {
            parts.markers[i] = &Child(markerNames[i], root).AddComponent<Platform::MeshRenderer>();
            parts.markers[i]->GetObject().SetLocalScale(Platform::Vec3(0.2f));
        }
        const char* particleNames[3] = {"Dust", "Smoke 1", "Smoke 2"};
        for (int i = 0; i < 3; ++i) {
            parts.particles[i] = &Child(particleNames[i], character).AddComponent<Platform::ParticleSystem>();
        }

        auto& outfit = character.AddComponent<ModifyOutfit>();
        parts.outfit = &outfit;
        outfit.character = &Child("Body", character).AddComponent<CharacterBody>();
        outfit.racket = &Child("Racket", character).AddComponent<Platform::MeshRenderer>();
        Object& hats = Child("Hats", character);
        for (int i = 0; i < 3; ++i) {
            Object& hat = Child("Hat " + std::to_string(i), hats);
            hat.SetLocalPosition({0.0f, 1.8f, 0.0f});
            // `hats` and `hatRenderers` are filled side by side, so one index means the same hat
            // in both. Add to the two lists together.
            outfit.hats.push_back(&hat);
            outfit.hatRenderers.push_back(&hat.AddComponent<Platform::MeshRenderer>());
        }
        Object& hair = Child("Hair", character);
        for (int i = 0; i < 4; ++i) {
            Object& style = Child("Hair " + std::to_string(i), hair);
            style.AddComponent<Platform::MeshRenderer>();
            // Unlike the hats, hair keeps no list of renderers. The renderer sits on the style's
            // own object and has to be fetched from there.
            outfit.hair.push_back(&style);
        }
        outfit.skirt = &Child("Skirt", character);
        outfit.glasses = &Child("Glasses", character);
        return parts;
    }

    // A template because Player and Opponent are separate types that both have a `core` with these
    // fields. A field added to it that must not be null needs a line here, and then both
    // characters get it.
    template <class T>
    static void Wire(T& who, const FixtureCharacter& parts, Platform::Collider& topWall,
                     Project::Scripts::Referee& referee) {
        who.core.indicatorGoodFront = parts.markers[0];
        who.core.indicatorBadBack = parts.markers[1];
        who.core.indicatorBadLeft = parts.markers[2];
        who.core.indicatorBadRight = parts.markers[3];
        who.core.moveParticle = parts.particles[0];
        who.core.smokeTrail1 = parts.particles[1];
        who.core.smokeTrail2 = parts.particles[2];
        who.core.myRagdoll = parts.ragdoll;
        who.core.myAnimator = parts.animator;
        who.core.topWall = &topWall;
        who.core.referee = &referee;
        who.core.modifyOutfit = parts.outfit;
    }

    void BuildCharacters(Project::Scripts::GameController& controller) {
        using namespace Project::Scripts;
        auto& topWall = GetScene().CreateObject("Top Wall").AddComponent<Platform::BoxCollider>();
        // The two stand 8 apart along z, the player at 7 and the opponent at -1, and 2 apart along
        // x.
        FixtureCharacter playerParts = MakeCharacter<Player>("Player", {1.0f, 0.3f, 7.0f});
        FixtureCharacter opponentParts = MakeCharacter<Opponent>("Opponent", {-1.0f, 0.3f, -1.0f});
        // The component is the one MakeCharacter added for the same type, so the lookup cannot
        // come back null.
        auto& player = *playerParts.character->GetComponent<Player>();
        auto& opponent = *opponentParts.character->GetComponent<Opponent>();
        Wire(player, playerParts, topWall, *game.referee);
        Wire(opponent, opponentParts, topWall, *game.referee);
        // The link goes both ways, so it can be made only when both characters exist.
        player.theOpponent = &opponent;
        opponent.thePlayer = &player;
        auto tutorialMarker = [&](std::string name) {
            // The character's parent is its root, so the tutorial marks hang beside the character,
            // as the other markers do. Each has a "Pulse" child and starts switched off.
            Object& marker = Child(std::move(name), *playerParts.character->GetParent());
            Child("Pulse", marker);
            marker.SetActive(false);
            return &marker;
        };
        player.explodeAreaTut = tutorialMarker("Explode Area Tut");
        player.hitAreaTut = tutorialMarker("Hit Area Tut");
        player.hitTheBombTut = tutorialMarker("Hit The Bomb Tut");
        // Read at each build, so a test that wants another look sets `playerLook` before
        // StartGame().
        playerParts.outfit->outfit = playerLook;
        opponentParts.outfit->outfit = playerLook; // replaced by the level's at every set-up
        controller.player = game.player = &player;
        controller.opponent = game.opponent = &opponent;
        game.playerOutfit = playerParts.outfit;
        game.opponentOutfit = opponentParts.outfit;
    }

    void BuildAudio() {
        using namespace Project::Scripts;
        Object& audioObject = GetScene().CreateObject("Audio");
        auto& audio = audioObject.AddComponent<AudioController>();
        for (int i = 0; i < 3; ++i) {
            audio.sfxSources.push_back(
                &Child("Sfx " + std::to_string(i), audioObject).AddComponent<Platform::AudioSource>());
        }
        audio.musicSource = &Child("Music", audioObject).AddComponent<Platform::AudioSource>();
        audio.crowdSource = &Child("Crowd", audioObject).AddComponent<Platform::AudioSource>();
        // The three effects and all explosions share one clip, so a test cannot tell from a
        // source's clip which of them was played.
        audio.buttonSfx = audio.jumpSfx = audio.popSfx = &EffectClip();
        audio.explosionSfx = {&EffectClip(), &EffectClip(), &EffectClip()};
        // After a reload the first controller, kept across the load, serves on; this one removes itself.
        AudioController& serving = AudioController::Instance != nullptr ? *AudioController::Instance : audio;
        // At the first load `serving` is the new controller whichever way it was chosen. After a
        // reload it is the kept one, so the sources are read from it and not from those just made
        // above, which the game does not play through.
        game.audio = &serving;
        game.sfxSources = serving.sfxSources;
        game.musicSource = serving.musicSource;
        game.crowdSource = serving.crowdSource;
    }

    void BuildPools() {
        auto& generic = engine.Pools().CreatePool("Generic");
        for (const char* item : {"Tap", "DragTut", "Ball"}) {
            // `item` is captured by value, a pointer to a string literal that lives as long as the
            // program. By reference it would dangle once the loop ends, since the pool keeps the
            // function for later.
            generic.AddItem(item, [this, item](Platform::Scene& scene, Object& parent) -> Object& {
                Object& object = scene.CreateObject(item, &parent);
                // The probe goes on every prompt and ball, and all write to the one `spawns` list,
                // so the list shows their order across the three items.
                object.AddComponent<SpawnProbe>(spawns, joystick);
                return object;
            });
        }
        engine.Pools()
            .CreatePool("Particles")
            .AddItem("RewardCoin", [](Platform::Scene& scene, Object& parent) -> Object& {
                Object& coin = scene.CreateObject("RewardCoin", &parent);
                coin.AddComponent<Platform::RectTransform>();
                coin.AddComponent<Platform::Image>();
                // Added last, when the rectangle and the image beside it already exist. Coins
                // carry no probe, so they never appear in `spawns`.
                coin.AddComponent<Project::Scripts::RewardCoin>();
                return coin;
            });
    }
};

} // namespace Support
