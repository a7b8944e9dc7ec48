#include "platform/render/TextureCache.h"
#include "platform/image/PictureFile.h"
#include "platform/render/Window.h"

#include "tests/platform/WorldFixture.h"
#include "tests/platform/XvfbRerun.h"

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(TextureCache, NamesResolveUnderTheAssetsFolderInOrder) {
    const auto dir = fs::temp_directory_path() / ("kolvaran-resolve-" + std::to_string(::getpid()));
    fs::create_directories(dir / "pictures");
    for (const char* file : {"pictures/photo.jpg", "pictures/icon.png", "icon.png", "logo.png",
                             "pictures/both.png", "pictures/both.jpg"}) {
        std::ofstream(dir / file) << "x";
    }
    struct Case {
        std::string name;
        fs::path found; // empty: none
    };
    for (const Case& c :
         {Case{"photo", dir / "pictures/photo.jpg"}, Case{"icon", dir / "pictures/icon.png"},
          Case{"logo", dir / "logo.png"}, Case{"both", dir / "pictures/both.png"},
          Case{"pictures/photo.jpg", dir / "pictures/photo.jpg"},
          Case{(dir / "logo.png").string(), dir / "logo.png"}, Case{"nothing", {}}}) {
        EXPECT_EQ(eng::TextureCache::resolve(dir, c.name), c.found) << c.name;
    }
    fs::remove_all(dir);
}

// A texture's size and first pixel, read back from the GPU.
struct Shown {
    int width = 0, height = 0;
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Shown&) const = default;
};

Shown shown(GLuint texture) {
    Shown s;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &s.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &s.height);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(s.width) * s.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    s.r = pixels[0];
    s.g = pixels[1];
    s.b = pixels[2];
    return s;
}

eng::RgbaImage flat(int width, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    eng::RgbaImage image{width, 1, {}};
    for (int i = 0; i < width; ++i) {
        image.pixels.insert(image.pixels.end(), {r, g, b, 255});
    }
    return image;
}

TEST(TextureCache, PicturesCanBeReplacedOrDroppedToBeReadAgain) {
    RUN_UNDER_XVFB();
    eng::Log::setEcho(false);
    eng::WindowOptions options;
    options.width = 64;
    options.height = 64;
    std::string error;
    auto window = eng::Window::open(options, error);
    ASSERT_TRUE(window) << error;
    const auto assets =
        fs::temp_directory_path() / ("kolvaran-texture-cache-" + std::to_string(::getpid()));
    fs::create_directories(assets / "pictures");
    const fs::path sign = assets / "pictures" / "sign.png";
    ASSERT_TRUE(eng::writePng(sign, flat(1, 255, 0, 0)));
    {
        eng::TextureCache cache(assets);
        const Shown white{1, 1, 255, 255, 255};
        EXPECT_EQ(shown(cache.picture("sign")), (Shown{1, 1, 255, 0, 0}));

        // A rewritten file shows once the old picture is dropped, not before.
        ASSERT_TRUE(eng::writePng(sign, flat(2, 0, 0, 255)));
        EXPECT_EQ(shown(cache.picture("sign")), (Shown{1, 1, 255, 0, 0}));
        cache.dropPicture("sign");
        EXPECT_EQ(shown(cache.picture("sign")), (Shown{2, 1, 0, 0, 255}));

        // So does a file that was missing at first use (drawn plain meanwhile).
        EXPECT_EQ(shown(cache.picture("later")), white);
        ASSERT_TRUE(eng::writePng(assets / "pictures" / "later.png", flat(3, 0, 255, 0)));
        EXPECT_EQ(shown(cache.picture("later")), white);
        cache.dropPicture("later");
        EXPECT_EQ(shown(cache.picture("later")), (Shown{3, 1, 0, 255, 0}));

        // A decoded picture takes a name's place, with or without a file behind it; one
        // without pixels is refused and the name keeps what it showed.
        EXPECT_TRUE(cache.replacePicture("sign", flat(4, 10, 20, 30)));
        EXPECT_EQ(shown(cache.picture("sign")), (Shown{4, 1, 10, 20, 30}));
        EXPECT_TRUE(cache.replacePicture("banner", flat(5, 40, 50, 60)));
        EXPECT_EQ(shown(cache.picture("banner")), (Shown{5, 1, 40, 50, 60}));
        EXPECT_FALSE(cache.replacePicture("banner", eng::RgbaImage{}));
        EXPECT_EQ(shown(cache.picture("banner")), (Shown{5, 1, 40, 50, 60}));

        // Dropped with no file behind it: plain again; dropping an unknown name does nothing.
        cache.dropPicture("banner");
        cache.dropPicture("never used");
        EXPECT_EQ(shown(cache.picture("banner")), white);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    fs::remove_all(assets);
    eng::Log::setEcho(true);
}

TEST(TextureCache, PicturesHeldInMemoryAreShownByNameBeforeAnyFile) {
    RUN_UNDER_XVFB();
    eng::Log::setEcho(false);
    eng::WindowOptions options;
    options.width = 64;
    options.height = 64;
    std::string error;
    auto window = eng::Window::open(options, error);
    ASSERT_TRUE(window) << error;
    const auto assets =
        fs::temp_directory_path() / ("kolvaran-texture-memory-" + std::to_string(::getpid()));
    fs::create_directories(assets / "pictures");
    ASSERT_TRUE(eng::writePng(assets / "pictures" / "sign.png", flat(1, 255, 0, 0)));
    eng::PictureRegistry held;
    EXPECT_TRUE(held.put("memory:game", std::make_shared<eng::RgbaImage>(flat(3, 0, 255, 0))));
    EXPECT_TRUE(held.put("sign", std::make_shared<eng::RgbaImage>(flat(2, 0, 0, 255))));
    // A name stands for one picture for the run; an image without pixels is no picture.
    EXPECT_FALSE(held.put("sign", std::make_shared<eng::RgbaImage>(flat(4, 9, 9, 9))));
    EXPECT_FALSE(held.put("empty", std::make_shared<eng::RgbaImage>()));
    {
        eng::TextureCache cache(assets);
        cache.setRegistry(&held);
        EXPECT_EQ(shown(cache.picture("memory:game")), (Shown{3, 1, 0, 255, 0}));
        EXPECT_EQ(shown(cache.picture("sign")), (Shown{2, 1, 0, 0, 255}));
        EXPECT_EQ(shown(cache.picture("empty")), (Shown{1, 1, 255, 255, 255}));
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    fs::remove_all(assets);
    eng::Log::setEcho(true);
}

// A material's picture is painted the first time its name is asked for and handed out by
// that name; as a surface it gets its mip-maps, so a far street does not shimmer.
TEST(TextureCache, PaintsAMaterialByItsNameWithMipMapsAsASurface) {
    RUN_UNDER_XVFB();
    eng::Log::setEcho(false);
    std::string error;
    eng::WindowOptions options;
    options.width = 64;
    options.height = 64;
    auto window = eng::Window::open(options, error);
    ASSERT_TRUE(window) << error;
    eng::Material stripes;
    stripes.width = 32;
    stripes.height = 16;
    stripes.pattern = eng::MaterialPattern::Stripes;
    stripes.baseColor = {1.0f, 0.0f, 0.0f};
    stripes.patternColor = {0.0f, 0.0f, 1.0f};
    stripes.roughness = 0.0f;
    eng::MaterialLibrary library;
    library.define("stripes", stripes);
    {
        eng::TextureCache cache(fs::temp_directory_path());
        cache.setMaterials(&library);
        const GLuint t = cache.surface("stripes");
        ASSERT_NE(t, cache.white());
        EXPECT_EQ(cache.picture("stripes"), t) << "painted once";
        // Its first pixel is a blue stripe; the whole picture as painted.
        EXPECT_EQ(shown(t), (Shown{32, 16, 0, 0, 255}));
        const eng::RgbaImage painted = eng::paintMaterial(stripes);
        std::vector<std::uint8_t> pixels(painted.pixels.size());
        glBindTexture(GL_TEXTURE_2D, t);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        EXPECT_EQ(pixels, painted.pixels);
        GLint smallest = 0, filter = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 4, GL_TEXTURE_WIDTH, &smallest);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
        EXPECT_EQ(smallest, 2);
        EXPECT_EQ(filter, GL_LINEAR_MIPMAP_LINEAR);
        // The low preset's one lookup a pixel: the nearer level, for the surfaces made already.
        cache.setBlendMipMaps(false);
        glBindTexture(GL_TEXTURE_2D, t);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
        EXPECT_EQ(filter, GL_LINEAR_MIPMAP_NEAREST);
        EXPECT_EQ(cache.surface("no such material"), cache.white());
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    eng::Log::setEcho(true);
}

} // namespace
