#pragma once

#include "platform/EngineSystem.h"
#include "platform/image/RgbaImage.h"

#include <map>
#include <memory>
#include <string>

namespace eng {
class World;
}

// The promotion pictures of the run, shared by the strip's, the interstitial panel's and the
// exit panel's lists: one picture per stored file (the file name is its only key on the
// device), or per address where the entry names no file. So sixteen entries naming one picture
// cost one download and one decode, and the lists hold the same image.
//
// A loader that needs a key nobody has asked for claims it and acquires the picture; a loader
// that meets a key claimed by another waits for that one instead of acquiring it again.
class PictureShare : public eng::EngineSystem {
public:
    struct Shared {
        bool isDone() const { return done; }
        bool done = false;
        // Empty once done when the picture could not be had: the key is free to claim again.
        std::shared_ptr<const eng::RgbaImage> image;
        bool stored = false; // the picture is in its file on the device
    };

    // A claim on a key: finish() hands the picture to every loader waiting for it. A claim
    // dropped unfinished (its loader failed or was stopped) frees the key, so a later loader
    // acquires the picture itself.
    using Table = std::map<std::string, std::shared_ptr<Shared>>;
    // (A loader's frame may outlive the world's systems: the claim holds the table weakly.)
    class Claim {
    public:
        Claim(std::weak_ptr<Table> table, std::string key, std::shared_ptr<Shared> shared)
            : table_(std::move(table)), key_(std::move(key)), shared_(std::move(shared)) {}
        Claim(Claim&& other) noexcept = default;
        Claim& operator=(Claim&&) = delete;
        Claim(const Claim&) = delete;
        ~Claim();
        void finish(std::shared_ptr<const eng::RgbaImage> image, bool stored);

    private:
        std::weak_ptr<Table> table_;
        std::string key_;
        std::shared_ptr<Shared> shared_;
    };

    // The world's share, added on first use; it lasts as long as the world, like the
    // picture containers.
    static PictureShare& of(eng::World& world);

    // The key of a picture: its stored file when the entry names one, else its address.
    static std::string keyOf(const std::string& storedFile, const std::string& address);

    // The picture under that key, done or on its way; null when nobody holds the key.
    std::shared_ptr<Shared> find(const std::string& key) const;
    // Claims a key that nobody holds.
    Claim claim(const std::string& key);
    // Forgets every picture, as the next run of the game starts with none (the picture
    // containers are cleared with it).
    void clear() { pictures_->clear(); }

private:
    std::shared_ptr<Table> pictures_ = std::make_shared<Table>();
};
