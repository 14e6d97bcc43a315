#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

// The part of a vector that an edit changed: the elements between the
// common prefix and the common suffix, before and after. An undo step keeps
// only this, so a region edit on a page of many entries costs one entry.
template <typename T>
struct VectorChange {
    std::size_t first = 0;
    std::vector<T> before;
    std::vector<T> after;

    static VectorChange between(const std::vector<T>& from, const std::vector<T>& to) {
        const auto [prefixFrom, prefixTo] = std::mismatch(from.begin(), from.end(), to.begin(), to.end());
        const std::size_t prefix = std::size_t(prefixFrom - from.begin());
        const std::size_t room = std::min(from.size(), to.size()) - prefix;
        std::size_t suffix = 0;
        while (suffix < room && from[from.size() - 1 - suffix] == to[to.size() - 1 - suffix]) ++suffix;
        VectorChange change;
        change.first = prefix;
        change.before.assign(from.begin() + std::ptrdiff_t(prefix), from.end() - std::ptrdiff_t(suffix));
        change.after.assign(to.begin() + std::ptrdiff_t(prefix), to.end() - std::ptrdiff_t(suffix));
        return change;
    }

    [[nodiscard]] bool empty() const { return before.empty() && after.empty(); }

    // Turns the vector from its state before the edit into the one after
    // (forward), or back.
    void apply(std::vector<T>& v, bool forward) const {
        const std::vector<T>& out = forward ? before : after;
        const std::vector<T>& in = forward ? after : before;
        const auto at = v.begin() + std::ptrdiff_t(first);
        const auto rest = v.erase(at, at + std::ptrdiff_t(out.size()));
        v.insert(rest, in.begin(), in.end());
    }
};
