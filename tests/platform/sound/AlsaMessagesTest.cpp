/*
 * Checks, in child processes, that ALSA's own complaint about an unknown device reaches stderr by
 * default and is gone after eng::quietAlsaMessages(). Each EXPECT_EXIT block runs in a child whose
 * stderr is matched, so quieting in one block cannot affect the other.
 */
#include "platform/sound/AlsaMessages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace {

// Asks ALSA for a sound device that does not exist, which it complains about on stderr itself.
void openMissingAlsaDevice() {
    void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(alsa, nullptr);
    using Open = int (*)(void** pcm, const char* name, int stream, int mode);
    const auto open = reinterpret_cast<Open>(::dlsym(alsa, "snd_pcm_open"));
    ASSERT_NE(open, nullptr);
    void* pcm = nullptr;
    EXPECT_LT(open(&pcm, "kolvaran_no_such_device", 0, 0), 0);
}

TEST(AlsaMessagesTest, AlsasOwnComplaintsStayOffStderrOnceQuieted) {
    if (void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL); !alsa) {
        GTEST_SKIP() << "no ALSA on this machine: nothing to quiet";
    }
    EXPECT_EXIT(
        {
            openMissingAlsaDevice();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "ALSA lib .*kolvaran_no_such_device");
    // The pattern is anchored at both ends, so a single ALSA line beside the marker fails it. Exit
    // code 1 separates a refused quieting from noisy output.
    EXPECT_EXIT(
        {
            if (!eng::quietAlsaMessages()) {
                std::exit(1);
            }
            openMissingAlsaDevice();
            std::fputs("quiet", stderr);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "^quiet$");
}

} // namespace
