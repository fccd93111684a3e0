/*
 * Plays voices through OpenAL, with State owning the device, the context, the sources and the
 * uploaded buffers. Both factories fill a State step by step and wrap it in a backend once Setup
 * has succeeded; on an early return the State's destructor releases whatever was made so far. The
 * al functions act on the current context, so methods make their own current before using them,
 * while alc calls name the device. Starting a voice finds or uploads its clip's buffer, attaches
 * it to the slot's source and plays it.
 */
#include "platform/audio/OpenAlBackend.h"

#include "platform/audio/AudioClip.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

namespace Platform {

struct OpenAlBackend::State {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr; // loopback only
    AudioOutput output = AudioOutput::Device;
    int sampleRate = 0;
    // Whether float samples can be uploaded as they are; Setup finds out once a context is
    // current.
    bool floatBuffers = false;
    // Indexed by voice slot; entries from sourceCount on hold no source.
    std::array<ALuint, AudioSystem::MaxVoices> sources{};
    int sourceCount = 0;
    // Entries stay until the State goes, so a clip's samples are uploaded once however often it
    // plays.
    std::unordered_map<uint64_t, ALuint> buffers; // by clip id

    // The order matters: OpenAL refuses to delete a buffer still attached to a source, so sources
    // go first, then buffers, then the context, and the device last. It also copes with a State
    // that Setup left half made, since sourceCount covers just the sources that exist.
    ~State() {
        if (context != nullptr) {
            MakeCurrent();
            for (int i = 0; i < sourceCount; ++i) {
                alSourceStop(sources[i]);
            }
            alDeleteSources(sourceCount, sources.data());
            for (const auto& [id, buffer] : buffers) {
                alDeleteBuffers(1, &buffer);
            }
            // A context should not be current when it is destroyed. Another backend is not hurt by
            // losing the current context, as it sets its own again through MakeCurrent.
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device != nullptr) {
            alcCloseDevice(device);
        }
    }

    // The current context is process-wide and every engine in a test run may own one.
    void MakeCurrent() const {
        if (alcGetCurrentContext() != context) {
            alcMakeContextCurrent(context);
        }
    }

    // 0 when the clip cannot be uploaded.
    ALuint BufferFor(const AudioClip& clip) {
        if (clip.IsEmpty()) {
            return 0;
        }
        // Looked up by id alone: samples altered under the same id after the first upload would
        // not be heard.
        auto found = buffers.find(clip.Id());
        if (found != buffers.end()) {
            return found->second;
        }
        MakeCurrent();
        // Reading the error also clears it, so the checks below see just what these calls cause.
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR) {
            return 0;
        }
        auto frames = static_cast<ALsizei>(clip.FrameCount());
        if (clip.Format() == SampleFormat::Int16) {
            alBufferData(buffer, AL_FORMAT_MONO16, clip.Int16Samples().data(),
                         frames * static_cast<ALsizei>(sizeof(int16_t)), clip.SampleRate());
        } else if (floatBuffers) {
            alBufferData(buffer, AL_FORMAT_MONO_FLOAT32, clip.FloatSamples().data(),
                         frames * static_cast<ALsizei>(sizeof(float)), clip.SampleRate());
        } else {
            // Without float buffers the samples are scaled to 16 bits: 0.5 becomes 16383.5 and
            // rounds to 16384, while 1.5 is clamped to 1 and becomes 32767. The vector may die
            // after the upload because alBufferData copies it.
            std::vector<int16_t> converted(clip.FrameCount());
            for (size_t i = 0; i < converted.size(); ++i) {
                float sample = std::clamp(clip.FloatSamples()[i], -1.0f, 1.0f);
                converted[i] = static_cast<int16_t>(std::lround(sample * 32767.0f));
            }
            alBufferData(buffer, AL_FORMAT_MONO16, converted.data(),
                         frames * static_cast<ALsizei>(sizeof(int16_t)), clip.SampleRate());
        }
        if (alGetError() != AL_NO_ERROR) {
            // A failed upload leaves no entry in the map, so the next Preload or Start of the clip
            // tries again.
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        buffers.emplace(clip.Id(), buffer);
        return buffer;
    }

