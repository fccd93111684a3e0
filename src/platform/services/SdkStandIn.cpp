/*
 * Queues start-up callbacks and, on completion, settles the initialised flag before running them
 * in the order asked, so each callback can see the outcome.
 */
#include "platform/services/SdkStandIn.h"

#include "platform/core/Log.h"

namespace Platform {

void SdkStandIn::Initialise(std::function<void()> onInitialised) {
    ++_initialiseCount;
    _waiting.push_back(std::move(onInitialised));
}

void SdkStandIn::CompletePending() {
    if (_waiting.empty()) {
        return;
    }
    // A callback that initialises again waits for the next completion.
    std::vector<std::function<void()>> completing;
    completing.swap(_waiting);
    // Success is logged once; later completions only run callbacks.
    if (!failInitialisation && !_initialised) {
        _initialised = true;
        Log::Info(_title + " stand-in initialised");
    }
    for (const auto& callback : completing) {
        if (callback) {
            callback();
        }
    }
}

} // namespace Platform
