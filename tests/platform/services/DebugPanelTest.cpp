/*
 * Registers named options and actions on the debug panel and drives them in two ways: as text
 * through Command, and as typed values through Set, Get and Run. The values live in the fixture's
 * fields and the panel reaches them through the getters and setters it was given. A text is parsed
 * to the property's type, the change listeners are told, and only then does the setter store it. A
 * refused request comes back with ok false and a message, and changes nothing. The DebugValue
 * tests at the end check parsing and formatting without a panel.
 */
#include "platform/services/DebugPanel.h"

#include "platform/core/Engine.h"
#include "support/EngineFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using namespace Platform;

namespace {

// An options object with one property of each type and two actions, as a game's would register.
class DebugPanelTest : public Support::EngineFixture {
protected:
    // The order of these calls matters: the tests on listed names, on categories and on the index
    // into Properties() all rely on it.
    DebugPanelTest() {
        // Getter and setter are shifted by one on purpose: a level of 0 reads as 1, and setting 5
        // stores 4. A panel that kept its own copy, or went round either function, would show a
        // wrong number.
        panel.AddInt(
            "SetLevel", "LEVEL CHANGE", [this] { return level + 1; }, [this](int32_t v) { level = v - 1; });
        panel.AddAction("ChangeLevel", "LEVEL CHANGE", [this] { ++levelChanges; });
        panel.AddFloat(
            "SetIntensity", "HAPTIC", [this] { return intensity; }, [this](float v) { intensity = v; });
        panel.AddBool(
            "Invincible", "CHEATS", [this] { return invincible; }, [this](bool v) { invincible = v; });
        panel.AddString(
            "Greeting", "CHEATS", [this] { return greeting; },
            [this](const std::string& v) { greeting = v; });
        panel.AddAction("EraseData", "DATA", [this] { ++erases; });
    }

    DebugPanel& panel = engine.System<DebugPanel>();
    int32_t level = 0;
    float intensity = 0.0f;
    bool invincible = false;
    std::string greeting;
    int levelChanges = 0;
    int erases = 0;
};

TEST_F(DebugPanelTest, CommandsSetAndReadEachType) {
    struct Case {
        const char* name;
        const char* input;
        const char* readBack;
    };
    // Reading back gives the value in the panel's own form, not the text typed in: "+7" returns as
    // "7", "1e-3" as "0.001" and "0" as "false".
    const Case cases[] = {
        {"SetLevel", "5", "5"},
        {"SetLevel", "-3", "-3"},
        {"SetLevel", "+7", "7"},
        {"SetIntensity", "0.25", "0.25"},
        {"SetIntensity", "1e-3", "0.001"},
        {"SetIntensity", "-2", "-2"},
        {"Invincible", "true", "true"},
        {"Invincible", "0", "false"},
        {"Invincible", "1", "true"},
        {"Greeting", "hello there", "hello there"},
        {"Greeting", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.input);
        const DebugCommandResult set = panel.Command(c.name, c.input);
        ASSERT_TRUE(set.ok) << set.text;
        // std::nullopt asks for the value. An empty text is different: it is a value to set, which
        // the last Greeting row relies on.
        const DebugCommandResult read = panel.Command(c.name, std::nullopt);
        ASSERT_TRUE(read.ok) << read.text;
        EXPECT_EQ(read.text, c.readBack);
    }
    // The last SetLevel row was "+7", and the setter stores 7 - 1.
    EXPECT_EQ(level, 6) << "the getter and setter are the object's own: stored one below";
}

TEST_F(DebugPanelTest, SetAndGetCarryTypedValues) {
    EXPECT_TRUE(panel.Set("SetIntensity", 0.7f).ok);
    EXPECT_EQ(intensity, 0.7f);
    EXPECT_EQ(panel.Get("SetIntensity"), DebugValue{0.7f});
    // The std::string is spelled out because a bare literal is a const char*, which also converts
    // to bool.
    EXPECT_TRUE(panel.Set("Greeting", std::string("hi")).ok);
    EXPECT_EQ(greeting, "hi");

    // Typed values are not converted: a float for an int property is refused, not rounded, and
    // level keeps its 0.
    const DebugCommandResult wrongType = panel.Set("SetLevel", 2.5f);
    EXPECT_FALSE(wrongType.ok);
    EXPECT_EQ(wrongType.text, "SetLevel takes int values, not float");
    EXPECT_EQ(level, 0);
    EXPECT_FALSE(panel.Get("Nothing").has_value());
}

TEST_F(DebugPanelTest, TheNoticeComesBeforeTheValueIsStored) {
    struct Notice {
        std::string name;
        DebugValue value;
        DebugValue storedThen;
    };
    std::vector<Notice> notices;
    const int id = panel.AddPropertyChangedListener([&](std::string_view name, const DebugValue& value) {
        // Get runs the property's getter during the notice, which is how the test sees that the
        // setter has not run yet. The optional can be dereferenced because the name comes from a
        // property that is being set.
        notices.push_back({std::string(name), value, *panel.Get(name)});
    });
    ASSERT_TRUE(panel.Command("SetLevel", "5").ok);
    ASSERT_TRUE(panel.Set("Invincible", true).ok);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].name, "SetLevel");
    EXPECT_EQ(notices[0].value, DebugValue{5});
    // The level is still 0 at this moment, and its getter adds one.
    EXPECT_EQ(notices[0].storedThen, DebugValue{1}) << "the option still showed its old value";
    EXPECT_EQ(notices[1].value, DebugValue{true});
    EXPECT_EQ(notices[1].storedThen, DebugValue{false});

    // Parsing comes before the notice, so listeners do not hear of a text that fails.
    EXPECT_FALSE(panel.Command("SetLevel", "five").ok);
    EXPECT_EQ(notices.size(), 2u) << "a refused value raises nothing";
    panel.RemovePropertyChangedListener(id);
    ASSERT_TRUE(panel.Command("SetLevel", "2").ok);
    EXPECT_EQ(notices.size(), 2u);
}

