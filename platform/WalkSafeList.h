#pragma once

#include <cstddef>
#include <iterator>
#include <unordered_map>
#include <vector>

namespace eng {

// An ordered list of pointers (the components of one kind that are shown, say) that may gain and
// lose members while it is walked: a member's callback may show or hide others, or itself.
// Adding and removing cost the same whatever the length, so shots and effects made and removed
// by the hundred do not pay for a city of others. The list does not own its members.
template <class T> class WalkSafeList {
public:
    // Adds at the end; a member already in the list stays where it is. Returns whether it was
    // added.
    bool add(T* item) {
        if (!item || !index_.try_emplace(item, slots_.size()).second) {
            return false;
        }
        slots_.push_back(item);
        return true;
    }

    // Takes a member out; the others keep their order. Returns whether it was a member.
    bool remove(T* item) {
        const auto it = index_.find(item);
        if (it == index_.end()) {
            return false;
        }
        // The slot stays empty until the list is compacted, so walks in progress keep their place.
        slots_[it->second] = nullptr;
        index_.erase(it);
        compactIfSparse();
        return true;
    }

    bool contains(const T* item) const { return index_.contains(const_cast<T*>(item)); }
    std::size_t size() const { return index_.size(); }
    bool empty() const { return index_.empty(); }

    // Calls `fn(T&)` for every member in order. A member added during the walk is reached in the
    // same walk (it goes to the end); one removed before its turn is skipped. Walks may nest.
    template <class F> void forEach(F&& fn) {
        ++walks_;
        // Indices, not iterators: members that join during the walk grow the vector.
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            // Members live wherever they were allocated: fetch one a few steps ahead while this
            // one runs, so a long walk does not wait on memory at every step (an empty slot's
            // null is a harmless hint).
            if (i + 8 < slots_.size()) {
                __builtin_prefetch(slots_[i + 8]);
            }
            if (T* item = slots_[i]) {
                fn(*item);
            }
        }
        --walks_;
        compactIfSparse();
    }

    // Read-only walks (a range for, std::count): the loop must not add or remove members; use
    // forEach for that.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T* const&;

        const_iterator() = default;
        reference operator*() const { return (*slots_)[at_]; }
        const_iterator& operator++() {
            ++at_;
            skipGaps();
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.at_ == b.at_;
        }

    private:
        friend class WalkSafeList;
        const_iterator(const std::vector<T*>* slots, std::size_t at) : slots_(slots), at_(at) {
            skipGaps();
        }
        void skipGaps() {
            while (at_ < slots_->size() && !(*slots_)[at_]) {
                ++at_;
            }
        }
        const std::vector<T*>* slots_ = nullptr;
        std::size_t at_ = 0;
    };
    const_iterator begin() const { return {&slots_, 0}; }
    const_iterator end() const { return {&slots_, slots_.size()}; }

private:
    // Closes the gaps once they are the larger part of the list (never during a walk), so a
    // removal costs a constant amount on average and walks stay dense.
    void compactIfSparse() {
        const std::size_t gaps = slots_.size() - index_.size();
        if (walks_ > 0 || gaps == 0 || gaps * 2 < slots_.size()) {
            return;
        }
        std::size_t kept = 0;
        for (T* item : slots_) {
            if (item) {
                index_[item] = kept;
                slots_[kept++] = item;
            }
        }
        slots_.resize(kept);
    }

    std::vector<T*> slots_;
    std::unordered_map<T*, std::size_t> index_;
    int walks_ = 0;
};

} // namespace eng
