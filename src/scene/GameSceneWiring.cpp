/*
 * Puts the game's own components on the objects that the builders made and fills in the references
 * between them. Later steps fetch components that earlier ones added: the characters and the
 * controller look up the referee, the crowd and the controller look up the characters, and the
 * controller looks up the crowd. The order in Wire therefore matters. It all happens inside the
 * scene's build, so components may point at each other before any creation hook runs.
 */
#include "scene/GameSceneWiring.h"

#include "assets/SceneAssets.h"
#include "assets/SoundBank.h"
#include "ball/Indicator.h"
#include "characters/CharacterCore.h"
#include "characters/Opponent.h"
#include "characters/Player.h"
#include "content/GameLayers.h"
#include "flow/AnalyticsController.h"
#include "flow/DebugOptions.h"
#include "flow/GameController.h"
#include "flow/ModifyOutfit.h"
#include "flow/Referee.h"
#include "interface/HudShortcuts.h"
#include "interface/MoreSettingsPanel.h"
#include "interface/RewardedAdsButton.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Assert.h"
#include "platform/core/Callback.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/PoolManager.h"
#include "platform/graphics/MaterialLibrary.h"
#include "platform/services/AdsStandIn.h"
#include "platform/services/DeviceServices.h"
#include "platform/services/JoystickRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "presentation/AudioController.h"
#include "presentation/CameraController.h"
#include "presentation/VisitorController.h"
#include "scene/DebrisBuilder.h"
#include "scene/GameScene.h"
#include "scene/PlayCapacity.h"
#include "scene/PoolItems.h"
#include "scene/StandsBuilder.h"

#include <algorithm>

