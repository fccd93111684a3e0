// A static name reads the instance of the engine running the code, never another engine's.

#include "platform/core/EngineInstance.h"

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <gtest/gtest.h>
#include <memory>

using namespace Platform;

namespace {

struct Held {
    int id = 0;
    // Can only be declared here, as Held is still incomplete at this point. The definition follows
    // the struct.
    static EngineInstance<Held> Instance;
};
EngineInstance<Held> Held::Instance;

// Notes what the static name reads while its engine runs a frame.
struct Reader final : Component {
    const Held* seen = nullptr;
    // Read inside the frame, so the value depends on which engine is stepping at that moment.
    void OnFrame() override { seen = Held::Instance; }
};

struct Engines : ::testing::Test {
    // Members are built before this body runs, so both engines exist when their instances are set.
    // The Held objects are declared ahead of the engines and therefore outlive them.
    Engines() {
        Held::Instance.Set(first, &firstHeld);
        Held::Instance.Set(second, &secondHeld);
    }
    Held firstHeld{1};
    Held secondHeld{2};
    Engine first;
    Engine second;
};

TEST_F(Engines, EachEngineSeesItsOwnWhileItRuns) {
    Reader& inFirst = first.GetScene().CreateObject("reader").AddComponent<Reader>();
    Reader& inSecond = second.GetScene().CreateObject("reader").AddComponent<Reader>();
    first.Step(1.0f / 60.0f);
    second.Step(1.0f / 60.0f);
    // The first engine runs again after the second, so its reader must find its own instance once
    // more and not the one used last.
    first.Step(1.0f / 60.0f);
    EXPECT_EQ(inFirst.seen, &firstHeld);
    EXPECT_EQ(inSecond.seen, &secondHeld);
    // In() names the engine outright and does not depend on which one ran last.
    EXPECT_EQ(Held::Instance.In(first), &firstHeld);
    EXPECT_EQ(Held::Instance.In(second), &secondHeld);
}

TEST_F(Engines, BetweenFramesTheEngineThatRanLastIsRead) {
    first.Step(1.0f / 60.0f);
    EXPECT_EQ(Held::Instance->id, 1);
    second.Step(1.0f / 60.0f);
    EXPECT_EQ(Held::Instance->id, 2);
    {
        Engine::Scope scope(first);
        EXPECT_EQ(Held::Instance->id, 1);
        {
            Engine::Scope inner(second);
            EXPECT_EQ(Held::Instance->id, 2);
        }
        EXPECT_EQ(Held::Instance->id, 1) << "an inner scope hands back to the outer";
    }
    // The second engine was current before the scope opened, but it is not restored: the outermost
    // scope leaves its own engine as the current one.
    EXPECT_EQ(Held::Instance->id, 1) << "the last scope to end was the first engine's";
}

TEST_F(Engines, AnEngineThatIsGoneIsNeverRead) {
    auto third = std::make_unique<Engine>();
    Held thirdHeld{3};
    Held::Instance.Set(*third, &thirdHeld);
    {
        Engine::Scope outer(first);
        Engine::Scope inner(*third);
        EXPECT_EQ(Held::Instance->id, 3);
        // Destroys the engine while `inner` still refers to it. The scope's later end must cope
        // with that too.
        third.reset();
        EXPECT_EQ(Held::Instance->id, 1) << "its scope falls through to the one outside";
    }
    third = std::make_unique<Engine>();
    third->Step(1.0f / 60.0f);
    EXPECT_EQ(Engine::Current(), third.get());
    third.reset();
    // With no scope open there is nothing to fall back to. The fixture's two engines still exist,
    // but neither is picked.
    EXPECT_EQ(Engine::Current(), nullptr);
    EXPECT_TRUE(Held::Instance == nullptr);
}

TEST(EngineInstance, AnEngineWithoutOneReadsNull) {
    Engine engine;
    Engine::Scope scope(engine);
    EXPECT_TRUE(Held::Instance == nullptr);
    Held held{7};
    Held::Instance.Set(engine, &held);
    EXPECT_EQ(&*Held::Instance, &held);
    // Setting null takes the instance away again, while the engine stays current.
    Held::Instance.Set(engine, nullptr);
    EXPECT_EQ(Held::Instance.Get(), nullptr);
}

} // namespace
