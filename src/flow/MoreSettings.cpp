/*
 * Loads, checks, saves and edits the second page's settings as six integers in the save store.
 * Load passes each key through LoadChecked with a range test, and the volume and text size tests
 * also guard Set, which takes its values as text. Booleans are stored as 0 or 1 and the haptics
 * strength as its enum number, so a saved strength keeps its meaning only while the enum's numbers
 * stay put. Set changes the object alone; nothing it takes reaches the store until Save is called.
 */
#include "flow/MoreSettings.h"

#include "platform/core/Log.h"
#include "platform/core/SafeText.h"
#include "platform/services/ISaveStore.h"

#include <array>
#include <charconv>

namespace Project::Scripts {

namespace {

// A name's position is the number of its HapticsStrength value, so "light" at 1 is Light. Name,
// Set and IsStrength rest on this order and length, so a new strength needs an entry here as well
// as in the enum.
constexpr std::array<std::string_view, 3> StrengthNames = {"off", "light", "full"};

// An integer key, filled in when missing; a value the check refuses falls back to the default.
int32_t LoadChecked(Platform::ISaveStore& store, std::string_view key, int32_t fallback,
                    bool (*valid)(int32_t), std::string_view expected) {
    if (!store.HasKey(key)) {
        store.SaveInt(key, fallback);
        return fallback;
    }
    const int32_t value = store.LoadInt(key, fallback);
    // The refused value is not overwritten here, so it stays in the store, and warns again at the
    // next load, until Save replaces it.
    if (!valid(value)) {
        Platform::Log::Warning("saved " + std::string(key) + " " + std::to_string(value) + " is not " +
                               std::string(expected) + "; using " + std::to_string(fallback));
        return fallback;
    }
    return value;
}

bool IsVolume(int32_t value) {
    return value >= 0 && value <= MoreSettings::MaxVolume;
}
bool IsFlag(int32_t value) {
    return value == 0 || value == 1;
}
bool IsStrength(int32_t value) {
    return value >= 0 && value < static_cast<int32_t>(StrengthNames.size());
}
bool IsTextSize(int32_t value) {
    return value == MoreSettings::NormalTextSize || value == MoreSettings::LargeTextSize;
}

std::optional<int32_t> Integer(std::string_view text) {
    int32_t value = 0;
    // from_chars stops at the first character that isn't part of the number, so the end is
    // compared too: "50%" parses as 50 but stops before the sign and is refused. "-5" passes here
    // and is left to the range check, while a number too large for int32_t sets error.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<bool> Flag(std::string_view text) {
    if (text == "on" || text == "true") {
        return true;
    }
    if (text == "off" || text == "false") {
        return false;
    }
    return std::nullopt;
}

} // namespace

MoreSettings MoreSettings::Load(Platform::ISaveStore& store) {
    const MoreSettings defaults;
    MoreSettings settings;
    settings.musicVolume =
        LoadChecked(store, MusicVolumeKey, defaults.musicVolume, &IsVolume, "a volume from 0 to 100");
    settings.effectsVolume =
        LoadChecked(store, EffectsVolumeKey, defaults.effectsVolume, &IsVolume, "a volume from 0 to 100");
    settings.reducedMotion = LoadChecked(store, ReducedMotionKey, defaults.reducedMotion ? 1 : 0, &IsFlag,
                                         "0 (off) or 1 (on)") == 1;
    settings.colourCues =
        LoadChecked(store, ColourCuesKey, defaults.colourCues ? 1 : 0, &IsFlag, "0 (off) or 1 (on)") == 1;
    settings.hapticsStrength = static_cast<HapticsStrength>(
        LoadChecked(store, HapticsStrengthKey, static_cast<int32_t>(defaults.hapticsStrength), &IsStrength,
                    "0 (off), 1 (light) or 2 (full)"));
    settings.textSize = LoadChecked(store, TextSizeKey, defaults.textSize, &IsTextSize, "100 or 125");
    return settings;
}

void MoreSettings::Save(Platform::ISaveStore& store) const {
    store.SaveInt(MusicVolumeKey, musicVolume);
    store.SaveInt(EffectsVolumeKey, effectsVolume);
    store.SaveInt(ReducedMotionKey, reducedMotion ? 1 : 0);
    store.SaveInt(ColourCuesKey, colourCues ? 1 : 0);
    store.SaveInt(HapticsStrengthKey, static_cast<int32_t>(hapticsStrength));
    store.SaveInt(TextSizeKey, textSize);
}

float MoreSettings::HapticsScale() const {
    switch (hapticsStrength) {
    case HapticsStrength::Off:
        return 0.0f;
    case HapticsStrength::Light:
        return LightHapticsScale;
    case HapticsStrength::Full:
        return 1.0f;
    }
    // Reached only by a number cast to the enum that matches none of its values; it counts as full
    // strength, as in Name.
    return 1.0f;
}

std::string_view MoreSettings::Name(HapticsStrength strength) {
    // A negative strength turns into a huge size_t here, so the one comparison below catches it as
    // well as a value past the end.
    const auto index = static_cast<size_t>(strength);
    return index < StrengthNames.size() ? StrengthNames[index] : "full";
}

std::string MoreSettings::Names() {
    return "musicVolume, effectsVolume, reducedMotion, colourCues, hapticsStrength, textSize";
}

std::string MoreSettings::Check(std::string_view name, std::string_view value) {
    // Set runs on a throwaway object, so Check accepts and refuses exactly what Set does and no
    // live settings change.
    MoreSettings scratch;
    return scratch.Set(name, value);
}

std::string MoreSettings::Set(std::string_view name, std::string_view value) {
    const std::string echoed = "'" + Platform::SafeText::Of(value) + "'";
    if (name == "musicVolume" || name == "effectsVolume") {
        std::optional<int32_t> volume = Integer(value);
        // Integer gives no value for text that isn't a whole number, so that test must come before
        // the dereference. A refused value leaves the setting as it was.
        if (!volume || !IsVolume(*volume)) {
            return std::string(name) + " takes a whole number from 0 to 100, not " + echoed;
        }
        (name == "musicVolume" ? musicVolume : effectsVolume) = *volume;
        return {};
    }
    if (name == "reducedMotion" || name == "colourCues") {
        std::optional<bool> on = Flag(value);
        if (!on) {
            return std::string(name) + " takes on or off, not " + echoed;
        }
        (name == "reducedMotion" ? reducedMotion : colourCues) = *on;
        return {};
    }
    if (name == "hapticsStrength") {
        for (size_t i = 0; i < StrengthNames.size(); ++i) {
            if (value == StrengthNames[i]) {
                hapticsStrength = static_cast<HapticsStrength>(i);
                return {};
            }
        }
        return "hapticsStrength takes off, light or full, not " + echoed;
    }
    if (name == "textSize") {
        std::optional<int32_t> size = Integer(value);
        if (!size || !IsTextSize(*size)) {
            return "textSize takes 100 or 125, not " + echoed;
        }
        textSize = *size;
        return {};
    }
    return "no setting named '" + Platform::SafeText::Of(name) + "' (known: " + Names() + ")";
}

} // namespace Project::Scripts
