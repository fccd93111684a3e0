#pragma once
// The device's haptics, as the game asks for it. Whether a pulse may be sent (the player's setting,
// device support) is the game's decision; an implementation sends every pulse it is given, at once.
// Desktop: RumbleHaptics (a gamepad's rumble); counted by CountingHaptics; test double:
// RecordingHaptics.

namespace Platform {

class IHaptics {
public:
    virtual ~IHaptics() = default;

    virtual void LightImpact() = 0;
    virtual void MediumImpact() = 0;
    virtual void HeavyImpact() = 0;
    // Both in 0..1, as the device's haptics define them; values outside are the device's to clamp.
    virtual void Transient(float intensity, float sharpness) = 0;
    // How strongly every later pulse is felt, 0..1 (1 until set): the player's choice of strength,
    // which a device applies to its own impacts and to each transient's intensity.
    virtual void SetStrength(float strength) = 0;
};

} // namespace Platform
