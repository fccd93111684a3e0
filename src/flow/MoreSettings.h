#pragma once
// The settings of the panel's second page: the two volumes, reduced motion, colour cues, the haptics'
// strength and the text size. They live under keys of their own beside the record's seven, which keep
// their names, types and meaning; every value at its default plays the game exactly as without them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {
class ISaveStore;
}

namespace Project::Scripts {

enum class HapticsStrength : int32_t { Off = 0, Light = 1, Full = 2 };

class MoreSettings {
public:
    static constexpr std::string_view MusicVolumeKey = "MUSICVOLUME";
    static constexpr std::string_view EffectsVolumeKey = "EFFECTSVOLUME";
    static constexpr std::string_view ReducedMotionKey = "REDUCEDMOTION";
    static constexpr std::string_view ColourCuesKey = "COLOURCUES";
    static constexpr std::string_view HapticsStrengthKey = "HAPTICSSTRENGTH";
    static constexpr std::string_view TextSizeKey = "TEXTSIZE";

    static constexpr int32_t MaxVolume = 100;
    static constexpr int32_t VolumeStep = 10; // one press of - or +
    static constexpr int32_t NormalTextSize = 100;
    static constexpr int32_t LargeTextSize = 125;
    static constexpr float LightHapticsScale = 0.5f;

    int32_t musicVolume = MaxVolume;   // percent
    int32_t effectsVolume = MaxVolume; // percent
    bool reducedMotion = false;
    bool colourCues = false;
    HapticsStrength hapticsStrength = HapticsStrength::Full;
    int32_t textSize = NormalTextSize; // percent: NormalTextSize or LargeTextSize

    bool operator==(const MoreSettings&) const = default;

    // Writes the default of every key the store lacks, then reads them all; a stored value outside
    // its range is replaced by its default, with one warning naming it.
    static MoreSettings Load(Platform::ISaveStore& store);
    void Save(Platform::ISaveStore& store) const;

    float MusicGain() const { return static_cast<float>(musicVolume) / MaxVolume; }
    float EffectsGain() const { return static_cast<float>(effectsVolume) / MaxVolume; }
    float HapticsScale() const;
    float TextScale() const { return static_cast<float>(textSize) / NormalTextSize; }

    // By the names the snapshot and the script use (musicVolume, effectsVolume, reducedMotion,
    // colourCues, hapticsStrength, textSize); an empty answer when it took the value, otherwise what
    // is wrong with the name or the value.
    std::string Set(std::string_view name, std::string_view value);
    static std::string Check(std::string_view name, std::string_view value);
    static std::string_view Name(HapticsStrength strength);
    static std::string Names();
};

} // namespace Project::Scripts
