/*
 * Keeps the table through which loaders share one acquisition per picture. A loader calls find()
 * and, on null, claim(), which enters an unfinished record at once for others to wait on.
 * Finishing the claim fills that record; dropping it removes the entry.
 */
#include "promo/PictureShare.h"

#include "platform/World.h"

PictureShare::Claim::~Claim() {
    // A moved-from claim has a null record and must not touch the table.
    if (!shared_ || shared_->done) {
        return;
    }
    // Waiters see it done with no picture and acquire it themselves.
    shared_->done = true;
    if (const auto table = table_.lock()) {
        // After clear() the key may belong to a newer claim, whose record must stay.
        if (const auto it = table->find(key_); it != table->end() && it->second == shared_) {
            table->erase(it);
        }
    }
}

void PictureShare::Claim::finish(std::shared_ptr<const eng::RgbaImage> image, bool stored) {
    shared_->image = std::move(image);
    shared_->stored = stored;
    shared_->done = true;
}

PictureShare& PictureShare::of(eng::World& world) {
    if (auto* share = world.system<PictureShare>()) {
        return *share;
    }
    return *world.addSystem<PictureShare>();
}

std::string PictureShare::keyOf(const std::string& storedFile, const std::string& address) {
    return storedFile.empty() ? "address " + address : "file " + storedFile;
}

std::shared_ptr<PictureShare::Shared> PictureShare::find(const std::string& key) const {
    const auto it = pictures_->find(key);
    return it == pictures_->end() ? nullptr : it->second;
}

PictureShare::Claim PictureShare::claim(const std::string& key) {
    auto shared = std::make_shared<Shared>();
    (*pictures_)[key] = shared;
    return Claim(pictures_, key, std::move(shared));
}