    // Sets all three properties each time, so nothing of the slot's previous voice lingers. The
    // caller must have made the context current.
    void Apply(ALuint source, const VoiceSettings& settings) const {
        alSourcef(source, AL_GAIN, settings.gain);
        alSourcef(source, AL_PITCH, settings.pitch);
        alSourcei(source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
    }

    // Makes the context and the voice sources; the reason in `whyNot` when it cannot.
    bool Setup(const ALCint* attributes, std::string& whyNot) {
        // Expects device to be open already. The attributes are pairs ended by a 0, or null for
        // the defaults.
        context = alcCreateContext(device, attributes);
        if (context == nullptr) {
            whyNot = "OpenAL Soft could not create a context (ALC error " +
                     std::to_string(alcGetError(device)) + ")";
            return false;
        }
        MakeCurrent();
        // Clears any older error, which would otherwise end the source loop below on its first
        // pass.
        alGetError();
        // Every voice sits on the listener: no distance, no panning.
        alDistanceModel(AL_NONE);
        // The names are case-insensitive to OpenAL Soft, but the browser's OpenAL matches them exactly,
        // and lists this one as "AL_EXT_float32".
        floatBuffers = alIsExtensionPresent("AL_EXT_float32") == AL_TRUE;
        // Takes sources one by one until the pool is full or OpenAL refuses. If it refuses the
        // 17th, the backend works with 16 voices, and VoiceCapacity reports that.
        while (sourceCount < AudioSystem::MaxVoices) {
            ALuint source = 0;
            alGenSources(1, &source);
            if (alGetError() != AL_NO_ERROR) {
                break;
            }
            // With a relative position of zero, the source stays on the listener wherever that is.
            alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
            alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
            // Counted once it is fully configured, so slots below sourceCount are ready for use.
            sources[sourceCount++] = source;
        }
        if (sourceCount == 0) {
            whyNot = "OpenAL Soft gave no sources";
            return false;
        }
        return true;
    }
};

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenDevice(std::string& whyNot) {
    auto state = std::make_unique<State>();
    state->output = AudioOutput::Device;
    // Null asks for the system's default device.
    state->device = alcOpenDevice(nullptr);
    if (state->device == nullptr) {
        whyNot = "OpenAL Soft found no output device to open";
        return nullptr;
    }
    // The mixer keeps its own sum below full scale (AudioSystem); OpenAL Soft's limiter is the last
    // guard should the device mix anything else. An OpenAL without it (the browser's) refuses a
    // context that names it, so it is asked for only where it is offered.
    const ALCint withLimiter[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
    bool hasLimiter = alcIsExtensionPresent(state->device, "ALC_SOFT_output_limiter") == ALC_TRUE;
    if (!state->Setup(hasLimiter ? withLimiter : nullptr, whyNot)) {
        return nullptr;
    }
    ALCint frequency = 0;
    // The device decides its own mixing rate here, so it is read back instead of being chosen.
    alcGetIntegerv(state->device, ALC_FREQUENCY, 1, &frequency);
    state->sampleRate = frequency;
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(state)));
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenLoopback(int sampleRate, std::string& whyNot) {
    // Asked with a null device, because the extension has to be known before any loopback device
    // can be opened.
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
        whyNot = "OpenAL Soft has no loopback rendering (ALC_SOFT_loopback)";
        return nullptr;
    }
    // Extension functions are not linked in directly but fetched by name; each pointer may come
    // back null, so all three are checked before the first is called.
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto isSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto renderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (openLoopback == nullptr || isSupported == nullptr || renderSamples == nullptr) {
        whyNot = "OpenAL Soft lists loopback rendering but does not export it";
        return nullptr;
    }
    auto state = std::make_unique<State>();
    state->output = AudioOutput::Loopback;
    // Being non-null is what later lets Render mix; the playback device leaves it null.
    state->renderSamples = renderSamples;
    state->sampleRate = sampleRate;
    state->device = openLoopback(nullptr);
    if (state->device == nullptr) {
        whyNot = "OpenAL Soft could not open a loopback device";
        return nullptr;
    }
    // Tested before the context is made, since the attributes below ask for exactly this format.
    if (isSupported(state->device, sampleRate, ALC_MONO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) {
        whyNot = "OpenAL Soft cannot render mono float frames at " + std::to_string(sampleRate) + " Hz";
        return nullptr;
    }
    // Mono has unit gain for a centred voice, and without the limiter a clipping mix shows as one.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_MONO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    if (!state->Setup(attributes, whyNot)) {
        return nullptr;
    }
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(state)));
}

