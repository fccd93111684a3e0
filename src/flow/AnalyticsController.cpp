/*
 * Gets the social and the analytics SDK going when the component is created, then reacts to the
 * social SDK through two static callbacks. If that SDK is already up, OnCreate activates the app
 * itself; otherwise InitCallback does so once initialisation has succeeded. Both callbacks find
 * their engine through Instance and do nothing while it is empty.
 */
#include "flow/AnalyticsController.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/services/DeviceServices.h"
#include "platform/services/IAnalyticsSdk.h"
#include "platform/services/ISocialSdk.h"

namespace Project::Scripts {

Platform::EngineInstance<AnalyticsController> AnalyticsController::Instance;

AnalyticsController::~AnalyticsController() {
    // A later controller does not hold the slot, so its end must leave the first one's entry in
    // place.
    if (Instance.In(GetEngine()) == this) {
        Instance.Set(GetEngine(), nullptr);
    }
}

void AnalyticsController::OnCreate() {
    auto& services = GetEngine().System<Platform::DeviceServices>();
    Platform::ISocialSdk& social = services.Social();
    if (social.IsInitialised()) {
        social.ActivateApp();
    } else {
        social.Initialise(&AnalyticsController::InitCallback, &AnalyticsController::OnHideGame);
    }
    services.Analytics().Initialise(nullptr);

    if (Instance.In(GetEngine()) == nullptr) {
        Instance.Set(GetEngine(), this);
    }
    GetObject().SetPersistent(true);
}

// The SDK's callbacks carry no context: they reach the engine that runs them through its first
// controller.
void AnalyticsController::InitCallback() {
    if (Instance == nullptr) {
        return;
    }
    Platform::ISocialSdk& social = Instance->GetEngine().System<Platform::DeviceServices>().Social();
    if (!social.IsInitialised()) {
        Platform::Log::Error("Failed to Initialize the Social SDK");
        return;
    }
    social.ActivateApp();
    social.SetAutoLogAppEvents(true);
}

void AnalyticsController::OnHideGame(bool isGameShown) {
    if (Instance == nullptr) {
        return;
    }
    // Showing the game again sets the scale to 1, whatever it was before.
    Instance->GetEngine().time.timeScale = isGameShown ? 1.0f : 0.0f;
}

} // namespace Project::Scripts