namespace Project::Scripts {

namespace {

// The result points into the given vector, so that vector must outlive it and must not grow or
// shrink. The loop takes references because the address of a copy would dangle.
AudioController::Clips Pointers(const std::vector<Platform::AudioClip>& clips) {
    AudioController::Clips pointers;
    for (const Platform::AudioClip& clip : clips) {
        pointers.push_back(&clip);
    }
    return pointers;
}

// Gives the character object its outfit component and points it at the parts it can change: body,
// hair, hats, glasses, skirt and racket. Nothing is applied here, and a null outfit is passed on
// as it is.
ModifyOutfit& Dress(CharacterParts& parts, std::shared_ptr<const Outfit> outfit) {
    auto& modify = parts.character->AddComponent<ModifyOutfit>();
    modify.outfit = std::move(outfit);
    modify.character = parts.rig.body;
    modify.racket = parts.racketRenderer;
    modify.hatRenderers = parts.rig.hatRenderers;
    modify.glasses = parts.rig.glasses;
    modify.hats = parts.rig.hats;
    modify.hair = parts.rig.hair;
    modify.skirt = parts.rig.skirt;
    return modify;
}

// The fields the two characters share, on their cores.
void FillCommon(CharacterCore& character, const GameSceneParts& scene, const CharacterParts& parts) {
    // The rest of a core is filled elsewhere: referee and outfit in WireCharacters, racket and
    // broken floor in DebrisBuilder::Wire, and the crowd in WireCrowd.
    character.ballGameOverMat = SceneAssets::BallGameOver;
    character.courtCollider = scene.court.courtCollider;
    character.ballPos = parts.rig.ballPos;
    character.indicatorGoodFront = parts.indicatorGoodFront;
    character.indicatorBadBack = parts.indicatorBadBack;
    character.indicatorBadLeft = parts.indicatorBadLeft;
    character.indicatorBadRight = parts.indicatorBadRight;
    character.moveParticle = parts.moveParticle;
    character.myRagdoll = parts.rig.ragdoll;
    character.racketHand = parts.rig.racketHand;
    character.myAnimator = parts.rig.animator;
    // Both characters get the same wall, the one behind the opponent.
    character.topWall = scene.court.topWall;
    character.smokeTrail1 = parts.smokeTrail1;
    character.smokeTrail2 = parts.smokeTrail2;
    character.theCameraController = scene.arena.cameraController;
}

// The director follows the character objects: they stay on their roots' origins while walking and
// carry the rig whose head the knock-out shot looks down on.
void WireCamera(GameSceneParts& parts) {
    // The camera controller must already be in the parts, since it is followed without a check.
    CameraController& director = *parts.arena.cameraController;
    director.player = parts.player.character;
    director.opponent = parts.opponent.character;
}

// The crowd manager on its object, dressed from the named materials; both characters make it cheer.
void WireCrowd(Platform::Engine& engine, GameSceneParts& parts) {
    auto& library = engine.System<Platform::MaterialLibrary>();
    // Takes the list as a generic parameter so that name lists of different types or lengths can
    // share it. The materials keep the order of the names.
    auto load = [&library](const auto& names) {
        std::vector<std::shared_ptr<Platform::Material>> materials;
        for (const char* name : names) {
            materials.push_back(library.Load(name));
        }
        return materials;
    };
    auto& crowd = parts.arena.crowd->AddComponent<VisitorController>();
    // The slots are in fill order, so keep them as they come.
    crowd.slots = parts.arena.seatSlots;
    crowd.kidSize = StandsBuilder::KidSize;
    crowd.pants = load(StandsBuilder::Pants);
    crowd.skinTones = load(StandsBuilder::SkinTones);
    crowd.shoes = load(StandsBuilder::Shoes);
    crowd.hats = load(StandsBuilder::Hats);
    // Needs the Player and Opponent components, so the characters must be wired before the crowd.
    parts.player.character->GetComponent<Player>()->core.visitorController = &crowd;
    parts.opponent.character->GetComponent<Opponent>()->core.visitorController = &crowd;
}

// Makes a tap on the object call the given controller method, replacing any handler set before.
// The button must be on this very object. If it is missing and the assertion does not stop the
// program, this one binding is skipped and the others still work.
template <auto Handler>
void Bind(Platform::Object& object, GameController& controller) {
    auto* button = object.GetComponent<Platform::Button>();
    PLATFORM_ASSERT(button != nullptr, "a tap handler needs a button to be bound to");
    if (button != nullptr) {
        button->onTap = Platform::Callback::Of<Handler>(&controller);
    }
}

} // namespace

void GameSceneWiring::Wire(Platform::Engine& engine, const GameSceneSettings& settings,
                           GameSceneParts& parts) {
    // The referee comes before the characters, and the characters before the crowd. The game
    // controller comes last of these because it collects the components of all of them.
    WireAudio(parts);
    WireReferee(parts);
    WireCharacters(settings, parts);
    WireCrowd(engine, parts);
    WireCamera(parts);
    WireGameController(engine, settings, parts);
    // Both live for the whole run. A reloaded scene's options object steps aside by itself; a later
    // analytics controller would stay beside the first, so the first load alone makes one.
    engine.GetScene().CreateObject("Debug Options").AddComponent<DebugOptions>();
    if (AnalyticsController::Instance.In(engine) == nullptr) {
        engine.GetScene().CreateObject("Analytics Controller").AddComponent<AnalyticsController>();
    }
}

void GameSceneWiring::WireAudio(GameSceneParts& parts) {
    // The controller receives pointers into the shared bank and no copies of the clips, so the
    // bank has to outlive it.
    const SoundBank& bank = SoundBank::Shared();
    auto& audio = parts.audio.object->AddComponent<AudioController>();
    audio.sfxSources = parts.audio.sfxSources;
    audio.musicSource = parts.audio.musicSource;
    audio.crowdSource = parts.audio.crowdSource;
    audio.buttonSfx = &bank.buttonSfx;
    audio.levelCompletedSfx = &bank.levelCompletedSfx;
    audio.rewardCoinSfx = &bank.rewardCoinSfx;
    audio.popSfx = &bank.popSfx;
    audio.dripSfx = &bank.dripSfx;
    audio.failSfx = &bank.failSfx;
    audio.racketHitSfx = &bank.racketHitSfx;
    audio.jumpSfx = &bank.jumpSfx;
    audio.racketBreakSfx = &bank.racketBreakSfx;
    audio.bodyHitGroundSfx = &bank.bodyHitGroundSfx;
    audio.explosionSfx = Pointers(bank.explosionSfx);
    audio.maleScreamSfx = Pointers(bank.maleScreamSfx);
    audio.femaleScreamSfx = Pointers(bank.femaleScreamSfx);
    audio.maleGruntSfx = Pointers(bank.maleGruntSfx);
    audio.femaleGruntSfx = Pointers(bank.femaleGruntSfx);
    Platform::AudioSystem& system = audio.GetEngine().System<Platform::AudioSystem>();
    // Goes through the bank's own list, not the fields above, so a clip added to that list is
    // counted without a change here.
    for (const Platform::AudioClip* clip : bank.AllClips()) {
        system.CountPlays(*clip);
    }
}

// Must run before WireCharacters and WireGameController, which fetch this component from the
// referee's object.
void GameSceneWiring::WireReferee(GameSceneParts& parts) {
    auto& referee = parts.arena.referee->AddComponent<Referee>();
    referee.scoreboard = parts.arena.scoreboard;
    referee.roundText = parts.arena.roundText;
    referee.scoreCurrentRoundText = parts.arena.scoreCurrentRoundText;
    referee.scoreOpponentText = parts.arena.scoreOpponentText;
    referee.scorePlayerText = parts.arena.scorePlayerText;
}

void GameSceneWiring::WireCharacters(const GameSceneSettings& settings, GameSceneParts& parts) {
    const ContentRecords& records = *settings.records;
    auto* referee = parts.arena.referee->GetComponent<Referee>();

    // The component goes on the character object, not on the root that walks, and WireCrowd and
    // WireGameController look for it there.
    auto& player = parts.player.character->AddComponent<Player>();
    FillCommon(player.core, parts, parts.player);
    player.speed = PlayerSpeed;
    player.core.referee = referee;
    player.core.modifyOutfit = &Dress(parts.player, records.player);
    player.explodeAreaTut = parts.player.explodeAreaTut;
    player.hitAreaTut = parts.player.hitAreaTut;
    player.hitTheBombTut = parts.player.hitTheBombTut;
    player._confettiPipes = parts.arena.confettiPipeComponents;

    // The opponent wears each level's outfit from the first set-up on; until then the first's.
    std::shared_ptr<const Outfit> firstOutfit =
        records.levels.empty() ? nullptr : records.levels.front().character;
    // Reached when there are no levels or the first level names no outfit. The first entry of the
    // outfit records is used then; with no outfits either, the pointer stays null.
    if (!firstOutfit && !records.outfits.empty()) {
        firstOutfit = records.outfits.begin()->second;
    }
    auto& opponent = parts.opponent.character->AddComponent<Opponent>();
    FillCommon(opponent.core, parts, parts.opponent);
    opponent.core.referee = referee;
    opponent.core.modifyOutfit = &Dress(parts.opponent, firstOutfit);

    // The two refer to each other, so this can only be done once both components exist.
    player.theOpponent = &opponent;
    opponent.thePlayer = &player;

    auto& playerIndicator = parts.player.indicator->AddComponent<Indicator>();
    playerIndicator.raycastMask = GameLayers::IndicatorRaycastMask;
    playerIndicator._player = &player;
    playerIndicator.colourCueMarks = parts.player.colourCues;
    // The order of the reactions counts: racket hit, body hit, dodge. The opponent's list below
    // follows the same order, so change both together.
    playerIndicator.reactions = {Platform::Callback::Of<&Player::HitBall>(&player),
                                 Platform::Callback::Of<&Player::BallHitPlayer>(&player),
                                 Platform::Callback::Of<&Player::Dodged>(&player)};
    auto& opponentIndicator = parts.opponent.indicator->AddComponent<Indicator>();
    opponentIndicator.raycastMask = GameLayers::IndicatorRaycastMask;
    // Each indicator gets only its own side's pointer: _player above, _opponent here.
    opponentIndicator._opponent = &opponent;
    opponentIndicator.colourCueMarks = parts.opponent.colourCues;
    opponentIndicator.reactions = {Platform::Callback::Of<&Opponent::HitBall>(&opponent),
                                   Platform::Callback::Of<&Opponent::BallHitOpponent>(&opponent),
                                   Platform::Callback::Of<&Opponent::Dodged>(&opponent)};

    // Comes after both components exist, because it writes the racket and the broken-floor name
    // into their cores and gives each spine a pointer to its character.
    DebrisBuilder::Wire(parts.player, player);
    DebrisBuilder::Wire(parts.opponent, opponent);
}

void GameSceneWiring::WireGameController(Platform::Engine& engine, const GameSceneSettings& settings,
                                         GameSceneParts& parts) {
    // The store is passed to the controller by reference just below, so it must be set, and it has
    // to live longer than the controller.
    PLATFORM_ASSERT(settings.saveStore != nullptr, "the game scene needs the run's save store");
    Platform::Object& object = *parts.gameController;
    auto& controller = object.AddComponent<GameController>(
        *settings.saveStore, engine.System<Platform::DeviceServices>().Haptics());
    // The same name the scene is registered under, so loading it again leads back to the same
    // builder.
    controller.sceneToLoad = GameScene::Name;
    controller.resetMode = settings.resetMode;
    controller.debugLevel = settings.debugLevel;
    controller.gameHasSound = settings.gameHasSound;
    controller.gameHasMusic = settings.gameHasMusic;
    controller.currencySymbol = settings.currencySymbol;

    const HudParts& hud = parts.hud;
    controller.hud = hud; // the references, without the canvas they are drawn on

    // Has to be set before WireScreens, which works out the number of reward coins from the
    // controller's levels.
    controller.levels = settings.records->levels;
    // These lookups rely on the earlier wiring steps having added the components.
    controller.referee = parts.arena.referee->GetComponent<Referee>();
    controller.player = parts.player.character->GetComponent<Player>();
    controller.opponent = parts.opponent.character->GetComponent<Opponent>();
    controller.theCameraController = parts.arena.cameraController;
    controller.visitorController = parts.arena.crowd->GetComponent<VisitorController>();
    controller.joystick = &engine.System<Platform::JoystickRegistry>().Add("joystick");

    // This field holds the button's object itself. The other buttons are held as components, hence
    // the GetObject calls on them.
    Bind<&GameController::FirstInteractionButtonTapped>(*hud.firstInteractionButton, controller);
    Bind<&GameController::LevelCompletedResetTapped>(hud.levelCompletedResetButton->GetObject(), controller);
    WireScreens(engine, hud, controller);

    // The keys and pad buttons tap the same buttons; the actions go quiet with this object.
    auto& shortcuts = object.AddComponent<HudShortcuts>();
    shortcuts.controller = &controller;
    shortcuts.BindActions();
    // The second settings page is optional. It gets its controller before Wire is called on it,
    // and the shortcuts learn of it only if it exists.
    if (hud.morePanel != nullptr) {
        hud.morePanel->controller = &controller;
        hud.morePanel->Wire();
        shortcuts.morePanel = hud.morePanel;
    }
}

// Binds the buttons of the settings and level-over screens and prepares the pay-out. It expects
// the controller's levels to be filled in already.
void GameSceneWiring::WireScreens(Platform::Engine& engine, const HudParts& hud, GameController& controller) {
    Bind<&GameController::NoThanksButtonTapped>(hud.levelOverNormalButton->GetObject(), controller);
    Bind<&GameController::SettingsButtonTapped>(hud.settingsButton->GetObject(), controller);
    Bind<&GameController::CloseSettingsPanelTapped>(hud.closeSettingsPanelButton->GetObject(), controller);
    // The full settings panel and the vibration-only one each have their own close and vibration
    // buttons, with a separate handler for each.
    Bind<&GameController::CloseSettingsVibrationOnlyPanelTapped>(
        hud.closeSettingsVibrationOnlyPanelButton->GetObject(), controller);
    Bind<&GameController::VibrationButtonTapped>(hud.vibrationButton->GetObject(), controller);
    Bind<&GameController::VibrationOnlyButtonTapped>(hud.vibrationOnlyButton->GetObject(), controller);
    Bind<&GameController::SoundButtonTapped>(hud.soundButton->GetObject(), controller);
    Bind<&GameController::MusicButtonTapped>(hud.musicButton->GetObject(), controller);

    // One reward coin for each coin of the largest reward, doubled: no pay-out grows the pool.
    engine.Pools()
        .Get(PoolItems::Particles)
        .Preload("RewardCoin", PlayCapacity::LargestPayout(controller.levels));

    // The double button plays the placement the ads service is configured with here.
    engine.System<Platform::DeviceServices>().DesktopAds().AddPlacement(RewardedAdsButton::PolledPlacement);
    Platform::Object& doubleButton = hud.levelOverDoubleButton->GetObject();
    auto& rewarded = doubleButton.AddComponent<RewardedAdsButton>();
    // The reward is doubled from the event for a watched ad, not from the tap, so a tap alone pays
    // nothing extra here.
    rewarded.adWatchedEvent.push_back(Platform::Callback::Of<&GameController::DoubleReward>(&controller));
    // Set directly because Bind only reaches methods of the game controller, while this tap goes
    // to the ad button component on the same object.
    doubleButton.GetComponent<Platform::Button>()->onTap =
        Platform::Callback::Of<&RewardedAdsButton::Tapped>(&rewarded);
}

} // namespace Project::Scripts
