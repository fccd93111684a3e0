/*
 * Runs one coin as a chain in which each step schedules the next: Reward sets a timer for
 * MoveToHud, whose anchor tween calls AddMoney on landing, and AddMoney gives the object back to
 * its pool. OnCreate has to run before Reward, which uses the cached rectangle without a check.
 */
#include "interface/RewardCoin.h"

#include "flow/GameController.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/PoolManager.h"
#include "platform/core/TweenEngine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"
#include "presentation/AudioController.h"

namespace Project::Scripts {

void RewardCoin::OnCreate() {
    _myRectangle = GetObject().GetComponent<Platform::RectTransform>();
}

void RewardCoin::Reward(Platform::RectTransform& newParent, float moveDelay) {
    Platform::Object& coin = _myRectangle->GetObject();
    _myRectangle->SetParent(&newParent.GetObject(), true);
    coin.SetLocalScale({0.5f, 0.5f, 0.0f});
    // Two yoyo loops take the scale from 0.5 to 0.8 and back in 0.2 seconds, so an undelayed coin
    // is back at 0.5 just before its flight starts at 0.22.
    GetEngine().Tweens().Scale(coin, 0.8f, 0.1f).Delay(moveDelay * 0.25f).Loops(2, Platform::LoopType::Yoyo);
    Invoke<&RewardCoin::MoveToHud>(moveDelay + MoveDelay);
}

void RewardCoin::MoveToHud() {
    // Starts 0.35 seconds into the 0.4 second flight, so the shrinking ends as the coin lands.
    GetEngine().Tweens().Scale(_myRectangle->GetObject(), 0.3f, 0.05f).Delay(FlightTime - 0.05f);
    Platform::UiTweens::AnchorPos(*_myRectangle, Destination, FlightTime)
        .SetEase(Platform::Ease::Linear)
        .OnComplete(Platform::Callback::Of<&RewardCoin::AddMoney>(this));
}

void RewardCoin::AddMoney() {
    if (AudioController::Instance != nullptr) {
        AudioController::Instance->PlayRewardCoinSound();
    }
    if (GameController::Instance != nullptr) {
        GameController::Instance->LightVibration();
        GameController::Instance->AddCurrency(1);
    }
    // Comes last, since the pool may reuse the object once it is handed back.
    GetEngine().Pools().Get("Particles").Despawn(GetObject());
}

} // namespace Project::Scripts
