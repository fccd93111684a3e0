#pragma once
// Starts the analytics SDK and the social network's SDK at launch. It sends no events of its own: the
// social SDK logs the app's standard events by itself, and may stop game time while its own interface
// covers the game. Its object stays across scene loads; a controller in a later scene starts the SDKs
// again (the social one then only hears of the activation) and stays too, while Instance keeps the
// first.

#include "platform/core/Component.h"
#include "platform/core/EngineInstance.h"

namespace Project::Scripts {

class AnalyticsController final : public Platform::Component {
public:
    static Platform::EngineInstance<AnalyticsController> Instance;

    ~AnalyticsController() override;

    void OnCreate() override;

    // Called by the social SDK once its initialisation has finished, whether or not it succeeded.
    static void InitCallback();
    // Called by the social SDK when its interface hides the game (false) or shows it again (true).
    static void OnHideGame(bool isGameShown);
};

} // namespace Project::Scripts
