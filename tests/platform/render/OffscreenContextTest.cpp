#include "platform/render/OffscreenContext.h"

#include "platform/render/GlApi.h"

#include <gtest/gtest.h>

namespace {

// The pbuffer is the default framebuffer: what the renderer draws to framebuffer 0 and reads
// back from it lands there, at the size asked for, with no display at all.
TEST(OffscreenContext, DrawsIntoItsOwnDefaultFramebuffer) {
    std::string error;
    auto context = eng::OffscreenContext::open(96, 54, /*gles=*/false, error);
    if (!context) {
        GTEST_SKIP() << "no offscreen context here: " << error;
    }
    EXPECT_EQ(context->size(), eng::Vec2(96.0f, 54.0f));
    EXPECT_NE(context->description().find("Core Profile"), std::string::npos)
        << context->description();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    glViewport(0, 0, 96, 54);
    glClearColor(1.0f, 0.5f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    context->finish();
    unsigned char pixel[4] = {};
    glReadPixels(95, 53, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_NEAR(pixel[1], 128, 1);
    EXPECT_EQ(pixel[2], 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace
