#include "slideshow/PhotoRepeats.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace corvane::slideshow {

namespace {

/// Sums over a list of counts that grows at its end (a Fenwick tree): changing one count, appending one and
/// summing the first ones each take logarithmic time. A plain value of its owner's thread.
class GrowingSums {
public:
    void append(std::int64_t value) {
        // Node i (from 1) holds the sum of counts (i − lowest bit of i, i]: the new count and its child nodes.
        const std::size_t node = m_tree.size() + 1;
        std::int64_t sum = value;
        for (std::size_t step = 1; step < lowestBit(node); step <<= 1) sum += m_tree[node - step - 1];
        m_tree.push_back(sum);
    }
    void add(std::size_t index, std::int64_t delta) {
        for (std::size_t node = index + 1; node <= m_tree.size(); node += lowestBit(node)) m_tree[node - 1] += delta;
    }
    /// The sum of the first `count` counts.
    std::int64_t sumOfFirst(std::size_t count) const {
        std::int64_t sum = 0;
        for (std::size_t node = count; node > 0; node -= lowestBit(node)) sum += m_tree[node - 1];
        return sum;
    }

private:
    static std::size_t lowestBit(std::size_t n) { return n & (~n + 1); }
    std::vector<std::int64_t> m_tree;
};

/// The list being filled, as a chain of entries and the places between neighbours. A place is made when its
/// neighbours become neighbours and ends when a photo goes into it, so a place never changes while it lasts;
/// places are numbered in the order they were made. Each photo keeps the places that touch a copy of it.
/// A photo may go into the lasting places that touch no copy: all lasting places but its own, counted with
/// two running sums and found by a binary search over them. Made and used by one fill, on its thread.
class RepeatList {
public:
    RepeatList(const std::vector<ImageItem>& photos, std::size_t count) : m_photos(photos) {
        m_copyOf = copyNumbers(photos);
        m_touching.resize(photos.size());
        m_photoOf.reserve(count);
        m_next.reserve(count);
        for (std::size_t i = 0; i < photos.size(); ++i) {
            m_photoOf.push_back(i);
            m_next.push_back(kEnd);
            if (i > 0) link(i - 1, i);
        }
        m_last = photos.size() - 1;
    }

    std::size_t size() const { return m_photoOf.size(); }

    /// Puts `photo` (an index into the photos) into the place touching no copy of it that `random` picks, or
    /// at the end when there is none.
    void add(std::size_t photo, const RandomIndex& random) {
        const Touching& own = m_touching[m_copyOf[photo]];
        const std::size_t free = m_lasting - own.lasting;
        if (free == 0) {
            const std::size_t entry = newEntry(photo);
            link(m_last, entry);
            m_last = entry;
            return;
        }
        const std::size_t place = freePlace(random(free), own);
        const std::size_t left = m_places[place].left;
        const std::size_t right = m_next[left];
        end(place);
        const std::size_t entry = newEntry(photo);
        link(left, entry);
        link(entry, right);
    }

    std::vector<ImageItem> items() const {
        std::vector<ImageItem> list;
        list.reserve(size());
        for (std::size_t entry = 0; entry != kEnd; entry = m_next[entry]) list.push_back(m_photos[m_photoOf[entry]]);
        return list;
    }

private:
    static constexpr std::size_t kEnd = std::size_t(-1);

    struct Place {
        std::size_t left;       ///< the entry before it
        std::size_t copies[2];  ///< the copy numbers of its neighbours (the same twice for two copies)
        std::size_t slots[2];   ///< where it stands in each of their `Touching::places`
    };
    struct Touching {
        std::vector<std::size_t> places;  ///< the places that touch a copy, in the order they were made
        GrowingSums lastingSums;          ///< 1 for each of them that lasts
        std::size_t lasting = 0;
    };

    /// Photos with the same id share one number: the position of the first of them.
    static std::vector<std::size_t> copyNumbers(const std::vector<ImageItem>& photos) {
        std::vector<std::size_t> byId(photos.size());
        std::iota(byId.begin(), byId.end(), 0);
        std::stable_sort(byId.begin(), byId.end(),
                         [&](std::size_t a, std::size_t b) { return photos[a].id < photos[b].id; });
        std::vector<std::size_t> copyOf(photos.size());
        for (std::size_t i = 0; i < byId.size(); ++i)
            copyOf[byId[i]] = i > 0 && photos[byId[i]].id == photos[byId[i - 1]].id ? copyOf[byId[i - 1]] : byId[i];
        return copyOf;
    }

    std::size_t newEntry(std::size_t photo) {
        m_photoOf.push_back(photo);
        m_next.push_back(kEnd);
        return m_photoOf.size() - 1;
    }

    /// Makes `left` and `right` neighbours and the place between them.
    void link(std::size_t left, std::size_t right) {
        m_next[left] = right;
        const std::size_t number = m_places.size();
        Place place{left, {m_copyOf[m_photoOf[left]], m_copyOf[m_photoOf[right]]}, {0, 0}};
        for (int side = 0; side < 2; ++side) {
            if (side == 1 && place.copies[1] == place.copies[0]) break;
            Touching& touching = m_touching[place.copies[side]];
            place.slots[side] = touching.places.size();
            touching.places.push_back(number);
            touching.lastingSums.append(1);
            ++touching.lasting;
        }
        m_places.push_back(place);
        m_lastingSums.append(1);
        ++m_lasting;
    }

    void end(std::size_t number) {
        const Place& place = m_places[number];
        for (int side = 0; side < 2; ++side) {
            if (side == 1 && place.copies[1] == place.copies[0]) break;
            Touching& touching = m_touching[place.copies[side]];
            touching.lastingSums.add(place.slots[side], -1);
            --touching.lasting;
        }
        m_lastingSums.add(number, -1);
        --m_lasting;
    }

    /// Lasting places among the first `count` made that touch no copy of the photo `own` belongs to.
    std::size_t freeAmongFirst(std::size_t count, const Touching& own) const {
        const auto ownMade =
            std::size_t(std::lower_bound(own.places.begin(), own.places.end(), count) - own.places.begin());
        return std::size_t(m_lastingSums.sumOfFirst(count) - own.lastingSums.sumOfFirst(ownMade));
    }

    /// The number of the free place with `rank` (from 0) in the order the places were made.
    std::size_t freePlace(std::size_t rank, const Touching& own) const {
        std::size_t low = 1, high = m_places.size();  // the answer is the smallest count with rank + 1 free
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            if (freeAmongFirst(middle, own) > rank)
                high = middle;
            else
                low = middle + 1;
        }
        return low - 1;
    }

    const std::vector<ImageItem>& m_photos;
    std::vector<std::size_t> m_copyOf;
    std::vector<std::size_t> m_photoOf;  ///< per entry, the index of its photo
    std::vector<std::size_t> m_next;     ///< per entry, the entry after it
    std::size_t m_last = 0;
    std::vector<Place> m_places;
    GrowingSums m_lastingSums;
    std::size_t m_lasting = 0;
    std::vector<Touching> m_touching;  ///< per copy number
};

}  // namespace

RandomIndex systemRandomIndex() {
    return [](std::size_t bound) { return std::size_t(QRandomGenerator::global()->bounded(quint64(bound))); };
}

std::vector<ImageItem> fillWithRepeats(const std::vector<ImageItem>& photos, std::size_t count,
                                       const RandomIndex& random) {
    if (photos.empty() || count <= photos.size()) return photos;
    RepeatList list(photos, count);
    while (list.size() < count) list.add(random(photos.size()), random);
    return list.items();
}

}  // namespace corvane::slideshow