TEST_F(DebugPanelTest, BadValuesAreRefusedWithAClearMessage) {
    struct Case {
        const char* name;
        const char* input;
        const char* message;
    };
    // A text must be a value as a whole and fit its type. "2.5" is not cut to 2, "" is not taken
    // as 0, "1.5x" does not pass for its first part, and 1e99 is beyond a float. "nan" is refused
    // too, although common number parsers accept it.
    const Case cases[] = {
        {"SetLevel", "five", "SetLevel takes a whole number from -2147483648 to 2147483647, not \"five\""},
        {"SetLevel", "2.5", "SetLevel takes a whole number from -2147483648 to 2147483647, not \"2.5\""},
        {"SetLevel", "99999999999",
         "SetLevel takes a whole number from -2147483648 to 2147483647, not \"99999999999\""},
        {"SetLevel", "", "SetLevel takes a whole number from -2147483648 to 2147483647, not \"\""},
        {"SetIntensity", "1.5x", "SetIntensity takes a number, not \"1.5x\""},
        {"SetIntensity", "nan", "SetIntensity takes a number, not \"nan\""},
        {"SetIntensity", "1e99", "SetIntensity takes a number, not \"1e99\""},
        {"Invincible", "yes", "Invincible takes true, false, 1 or 0, not \"yes\""},
        {"ChangeLevel", "3", "ChangeLevel is an action and takes no value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.input);
        const DebugCommandResult result = panel.Command(c.name, c.input);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.text, c.message);
    }
    EXPECT_EQ(level, 0);
    EXPECT_EQ(intensity, 0.0f);
    EXPECT_FALSE(invincible);
    // The refused "ChangeLevel 3" did not run the action either.
    EXPECT_EQ(levelChanges, 0);
}

TEST_F(DebugPanelTest, AnUnknownNameListsTheKnownOnes) {
    const DebugCommandResult result = panel.Command("SetLevl", "3");
    EXPECT_FALSE(result.ok);
    // Properties are listed before actions, each group in the order registered. ChangeLevel was
    // registered second but comes fifth.
    EXPECT_EQ(result.text,
              "no debug option or action named \"SetLevl\" (known: SetLevel SetIntensity Invincible "
              "Greeting ChangeLevel EraseData)");
    panel.Clear();
    EXPECT_EQ(panel.Command("SetLevel", "3").text,
              "no debug option or action named \"SetLevel\" (none are registered)");
}

TEST_F(DebugPanelTest, ActionsRunByName) {
    // With no value, Command runs an action where it would read a property. Together with the Run
    // below it, that makes two level changes.
    EXPECT_TRUE(panel.Command("ChangeLevel", std::nullopt).ok);
    EXPECT_TRUE(panel.Run("ChangeLevel").ok);
    EXPECT_TRUE(panel.Run("EraseData").ok);
    EXPECT_EQ(levelChanges, 2);
    EXPECT_EQ(erases, 1);
    EXPECT_FALSE(panel.Run("SetLevel").ok) << "a property is not an action";
}

TEST_F(DebugPanelTest, AnActionMayClearAndRegisterTheOptionsAgain) {
    // A reload from an action makes the options object again, which registers afresh.
    panel.AddAction("Reload", "DATA", [this] {
        // The action removes itself while it is running, and the lambda still needs its captured
        // this on the next line. The panel therefore has to keep the running function alive until
        // it returns, even though Clear has emptied the lists.
        panel.Clear();
        panel.AddAction("Reload", "DATA", [] {});
    });
    EXPECT_TRUE(panel.Run("Reload").ok);
    EXPECT_EQ(panel.Actions().size(), 1u);
    EXPECT_EQ(panel.Properties().size(), 0u);
}

TEST_F(DebugPanelTest, ListsByCategoryInTheOrderRegistered) {
    // A category is listed once however many entries it has, and an action alone is enough to
    // create one, as with DATA.
    const std::vector<std::string_view> expected = {"LEVEL CHANGE", "HAPTIC", "CHEATS", "DATA"};
    EXPECT_EQ(panel.Categories(), expected);
    const auto cheats = panel.PropertiesIn("CHEATS");
    ASSERT_EQ(cheats.size(), 2u);
    EXPECT_EQ(cheats[0]->name, "Invincible");
    EXPECT_EQ(cheats[0]->type, DebugValueType::Bool);
    EXPECT_EQ(cheats[1]->name, "Greeting");
    ASSERT_EQ(panel.ActionsIn("LEVEL CHANGE").size(), 1u);
    EXPECT_EQ(panel.ActionsIn("LEVEL CHANGE")[0]->name, "ChangeLevel");
    EXPECT_TRUE(panel.ActionsIn("HAPTIC").empty());
}

TEST_F(DebugPanelTest, RegisteringANameAgainReplacesItInPlace) {
    float other = 0.0f;
    panel.AddFloat(
        "SetIntensity", "DATA", [&] { return other; }, [&](float v) { other = v; });
    ASSERT_TRUE(panel.Command("SetIntensity", "0.5").ok);
    EXPECT_EQ(other, 0.5f);
    EXPECT_EQ(intensity, 0.0f) << "the old setter is gone";
    // The count stays at four and the name keeps index 1, so replacing an option does not move it
    // in the list.
    ASSERT_EQ(panel.Properties().size(), 4u);
    EXPECT_EQ(panel.Properties()[1].name, "SetIntensity");
    // DATA comes after CHEATS although SetIntensity, now in DATA, stands before the cheats. The
    // order of the categories does not follow the order of the properties.
    EXPECT_EQ(panel.Categories(), (std::vector<std::string_view>{"LEVEL CHANGE", "CHEATS", "DATA"}))
        << "the category it left is empty now";
}

TEST_F(DebugPanelTest, TheHiddenFlag) {
    EXPECT_FALSE(panel.IsShown());
    panel.Toggle();
    EXPECT_TRUE(panel.IsShown());
    // Hides the panel from inside one of its own actions, as a close button in it would.
    panel.AddAction("Close", "DATA", [this] { panel.Hide(); });
    EXPECT_TRUE(panel.Run("Close").ok);
    EXPECT_FALSE(panel.IsShown());
}

TEST(DebugValue, FloatsReadBackExactlyFromTheirText) {
    // Values whose text is easily cut too short, such as 0.1f and a third, along with the largest
    // float and the smallest one above zero. The comparison below is exact, so a formatter that
    // drops a needed digit fails.
    const float values[] = {0.1f,
                            1.0f / 3.0f,
                            -1e-7f,
                            123456.78f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min()};
    for (float value : values) {
        const std::string text = FormatDebugValue(value);
        const auto parsed = ParseDebugValue(DebugValueType::Float, text);
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(std::get<float>(*parsed), value) << text;
    }
}

TEST(DebugValue, IntsSpanThirtyTwoBitsAndNoMore) {
    EXPECT_EQ(ParseDebugValue(DebugValueType::Int, "2147483647"), DebugValue{2147483647});
    // The limit is used because -2147483648 is not an int literal in C++: it negates 2147483648,
    // which does not fit 32 bits.
    EXPECT_EQ(ParseDebugValue(DebugValueType::Int, "-2147483648"),
              DebugValue{std::numeric_limits<int32_t>::min()});
    EXPECT_FALSE(ParseDebugValue(DebugValueType::Int, "2147483648").has_value());
    // Blanks around the number are ignored, but a blank inside it or a second sign makes the text
    // invalid.
    EXPECT_EQ(ParseDebugValue(DebugValueType::Int, " 12 "), DebugValue{12});
    EXPECT_FALSE(ParseDebugValue(DebugValueType::Int, "+-1").has_value());
    EXPECT_FALSE(ParseDebugValue(DebugValueType::Int, "1 2").has_value());
}

} // namespace
