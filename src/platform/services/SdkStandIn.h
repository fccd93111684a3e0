#pragma once
// What the analytics and social stand-ins share: a start-up that completes at the next frame (as a
// real SDK's does, some time after the call), one information line when it succeeds, and a test mode
// in which it fails. Counts of the calls let tests check what the game asked.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

class SdkStandIn {
public:
    // `title` opens the log line: "Analytics SDK stand-in initialised".
    explicit SdkStandIn(std::string title) : _title(std::move(title)) {}

    // Test mode: initialisations completed from now on fail (the callback still runs).
    bool failInitialisation = false;

    void Initialise(std::function<void()> onInitialised);
    bool IsInitialised() const { return _initialised; }
    void ActivateApp() { ++_activations; }
    void SetAutoLogAppEvents(bool enabled) { _autoLogAppEvents = enabled; }
    bool IsAutoLoggingAppEvents() const { return _autoLogAppEvents; }

    int InitialiseCount() const { return _initialiseCount; }
    int ActivationCount() const { return _activations; }
    bool IsInitialising() const { return !_waiting.empty(); }

    // Completes the initialisations asked for so far and runs their callbacks.
    void CompletePending();

private:
    std::string _title;
    std::vector<std::function<void()>> _waiting;
    bool _initialised = false;
    bool _autoLogAppEvents = false;
    int _initialiseCount = 0;
    int _activations = 0;
};

} // namespace Platform
