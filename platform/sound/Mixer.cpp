/*
 * Keeps a list of playing voices and adds their samples into one output buffer. Voices come in
 * through start and are only marked finished when they end or are stopped; prune is what removes
 * them. mix and advance move voices through the same helper, run, so a voice keeps the same
 * position whether it is heard or not. Volumes are clamped to 0 .. 1 when set and multiplied
 * together while mixing.
 */
#include "platform/sound/Mixer.h"

#include <algorithm>

namespace eng {

namespace {

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Moves a voice on by up to `frames` frames, calling `emit(firstFrame, count)` for each run of
// the clip it passes; a looping voice wraps around, any other finishes at the clip's end.
template <class Emit> void run(Voice& v, int frames, Emit&& emit) {
    // A missing clip counts as empty. Without this exit a looping empty clip would never use up
    // its frames and the loop below would not end.
    const std::size_t length = v.clip ? v.clip->frames() : 0;
    if (length == 0) {
        v.finished = true; // a silent clip ends at once, even when looping
        return;
    }
    std::size_t left = static_cast<std::size_t>(frames);
    int written = 0;
    while (left > 0 && !v.finished) {
        // An unfinished voice has its frame below length here, so n is at least 1. Asking for 30
        // frames at frame 90 of a looping 100-frame clip emits 10 from frame 90, then 20 from
        // frame 0 at output offset 10.
        const std::size_t n = std::min(left, length - v.frame);
        emit(v.frame, n, written);
        v.frame += n;
        left -= n;
        written += static_cast<int>(n);
        if (v.frame >= length) {
            if (v.loop) {
                v.frame = 0;
            } else {
                v.finished = true;
            }
        }
    }
}

} // namespace

// Ids count upwards and are not handed out again. A voice with nothing to play still gets one, but
// is born finished.
VoiceId Mixer::start(SoundClipRef clip, std::uint64_t owner, float gain, float scale, bool loop) {
    Voice v;
    v.id = nextId_++;
    v.owner = owner;
    v.finished = !clip || clip->frames() == 0;
    v.clip = std::move(clip);
    v.scale = clamp01(scale);
    // scale is kept apart from gain so that setOwnerVolume can work the product out anew: scale
    // 0.5 at volume 0.8 gives 0.4.
    v.gain = clamp01(gain) * v.scale;
    v.loop = loop;
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void Mixer::stop(VoiceId id) {
    // An id whose voice is already pruned finds nothing, and the call does nothing.
    if (Voice* v = find(id)) {
        v->finished = true;
    }
}

void Mixer::stopOwner(std::uint64_t owner) {
    for (Voice& v : voices_) {
        if (v.owner == owner) {
            v.finished = true;
        }
    }
}

void Mixer::setOwnerVolume(std::uint64_t owner, float volume) {
    for (Voice& v : voices_) {
        if (v.owner == owner) {
            v.gain = clamp01(volume) * v.scale;
        }
    }
}

void Mixer::setLoop(VoiceId id, bool loop) {
    if (Voice* v = find(id)) {
        // Turning looping off lets the clip play on to its end. It also moves the voice from the
        // music volume to the effects volume at the next mix.
        v->loop = loop;
    }
}

bool Mixer::playing(VoiceId id) const {
    const Voice* v = find(id);
    return v && !v->finished;
}

int Mixer::activeVoices() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.finished; }));
}

void Mixer::mix(float* out, int frames) {
    // Voices are added to what is in the buffer, so it must start at zero.
    std::fill(out, out + static_cast<std::size_t>(frames) * kMixChannels, 0.0f);
    if (muted_) {
        advance(frames); // muted sound goes on in silence, so it is in step when unmuted
        return;
    }
    for (Voice& v : voices_) {
        if (v.finished) {
            continue;
        }
        const float gain = v.gain * master_ * (v.loop ? music_ : effects_);
        const float* samples = v.clip ? v.clip->samples.data() : nullptr;
        run(v, frames, [&](std::size_t first, std::size_t count, int at) {
            const float* src = samples + first * kMixChannels;
            float* dst = out + static_cast<std::size_t>(at) * kMixChannels;
            for (std::size_t i = 0; i < count * kMixChannels; ++i) {
                dst[i] += src[i] * gain;
            }
        });
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(frames) * kMixChannels; ++i) {
        // Limited only after all voices are in, since a sum may pass 1 and come back: 0.7 + 0.7 -
        // 0.5 gives 0.9, where limiting on the way would give 0.5.
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
}

void Mixer::advance(int frames) {
    for (Voice& v : voices_) {
        if (!v.finished) {
            run(v, frames, [](std::size_t, std::size_t, int) {});
        }
    }
}

void Mixer::prune() {
    std::erase_if(voices_, [](const Voice& v) { return v.finished; });
}

void Mixer::setMasterVolume(float volume) {
    master_ = clamp01(volume);
}

void Mixer::setMusicVolume(float volume) {
    music_ = clamp01(volume);
}

void Mixer::setEffectsVolume(float volume) {
    effects_ = clamp01(volume);
}

// The pointer goes into voices_ and holds only until a voice is added or pruned.
Voice* Mixer::find(VoiceId id) {
    for (Voice& v : voices_) {
        if (v.id == id) {
            return &v;
        }
    }
    return nullptr;
}

const Voice* Mixer::find(VoiceId id) const {
    for (const Voice& v : voices_) {
        if (v.id == id) {
            return &v;
        }
    }
    return nullptr;
}

} // namespace eng
