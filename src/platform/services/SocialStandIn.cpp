#include "platform/services/SocialStandIn.h"

namespace Platform {

void SocialStandIn::Initialise(InitialisedCallback onInitialised, GameShownCallback onHideGame) {
    _onHideGame = std::move(onHideGame);
    _sdk.Initialise(std::move(onInitialised));
}

bool SocialStandIn::SimulateGameShown(bool isGameShown) {
    if (!_onHideGame) {
        return false;
    }
    // A copy, so a callback that initialises again cannot destroy what is running.
    GameShownCallback callback = _onHideGame;
    callback(isGameShown);
    return true;
}

} // namespace Platform
