/*
 * Tests sound playback from WAV loading to mixed samples, mostly without an audio device. The
 * fixture writes small WAV files into a folder of its own and plays them through a SoundSystem
 * without a device, where clips run out as frames() passes time or as mixForTest pulls samples.
 * The Mixer tests use clips of one constant level, so the expected output is simple arithmetic.
 * The last test opens an SDL device that writes to disk and counts the samples in that file.
 */
#include "tests/platform/WorldFixture.h"

#include "platform/sound/Mixer.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/sound/SoundSystem.h"

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <numeric>
#include <thread>

using namespace eng;

namespace {

struct WavFormat {
    int rate;
    int channels;
    int bits; // 8 (unsigned) or 16 (signed)
};

// Writes a PCM WAV of `frames` frames, every sample at `level` (-1 .. 1).
void writeWav(const std::filesystem::path& file, WavFormat f, int frames, float level = 0.5f) {
    const int bytesPerSample = f.bits / 8;
    const std::uint32_t dataBytes =
        static_cast<std::uint32_t>(frames * f.channels * bytesPerSample);
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: the 44 header bytes count as 36, plus the
    // data.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(static_cast<std::uint16_t>(f.channels));
    u32(static_cast<std::uint32_t>(f.rate));
    // Bytes per second, then bytes per frame: 22050 Hz mono at 16 bits gives 44100 and 2.
    u32(static_cast<std::uint32_t>(f.rate * f.channels * bytesPerSample));
    u16(static_cast<std::uint16_t>(f.channels * bytesPerSample));
    u16(static_cast<std::uint16_t>(f.bits));
    out.write("data", 4);
    u32(dataBytes);
    for (int i = 0; i < frames * f.channels; ++i) {
        if (f.bits == 8) {
            // Unsigned 8-bit samples have their silence at 128. Level 0.5 gives 191.5, cut to 191,
            // and (191 - 128) / 128 is 0.492, still within the 0.01 the level checks allow.
            out.put(static_cast<char>(static_cast<std::uint8_t>(128 + level * 127)));
        } else {
            u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(level * 32767)));
        }
    }
}

