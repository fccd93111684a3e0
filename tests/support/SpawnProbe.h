#pragma once
// Put on a pooled object: journals each time it comes out of the pool.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/services/Joystick.h"

#include <string>
#include <vector>

namespace Support {

// Notes, when its pooled object comes out, its name and whether the joystick was on at that moment.
class SpawnProbe final : public Platform::Component {
public:
    SpawnProbe(std::vector<std::string>& journal, Platform::Joystick& joystick)
        : _journal(&journal), _joystick(&joystick) {}
    void OnEnable() override {
        _journal->push_back(GetObject().name + (_joystick->IsEnabled() ? ":joystick-on" : ":joystick-off"));
    }

private:
    std::vector<std::string>* _journal;
    Platform::Joystick* _joystick;
};

} // namespace Support
