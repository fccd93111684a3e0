/*
 * Turns each hook call into a "label:hook" string, so a test can compare the order of calls as
 * plain text. Recorders given the same journal interleave their entries there: one labelled "a"
 * adds "a:create" from OnCreate, and "a:pause" or "a:resume" from OnPause depending on its flag.
 */
#pragma once
// A component that writes every hook it receives, with its label, into a shared journal.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <string>
#include <vector>

namespace Support {

class HookRecorder final : public Platform::Component {
public:
    HookRecorder(std::vector<std::string>& journal, std::string label, int order = 0)
        : _journal(&journal), _label(std::move(label)) {
        executionOrder = order;
    }

    void OnCreate() override { Note("create"); }
    void OnFirstFrame() override { Note("first"); }
    void OnFrame() override { Note("frame"); }
    void OnLateFrame() override { Note("late"); }
    void OnFixedStep() override { Note("fixed"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnPause(bool paused) override { Note(paused ? "pause" : "resume"); }
    void OnQuit() override { Note("quit"); }

    // Deferred-call targets.
    void Ping() { Note("ping"); }
    void Pong() { Note("pong"); }

private:
    void Note(const char* hook) { _journal->push_back(_label + ":" + hook); }

    // Borrowed from the test, so the vector must outlive the recorder and any hook that still
    // reaches it.
    std::vector<std::string>* _journal;
    std::string _label;
};

} // namespace Support