// A headless world with its own sounds folder.
class SoundTest : public WorldTest {
protected:
    // The process id and the test's name keep the folders of tests running side by side apart, as
    // the destructor deletes the whole folder.
    SoundTest() {
        root = std::filesystem::temp_directory_path() /
               ("kolvaran-sound-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "sounds");
        world.services().assetsDir = root;
        // With true there is no audio device and no callback thread, so a clip moves on only when
        // the test makes it.
        sound = world.addSystem<SoundSystem>(world, true);
        // 0.1 s at 22050 Hz mono: the clip most tests play.
        writeWav(root / "sounds" / "tick.wav", {22050, 1, 16}, 2205);
        player = world.createObject("speaker")->addComponent<SoundPlayer>();
        frames(1);
    }
    ~SoundTest() override { std::filesystem::remove_all(root); }

    // Counts matches instead of just finding one, so that a test can prove a failure is logged
    // once and not on every use.
    int linesContaining(const std::string& part) const {
        return static_cast<int>(
            std::count_if(Log::lines().begin(), Log::lines().end(),
                          [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }

    std::filesystem::path root;
    SoundSystem* sound = nullptr;
    SoundPlayer* player = nullptr;
};

// Builds a clip already in the mixer's rate and channel layout, so no file, conversion or
// resampling can disturb the level a test expects.
SoundClipRef constantClip(std::size_t frames, float level) {
    auto clip = std::make_shared<SoundClip>();
    clip->name = "constant";
    clip->samples.assign(frames * kMixChannels, level);
    clip->length = static_cast<double>(frames) / kMixRate;
    return clip;
}

} // namespace

TEST_F(SoundTest, ClipLengthAndSamplesComeFromTheFile) {
    struct Case {
        WavFormat format;
        int frames;
        double seconds;
    };
    // The seconds are frames over rate, as in 33075 / 11025 = 3.0. The cases cover both sample
    // widths, mono and stereo, and several rates.
    const Case cases[] = {
        {{22050, 1, 16}, 11025, 0.5},
        {{44100, 2, 16}, 4410, 0.1},
        {{48000, 1, 8}, 24000, 0.5},
        {{11025, 2, 8}, 33075, 3.0},
    };
    for (const Case& c : cases) {
        const std::string name = "clip" + std::to_string(c.format.rate) + "x" +
                                 std::to_string(c.format.channels) + "x" +
                                 std::to_string(c.format.bits);
        SCOPED_TRACE(name);
        writeWav(root / "sounds" / (name + ".wav"), c.format, c.frames, 0.5f);
        SoundClipRef clip = sound->clip(name);
        // The length must match the file's own frames and rate almost exactly, while the converted
        // frame count may be off by 2 ms of samples, since resampling need not give a round
        // number.
        EXPECT_NEAR(clip->length, c.seconds, 1e-9);
        // Converted to the mixer's rate and to stereo, with the level kept on both channels.
        EXPECT_NEAR(static_cast<double>(clip->frames()), c.seconds * kMixRate, kMixRate * 0.002);
        // Stops the test here if the clip is nearly empty, because the lines below index into its
        // samples.
        ASSERT_GT(clip->frames(), 100u);
        // Halving before multiplying lands on the first channel of the middle frame, away from the
        // ends, where resampling can bend the level.
        const std::size_t mid = clip->frames() / 2 * kMixChannels;
        EXPECT_NEAR(clip->samples[mid], 0.5f, 0.01f);
        EXPECT_NEAR(clip->samples[mid + 1], 0.5f, 0.01f);
        EXPECT_EQ(sound->clip(name), clip) << "a clip loads once and is cached by name";
    }
}

TEST_F(SoundTest, CommittedGameSoundsLoadWithTheirLengths) {
    // Replaces the fixture's folder after the SoundSystem was made, so this test relies on the
    // folder being looked up when a clip loads.
    world.services().assetsDir = std::filesystem::path(KOLVARAN_SOURCE_DIR) / "assets";
    for (const char* name : {"button", "levelComplete", "levelFailed", "gamePlay", "shot",
                             "explosion", "hit", "transform", "impact", "kill", "damage"}) {
        SCOPED_TRACE(name);
        EXPECT_GT(sound->clipLength(name), 0.0);
    }
    EXPECT_NEAR(sound->clipLength("gamePlay"), 8.0, 0.01) << "the level music loops every 8 s";
    EXPECT_LT(sound->clipLength("button"), 0.2) << "a click, not a tune";
    EXPECT_FALSE(logged("cannot load"));
}

TEST_F(SoundTest, NullDeviceCountsEveryPlayRequest) {
    EXPECT_FALSE(sound->hasDevice());
    player->play(); // no clip yet: not a request
    player->playOnce("tick");
    player->playOnce("tick");
    player->setClip("other");
    player->play();
    player->setClip("tick");
    player->play();
    // Two playOnce calls and two play calls with a clip set make four; three of them are for
    // "tick".
    EXPECT_EQ(sound->playCount(), 4);
    EXPECT_EQ(sound->playCount("tick"), 3);
    EXPECT_EQ(sound->playCount("other"), 1) << "a missing clip's request still counts";
    EXPECT_EQ(sound->playCount("never"), 0);
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(SoundTest, MissingOrBrokenClipLogsOnceAndIsSilent) {
    {
        std::ofstream junk(root / "sounds" / "junk.wav", std::ios::binary);
        junk << "not a wave file at all";
    }
    // One name has no file and the other has a file that is no WAV. Each is used several times but
    // may log only one line, so a failed load has to be remembered just like a good one.
    for (const char* name : {"nothere", "junk"}) {
        SCOPED_TRACE(name);
        player->setClip(name);
        player->play();
        player->playOnce(name);
        EXPECT_EQ(player->clipLength(), 0.0);
        EXPECT_FALSE(player->isPlaying()) << "a silent clip ends at once";
        EXPECT_EQ(linesContaining(std::string("sound \"") + name + "\": cannot load"), 1);
    }
    // The player still holds "junk", a clip with no frames. Looping it must end the voice, as
    // there is nothing to go round.
    player->setLoop(true);
    player->play();
    frames(2);
    EXPECT_FALSE(player->isPlaying()) << "a silent clip never loops forever";
    EXPECT_EQ(sound->activeVoices(), 0);
}

TEST_F(SoundTest, AHeaderThatWouldBlowUpInConversionIsRefused) {
    // A thousand bytes at 1 Hz would be over a quarter of an hour once at the mixer's rate, and a
    // few more bytes would ask for gigabytes; 12.5 minutes at 1 kHz take over 256 MB converted.
    struct Case {
        const char* name;
        WavFormat format;
        int frames;
    };
    const Case cases[] = {{"slow", {1, 1, 8}, 1000}, {"long", {1000, 1, 8}, 750000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeWav(root / "sounds" / (std::string(c.name) + ".wav"), c.format, c.frames);
        const SoundClipRef clip = sound->clip(c.name);
        // A refused clip is still an object that can be used, with no length and no frames, just
        // like a missing one.
        EXPECT_EQ(clip->length, 0.0);
        EXPECT_EQ(clip->frames(), 0u);
        EXPECT_EQ(linesContaining(std::string("sound \"") + c.name + "\": cannot load"), 1);
    }
}

TEST_F(SoundTest, ClipEndsAfterItsLengthInRealTime) {
    player->setClip("tick");
    EXPECT_NEAR(player->clipLength(), 0.1, 1e-9);
    player->play();
    world.time().timeScale = 0.0f; // a paused game still hears its sounds run out
    // The steps fall on either side of the 0.1 s end and not on it, so rounding in the summed
    // frame times cannot decide the result.
    frames(5, 0.019);              // 0.095 s
    EXPECT_TRUE(player->isPlaying());
    frames(1, 0.01); // 0.105 s
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(SoundTest, LoopRunsUntilStoppedOrUntilLoopIsCleared) {
    player->setClip("tick");
    player->setLoop(true);
    player->play();
    frames(30); // 0.5 s: five times round
    EXPECT_TRUE(player->isPlaying());
    player->stop();
    EXPECT_FALSE(player->isPlaying());

    player->play();
    // Nine frames of 1/60 s are 0.15 s, halfway through the second round. The seven frames after
    // the loop is cleared reach 0.27 s, past that round's end at 0.2 s.
    frames(9);
    player->setLoop(false); // finishes the round it is in
    EXPECT_TRUE(player->isPlaying());
    frames(7);
    EXPECT_FALSE(player->isPlaying());
}

// play() replaces the player's current voice, while each playOnce() adds one of its own: one and
// two make three. stop() ends them all.
TEST_F(SoundTest, PlayRestartsTheCurrentClipAndStopEndsOneShotsToo) {
    player->setClip("tick");
    player->play();
    player->play();
    EXPECT_EQ(sound->activeVoices(), 1) << "one current clip at a time";
    player->playOnce("tick");
    player->playOnce("tick");
    EXPECT_EQ(sound->activeVoices(), 3);
    player->stop();
    EXPECT_EQ(sound->activeVoices(), 0);
}

TEST_F(SoundTest, RemovedPlayerStopsItsClipButLetsOneShotsFinish) {
    player->setClip("tick");
    player->setLoop(true);
    player->play();
    player->playOnce("tick"); // a button click that also changes scene
    world.destroy(&player->gameObject());
    // After this frame the loop is gone and the one-shot has used 1/60 s of its 0.1 s. Ten more
    // frames take it to 0.18 s, past its end.
    frames(1);
    EXPECT_EQ(sound->activeVoices(), 1);
    frames(10);
    EXPECT_EQ(sound->activeVoices(), 0);
}

TEST_F(SoundTest, VolumeAndMuteShapeWhatIsHeard) {
    player->setClip(constantClip(64, 0.4f));
    player->play();
    std::vector<float> out(16 * kMixChannels);
    // Each call uses up 16 frames, so the 64-frame clip lasts exactly four calls, the muted one
    // included. One call more or less would upset the last two checks.
    auto heard = [&] {
        sound->mixForTest(out.data(), 16);
        return out[0];
    };
    EXPECT_FLOAT_EQ(heard(), 0.4f);
    player->setVolume(0.5f); // reaches the clip that is already sounding
    EXPECT_FLOAT_EQ(heard(), 0.2f);
    // Volume is held at 1, which is why the clip is back at its own 0.4 once unmuted.
    player->setVolume(7.0f);
    EXPECT_EQ(player->volume(), 1.0f);
    sound->setMuted(true);
    EXPECT_FLOAT_EQ(heard(), 0.0f);
    EXPECT_TRUE(player->isPlaying()) << "muted sound goes on in silence";
    sound->setMuted(false);
    EXPECT_FLOAT_EQ(heard(), 0.4f) << "and is in step when heard again";
    EXPECT_FALSE(player->isPlaying()) << "64 frames were mixed: the clip is over";
}

TEST(MixerTest, SumsClipsLoopsAndClipsToFullScale) {
    Mixer mixer;
    mixer.start(constantClip(100, 0.7f), 1, 1.0f, 1.0f, false);
    // The second voice loops at half volume, 0.7 * 0.5 = 0.35. In 250 frames it wraps twice, so
    // frame 249 lies in its third round.
    mixer.start(constantClip(100, 0.7f), 2, 1.0f, 0.5f, true);
    std::vector<float> out(250 * kMixChannels);
    mixer.mix(out.data(), 250);
    EXPECT_FLOAT_EQ(out[0], 1.0f) << "0.7 + 0.35 is held at full scale";
    EXPECT_FLOAT_EQ(out[99 * kMixChannels + 1], 1.0f);
    EXPECT_FLOAT_EQ(out[100 * kMixChannels], 0.35f) << "the first clip ended, the loop wrapped";
    EXPECT_FLOAT_EQ(out[249 * kMixChannels + 1], 0.35f);
    EXPECT_EQ(mixer.activeVoices(), 1);
    mixer.prune();
    mixer.stopOwner(2);
    // The buffer still holds the first mix, so a sum of zero shows that mix() overwrites it even
    // when no voice is left.
    mixer.mix(out.data(), 250);
    EXPECT_EQ(std::accumulate(out.begin(), out.end(), 0.0f), 0.0f);
}

TEST(MixerTest, LoopingVoicesFollowTheMusicVolumeAndTheRestTheEffectsVolume) {
    Mixer mixer;
    const VoiceId music = mixer.start(constantClip(100, 0.4f), 1, 1.0f, 1.0f, true);
    mixer.start(constantClip(100, 0.2f), 2, 1.0f, 1.0f, false);
    std::vector<float> out(4 * kMixChannels);
    mixer.setMusicVolume(0.5f);
    mixer.setEffectsVolume(0.0f);
    mixer.mix(out.data(), 4);
    EXPECT_FLOAT_EQ(out[0], 0.2f) << "half the music, no effects";
    mixer.setEffectsVolume(1.0f);
    mixer.setLoop(music, false); // a loop let go counts as an effect from then on
    mixer.mix(out.data(), 4);
    // Both voices now follow the effects volume: 0.4 + 0.2. Had the first stayed with the music
    // volume, this would be 0.2 + 0.2 = 0.4.
    EXPECT_FLOAT_EQ(out[0], 0.6f);
}

// The device path end to end: SDL's disk driver writes what our callback mixes to a file.
TEST(SoundDeviceTest, CallbackMixesPlayingClipsIntoTheDevice) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("kolvaran-sound-device-" + std::to_string(::getpid()) + ".raw");
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        // SDL reads the driver and file name from the environment when audio is opened, so both
        // are set before this. The block ends the SoundSystem before the file is read.
        SoundSystem sound(false);
        ASSERT_TRUE(sound.hasDevice());
        const VoiceId id = sound.play(constantClip(kMixRate / 20, 0.25f), 0, 0.5f);
        // The callback runs in real time on SDL's thread: 0.05 s of sound is used up soon.
        for (int i = 0; i < 200 && sound.isPlaying(id); ++i) {
            // Gives up after 200 waits of 10 ms, about 2 s, so a stuck callback fails the check
            // below instead of hanging the test.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_FALSE(sound.isPlaying(id));
    }
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");

    std::ifstream in(file, std::ios::binary);
    std::vector<float> samples;
    float s = 0.0f;
    // The file has no header: it is read as plain 32-bit floats, one for each channel of each
    // frame.
    while (in.read(reinterpret_cast<char*>(&s), sizeof s)) {
        samples.push_back(s);
    }
    std::filesystem::remove(file);
    // The clip's 0.25 at volume 0.5 is 0.125.
    const auto heard = std::count_if(samples.begin(), samples.end(),
                                     [](float v) { return std::abs(v - 0.125f) < 1e-6f; });
    EXPECT_EQ(heard, kMixRate / 20 * kMixChannels) << "every frame once, at half volume";
    // As many non-zero samples as 0.125 ones means that no other level was written, such as a
    // frame mixed twice.
    EXPECT_EQ(std::count_if(samples.begin(), samples.end(), [](float v) { return v != 0.0f; }),
              heard)
        << "silence around it";
}
