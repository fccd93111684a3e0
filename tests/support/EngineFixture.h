#pragma once
// A small world for a test: an engine, a headless loop at 60 Hz, and helpers to make objects and
// step time.

#include "platform/app/HeadlessLoop.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

#include <gtest/gtest.h>

namespace Support {

class EngineFixture : public ::testing::Test {
protected:
    EngineFixture() { engine.random.Seed(12345); }

    Platform::Scene& GetScene() { return engine.GetScene(); }
    Platform::Object& Make(std::string name, Platform::Object* parent = nullptr) {
        return engine.GetScene().CreateObject(std::move(name), parent);
    }
    void Frames(int count) { loop.RunFrames(count); }
    void Seconds(double seconds) { loop.RunFor(seconds); }

    Platform::Engine engine;
    Platform::HeadlessLoop loop{engine};
};

} // namespace Support
