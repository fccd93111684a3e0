/*
 * Plays runs of matches and passes each outcome to a callback in plan order, either in this
 * process or across forked workers. Play forks the workers, sends them run indexes down task pipes
 * and polls their result pipes; Work loops on those indexes and calls PlayRun, which plays the
 * matches through PlayOne. An outcome returns as a length-prefixed text frame, written by Encode
 * and read by Decode, and an empty frame asks for another run. Outcomes that arrive early wait in
 * a map until their turn. A stuck match ends the whole pool, as does a false from the callback.
 */
#include "tools/SimulationPool.h"

#include "flow/GameController.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace Project::Scripts {

namespace {

// Every game opened says hello on the log; a run opens one a match. Warnings and errors still pass.
class QuietLog {
public:
    // Clears the sink first to get hold of the earlier one, then installs a filter that forwards
    // to it. The filter captures this, so the object must stay in place until the destructor puts
    // the earlier sink back.
    QuietLog() {
        _previous = Platform::Log::SetSink(nullptr);
        Platform::Log::SetSink([this](Platform::LogLevel level, std::string_view message) {
            if (level != Platform::LogLevel::Information && _previous) {
                _previous(level, message);
            }
        });
    }
    ~QuietLog() { Platform::Log::SetSink(std::move(_previous)); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    Platform::Log::Sink _previous;
};

// A result crosses the pipe as one text frame; doubles go as hexadecimal floats, exact both ways.
std::string Hex(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}

// Fields go out in exactly the order Decode reads them, so a change here needs the same change
// there. The number of rounds precedes the rounds so that the reader knows how many to expect, and
// the stuck reason comes last because it is free text.
std::string Encode(size_t run, size_t match, const SimulationPool::Played& played) {
    const Simulation::Match& m = played.match;
    std::ostringstream out;
    out << run << ' ' << match << ' ' << Hex(played.gameSeconds) << ' ' << Hex(played.wallSeconds) << ' '
        << m.level << ' ' << m.difficulty << ' ' << m.playerWon << ' ' << m.playerTotal << ' '
        << m.opponentTotal << ' ' << m.rounds << ' ' << m.strikes << ' ' << m.knockouts << ' '
        << Hex(m.gameSeconds) << ' ' << Hex(m.totalRoundSeconds) << ' ' << Hex(m.longestRoundSeconds) << ' '
        << m.stuck << ' ' << m.roundDetail.size();
    for (const Simulation::Round& round : m.roundDetail) {
        out << ' ' << round.playerServed << ' ' << round.playerStruck << ' ' << round.fromBehind << ' '
            << round.strikes << ' ' << round.playerStrikes << ' ' << round.pot << ' ' << Hex(round.seconds)
            << ' ' << round.passedPlayer;
    }
    out << ' ' << m.stuckReason;
    return out.str();
}

// Stream extraction into a double does not reliably accept hexadecimal floats, so the word is read
// as text and converted by strtod. With nothing left to read, this gives 0.0 and leaves the stream
// failed, which Decode checks afterwards.
double ReadHex(std::istream& in) {
    std::string word;
    in >> word;
    return std::strtod(word.c_str(), nullptr);
}

bool Decode(const std::string& frame, size_t& run, size_t& match, SimulationPool::Played& played) {
    std::istringstream in(frame);
    Simulation::Match& m = played.match;
    size_t rounds = 0;
    in >> run >> match;
    played.gameSeconds = ReadHex(in);
    played.wallSeconds = ReadHex(in);
    in >> m.level >> m.difficulty >> m.playerWon >> m.playerTotal >> m.opponentTotal >> m.rounds >>
        m.strikes >> m.knockouts;
    m.gameSeconds = ReadHex(in);
    m.totalRoundSeconds = ReadHex(in);
    m.longestRoundSeconds = ReadHex(in);
    in >> m.stuck >> rounds;
    // Tested before the resize, so that a garbled count cannot ask for a huge allocation: 100000
    // passes, 100001 is refused.
    if (!in || rounds > 100000) {
        return false;
    }
    m.roundDetail.resize(rounds);
    for (Simulation::Round& round : m.roundDetail) {
        in >> round.playerServed >> round.playerStruck >> round.fromBehind >> round.strikes >>
            round.playerStrikes >> round.pot;
        round.seconds = ReadHex(in);
        in >> round.passedPlayer;
    }
    // This check has to come before the reason is read: getline on an empty reason sets the fail
    // bit although the frame is complete.
    if (!in) {
        return false;
    }
    // Drops the single space Encode puts before the reason; getline would otherwise keep it.
    in.get();
    std::getline(in, m.stuckReason);
    return true;
}

// A write may take only part of the data, so the loop moves on by what was taken. An interrupting
// signal just repeats the call; on a false return, part of the data may already have gone out.
bool WriteAll(int fd, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Blocks until all the bytes are in. End of file counts as failure, which is how a worker learns
// that its task pipe was closed.
bool ReadAll(int fd, void* data, size_t size) {
    char* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = read(fd, bytes, size);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        bytes += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

// The length goes in the machine's own byte order, since both ends run on the same machine. An
// empty text sends four zero bytes and nothing more.
bool WriteFrame(int fd, const std::string& text) {
    const auto size = static_cast<uint32_t>(text.size());
    return WriteAll(fd, &size, sizeof size) && WriteAll(fd, text.data(), text.size());
}

// Plays one run, handing each match on as it ends; false when told to stop.
bool PlayRun(const SimulationPool::Run& run, size_t runIndex, const std::string& content,
             const std::function<bool(size_t, size_t, const SimulationPool::Played&)>& receive) {
    int32_t difficulty = run.startDifficulty;
    for (size_t i = 0; i < run.matches.size(); ++i) {
        const SimulationPool::Plan& plan = run.matches[i];
        // A fixed difficulty replaces the carried one, and later matches without their own step on
        // from it: carried 3, fixed 6, then a win hands 7 to the next match, if the bounds allow
        // it.
        if (plan.difficulty) {
            difficulty = *plan.difficulty;
        }
        const SimulationPool::Played played = SimulationPool::PlayOne(plan, difficulty, content);
        // The callback runs first, so a stuck match is still handed on before the run ends.
        if (!receive(runIndex, i, played) || played.match.stuck) {
            return false;
        }
        difficulty = SimulationPool::NextDifficulty(difficulty, played.match.playerWon);
    }
    return true;
}

// The runs and the content are the worker's forked copy, so only an index has to cross the pipe. A
// negative index, one past the end or a closed pipe ends the loop.
[[noreturn]] void Work(const std::vector<SimulationPool::Run>& runs, const std::string& content, int tasks,
                       int results) {
    int32_t runIndex = 0;
    while (ReadAll(tasks, &runIndex, sizeof runIndex) && runIndex >= 0 &&
           static_cast<size_t>(runIndex) < runs.size()) {
        // The return value is not needed: after a stuck match the parent does the stopping, and if
        // the result pipe is broken the empty frame below fails as well and ends the loop.
        PlayRun(runs[static_cast<size_t>(runIndex)], static_cast<size_t>(runIndex), content,
                [results](size_t run, size_t match, const SimulationPool::Played& played) {
                    return WriteFrame(results, Encode(run, match, played));
                });
        // An empty frame: this run is done, send the next.
        if (!WriteFrame(results, {})) {
            break;
        }
    }
    // No destructors, no exit handlers: they belong to the parent's copy of this process.
    _exit(0);
}

// The parent's record of one worker. It writes to tasks and reads from results; buffer holds
// received bytes that do not yet make a whole frame, and busy means a run was sent and its empty
// frame is still to come. A pid of -1 marks a slot that never started.
struct Worker {
    pid_t pid = -1;
    int tasks = -1;
    int results = -1;
    std::string buffer;
    bool busy = false;
};

} // namespace

// Every step is reversible (odd multipliers, xor with a shifted copy), so under one seed two
// different numbers cannot give the same result. Overflow simply wraps, as unsigned arithmetic
// does.
uint64_t SimulationPool::MatchSeed(uint64_t seed, uint64_t number) {
    // splitmix64 over the pair.
    uint64_t z = seed * 0x9E3779B97F4A7C15ull + number + 0x632BE59BD9B4E019ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int32_t SimulationPool::NextDifficulty(int32_t difficulty, bool playerWon) {
    return std::clamp(difficulty + (playerWon ? 1 : -1), GameController::MinDifficulty,
                      GameController::MaxDifficulty);
}

SimulationPool::Played SimulationPool::PlayOne(const Plan& plan, int32_t difficulty,
                                               const std::string& content) {
    Played played;
    const auto wallStart = std::chrono::steady_clock::now();
    Simulation::Opened opened = Simulation::Open({plan.skill, plan.seed, content, plan.level});
    // A game that does not open is reported as a stuck match with the error as its reason, so it
    // stops the pool by the same path. Both times stay 0.
    if (!opened.simulation) {
        played.match.stuck = true;
        played.match.stuckReason = opened.error;
        return played;
    }
    played.match = opened.simulation->PlayMatch(difficulty);
    played.gameSeconds = opened.simulation->GameSeconds();
    played.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return played;
}

std::string SimulationPool::Play(const std::vector<Run>& runs, int jobs, const std::string& content,
                                 const Receive& receive) {
    QuietLog quiet;
    // Runs are not split between workers, so 8 jobs for 3 runs become 3. With no runs the count is
    // 1, and the branch below returns without playing.
    jobs = std::clamp(jobs, 1, static_cast<int>(std::max<size_t>(runs.size(), 1)));
    if (jobs == 1) {
        for (size_t i = 0; i < runs.size(); ++i) {
            if (!PlayRun(runs[i], i, content, receive)) {
                break;
            }
        }
        return {};
    }

    // A worker gone while the parent writes to it must not end the parent.
    struct sigaction ignore {};
    struct sigaction previousPipe {};
    ignore.sa_handler = SIG_IGN;
    // Set before the forks so that workers inherit it: writing to a closed pipe then fails with an
    // error that WriteAll can return.
    sigaction(SIGPIPE, &ignore, &previousPipe);

    // Sized once and not grown later, because the poll loop keeps pointers to its elements.
    std::vector<Worker> workers(static_cast<size_t>(jobs));
    std::string error;
    for (Worker& worker : workers) {
        int tasks[2];
        int results[2];
        if (pipe(tasks) != 0 || pipe(results) != 0) {
            error = std::string("fuse-rally: simulate: no pipe for a worker: ") + std::strerror(errno);
            break;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(tasks[1]);
            close(results[0]);
            // The child also inherited the parent's ends of the earlier workers' pipes. Held open
            // here, they would keep those workers from seeing their task pipes close.
            for (const Worker& other : workers) {
                if (other.pid > 0) {
                    close(other.tasks);
                    close(other.results);
                }
            }
            Work(runs, content, tasks[0], results[1]);
        }
        // Closed before the next fork, so that no later worker inherits them. With the parent's
        // copy of the write end gone, a worker's death shows up as end of file on its results.
        close(tasks[0]);
        close(results[1]);
        if (pid < 0) {
            close(tasks[1]);
            close(results[0]);
            error = std::string("fuse-rally: simulate: no worker process: ") + std::strerror(errno);
            break;
        }
        worker.pid = pid;
        worker.tasks = tasks[1];
        worker.results = results[0];
    }

    // Results are kept until every one before them has been handed on.
    std::map<std::pair<size_t, size_t>, Played> waiting;
    size_t nextRun = 0;
    size_t nextMatch = 0;
    size_t dispatched = 0;
    bool stopped = false;
    auto skipFinishedRuns = [&] {
        // Steps over runs without matches too. Nothing would ever arrive for such a run, so the
        // order would stall on it; hence the extra call before the loop.
        while (nextRun < runs.size() && nextMatch >= runs[nextRun].matches.size()) {
            ++nextRun;
            nextMatch = 0;
        }
    };
    auto dispatch = [&](Worker& worker) {
        if (dispatched < runs.size() && !stopped) {
            const auto index = static_cast<int32_t>(dispatched++);
            // A failed write leaves the worker not busy, so it is no longer polled. Its run stays
            // unplayed, and the loop reports that once no worker is busy.
            worker.busy = WriteAll(worker.tasks, &index, sizeof index);
        } else {
            worker.busy = false;
        }
    };
    for (Worker& worker : workers) {
        if (worker.pid > 0 && error.empty()) {
            dispatch(worker);
        }
    }
    skipFinishedRuns();
    while (error.empty() && !stopped && nextRun < runs.size()) {
        // Rebuilt on every pass because dispatch changes who is busy. Both lists are filled
        // together, so index i means the same worker in each.
        std::vector<pollfd> fds;
        std::vector<Worker*> polled;
        for (Worker& worker : workers) {
            if (worker.pid > 0 && worker.busy) {
                fds.push_back({worker.results, POLLIN, 0});
                polled.push_back(&worker);
            }
        }
        if (fds.empty()) {
            error = "fuse-rally: simulate: the workers stopped before every match was played";
            break;
        }
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = std::string("fuse-rally: simulate: ") + std::strerror(errno);
            break;
        }
        for (size_t i = 0; i < fds.size() && error.empty(); ++i) {
            if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
                continue;
            }
            Worker& worker = *polled[i];
            char chunk[65536];
            const ssize_t got = read(worker.results, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                error = "fuse-rally: simulate: a worker process ended in the middle of a run";
                break;
            }
            worker.buffer.append(chunk, static_cast<size_t>(got));
            while (worker.buffer.size() >= sizeof(uint32_t)) {
                uint32_t size = 0;
                std::memcpy(&size, worker.buffer.data(), sizeof size);
                // A read can end inside a frame or bring several. With a length of 10 and only 9
                // bytes of text so far, the bytes stay buffered for the next read.
                if (worker.buffer.size() < sizeof size + size) {
                    break;
                }
                const std::string frame = worker.buffer.substr(sizeof size, size);
                worker.buffer.erase(0, sizeof size + size);
                if (frame.empty()) {
                    dispatch(worker);
                    continue;
                }
                size_t run = 0;
                size_t match = 0;
                Played played;
                if (!Decode(frame, run, match, played)) {
                    error = "fuse-rally: simulate: a worker sent a result that does not read";
                    break;
                }
                waiting.emplace(std::make_pair(run, match), std::move(played));
            }
        }
        // Hand on what is now next in order.
        for (auto it = waiting.find({nextRun, nextMatch}); !stopped && it != waiting.end();
             it = waiting.find({nextRun, nextMatch})) {
            // If run 1 is done before run 0, its matches wait here until run 0's last one has gone
            // out. The callback sees a stuck match before the pool stops, and results already next
            // in order still go out after an error above.
            stopped = !receive(nextRun, nextMatch, it->second) || it->second.match.stuck;
            waiting.erase(it);
            ++nextMatch;
            skipFinishedRuns();
        }
    }

    for (Worker& worker : workers) {
        if (worker.pid <= 0) {
            continue;
        }
        close(worker.tasks);
        close(worker.results);
        // A worker still playing has nothing left anybody wants.
        kill(worker.pid, SIGKILL);
        // Reaps the worker so that no zombie process remains.
        waitpid(worker.pid, nullptr, 0);
    }
    sigaction(SIGPIPE, &previousPipe, nullptr);
    return error;
}

} // namespace Project::Scripts
