// The ads services' listener list across scene loads: a component listener whose object is gone is
// dropped when the next one registers, so the list stays as long as its live listeners.

#include "platform/services/AdsListenerList.h"

#include "platform/core/Object.h"
#include "platform/services/IRewardedAdsListener.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <string>

using namespace Platform;

namespace {

class CountingListener : public IRewardedAdsListener {
public:
    int ready = 0;
    void OnAdsReady(std::string_view) override { ++ready; }
    void OnAdsDidError(std::string_view) override {}
    void OnAdsDidStart(std::string_view) override {}
    void OnAdsDidFinish(std::string_view, AdShowResult) override {}
};

class ListenerComponent final : public Component, public CountingListener {};

class AdsListenerListTest : public Support::EngineFixture {
protected:
    // A button that registers once and is destroyed with its scene.
    ListenerComponent& RegisterButton() {
        auto& component = Make("button").AddComponent<ListenerComponent>();
        list.Add(component, &GetScene());
        return component;
    }
    void DestroyButton(ListenerComponent& component) {
        GetScene().Destroy(component.GetObject());
        Frames(1); // freed at the end of this frame
    }

    AdsListenerList list;
    CountingListener plain; // no component: never dropped
};

TEST_F(AdsListenerListTest, AGoneListenerMakesRoomForTheNextOne) {
    list.Add(plain, &GetScene());
    for (int load = 0; load < 3; ++load) {
        DestroyButton(RegisterButton());
    }
    ListenerComponent& live = RegisterButton();
    EXPECT_EQ(list.Count(), 2u) << "the plain listener and the live button";

    list.ForEach(&GetScene(), [](IRewardedAdsListener& listener) { listener.OnAdsReady("video"); });
    EXPECT_EQ(plain.ready, 1);
    EXPECT_EQ(live.ready, 1);
}

} // namespace