// Takes a State whose Setup has succeeded; the other methods use the device and sources without
// checking them.
OpenAlBackend::OpenAlBackend(std::unique_ptr<State> state) : _state(std::move(state)) {
}

// Defined here rather than in the header because destroying the unique_ptr needs the complete
// State type.
OpenAlBackend::~OpenAlBackend() = default;

AudioOutput OpenAlBackend::Output() const {
    return _state->output;
}

int OpenAlBackend::VoiceCapacity() const {
    return _state->sourceCount;
}

// The result is dropped on purpose of no harm: a clip that fails here is simply tried again when
// it starts.
void OpenAlBackend::Preload(const AudioClip& clip) {
    _state->BufferFor(clip);
}

// False means no sound started, and AudioSystem then frees the slot. The time argument goes unused
// because OpenAL keeps each source's position itself.
bool OpenAlBackend::Start(int voice, const AudioClip& clip, const VoiceSettings& settings, double) {
    ALuint buffer = _state->BufferFor(clip);
    if (buffer == 0) {
        return false;
    }
    _state->MakeCurrent();
    ALuint source = _state->sources[voice];
    alGetError();
    // OpenAL rejects a new buffer on a source that is playing or paused, so it is stopped before
    // the buffer is swapped.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    _state->Apply(source, settings);
    alSourcePlay(source);
    return alGetError() == AL_NO_ERROR;
}

// The buffer stays attached to the source; the next Start on this slot replaces it.
void OpenAlBackend::Stop(int voice) {
    _state->MakeCurrent();
    alSourceStop(_state->sources[voice]);
}

void OpenAlBackend::Change(int voice, const VoiceSettings& settings, double) {
    _state->MakeCurrent();
    _state->Apply(_state->sources[voice], settings);
}

bool OpenAlBackend::IsSounding(int voice) const {
    _state->MakeCurrent();
    // Starts as stopped, so a query that writes nothing reads as finished and the voice is reaped
    // rather than held forever.
    ALint sourceState = AL_STOPPED;
    alGetSourcei(_state->sources[voice], AL_SOURCE_STATE, &sourceState);
    return sourceState == AL_PLAYING;
}

// The offset counts frames within the buffer and wraps when a source loops, so it is a place in
// the clip, not a running total. AudioSystem searches for the peak from there.
size_t OpenAlBackend::PlayedFrames(int voice) const {
    _state->MakeCurrent();
    ALint offset = 0;
    alGetSourcei(_state->sources[voice], AL_SAMPLE_OFFSET, &offset);
    return offset > 0 ? static_cast<size_t>(offset) : 0;
}

double OpenAlBackend::GainFadeSeconds() const {
    // OpenAL Soft fades over the update after the change; the change may land just after one began.
    ALCint refresh = 0;
    alcGetIntegerv(_state->device, ALC_REFRESH, 1, &refresh);
    // Two update periods: a refresh of 50 per second gives 0.04 s. The floor of 10 avoids dividing
    // by zero when no rate is reported and caps the wait at 0.2 s.
    return 2.0 / std::max(refresh, 10);
}

void OpenAlBackend::SetMasterGain(float gain) {
    _state->MakeCurrent();
    // The listener's gain scales every source of this context together, leaving the sources' own
    // gains untouched.
    alListenerf(AL_GAIN, gain);
}

// Output is mono, so one float is one frame and out.size() is the frame count. On the playback
// device it returns false and leaves `out` as it was; AudioSystem does the zeroing.
bool OpenAlBackend::Render(std::span<float> out) {
    if (_state->renderSamples == nullptr) {
        return false;
    }
    _state->MakeCurrent();
    _state->renderSamples(_state->device, out.data(), static_cast<ALCsizei>(out.size()));
    return true;
}

int OpenAlBackend::SampleRate() const {
    return _state->sampleRate;
}

void OpenAlBackend::SetPaused(bool paused) {
    // A loopback renders only when asked; only a real device keeps playing on its own.
    if (_state->output != AudioOutput::Device ||
        alcIsExtensionPresent(_state->device, "ALC_SOFT_pause_device") != ALC_TRUE) {
        return;
    }
    auto pause =
        reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(_state->device, "alcDevicePauseSOFT"));
    auto resume =
        reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(_state->device, "alcDeviceResumeSOFT"));
    // Either function may be missing despite the extension check, and the request is then ignored.
    if (paused && pause) {
        pause(_state->device);
    } else if (!paused && resume) {
        resume(_state->device);
    }
}

} // namespace Platform
