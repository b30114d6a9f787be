/*
 * Searches the ring for runs that collapse one plate at a time, and plays a found run back step by
 * step. Every search goes through getMergeData, which builds its candidates with chainLength and
 * leaves the array untouched; only merge writes to it. A caller passes the found chain to merge
 * for the step at its cursor, then to toNext for the following one, until toNext returns nothing.
 */
#include "lane/MergeManager.h"

#include "state/Pro.h"

MergeManager::MergeManager(uint32_t gameMode) : mergeLvMax_(Pro::getMergeLvMaxAtMode(gameMode)) {}

// Counts the steps a chain from start can make in direction dir. The first pair must be equal and
// each later slot one higher, because the merge before it raises the sender by one: 3, 3, 4, 5
// gives 3 steps, or 2 when the cap is 5, as a receiver at the cap cannot rise.
int32_t MergeManager::chainLength(int32_t start, int32_t dir, const std::vector<int32_t>& s) const
{
    const int32_t n = static_cast<int32_t>(s.size());
    const int64_t cap = mergeLvMax_;
    int32_t len = 0;
    for (int32_t k = 0; k < n; ++k) {
        // The remainder is taken twice because % keeps the sign: with 18 slots, -1 becomes 17.
        int32_t a = ((start + dir * k) % n + n) % n;
        int32_t b = ((a + dir) % n + n) % n;
        int32_t want = k == 0 ? s[a] : s[a] + 1;
        if (s[b] >= 1 && s[b] == want && s[b] < cap)
            ++len;
        else
            break;
    }
    return len;
}

std::optional<MergeData> MergeManager::getMergeData(int32_t index, const std::vector<int32_t>& s) const
{
    const int32_t n = static_cast<int32_t>(s.size());
    if (n == 0 || index < 0 || index >= n || s[index] <= 0)
        return std::nullopt;
    const int32_t v = s[index];
    const int32_t ahead = (index + 1) % n;
    const int32_t behind = (index - 1 + n) % n;
    const bool aheadEq = s[ahead] > 0 && s[ahead] == v;
    const bool behindEq = s[behind] > 0 && s[behind] == v;

    std::optional<MergeData> left;
    if (aheadEq) {
        left.emplace(index, chainLength(index, 1, s), MergeData::MUKI_LEFT);
    } else if (behindEq) {
        int32_t len = chainLength(behind, 1, s);
        // A single step here is the same pair that the right chain from index covers, so only a
        // longer run counts.
        if (len >= 2)
            left.emplace(behind, len, MergeData::MUKI_LEFT);
    }
    std::optional<MergeData> right;
    if (aheadEq) {
        int32_t len = chainLength(ahead, -1, s);
        if (len >= 2)
            right.emplace(ahead, len, MergeData::MUKI_RIGHT);
    } else if (behindEq) {
        right.emplace(index, chainLength(index, -1, s), MergeData::MUKI_RIGHT);
    }

    std::optional<MergeData> chosen;
    // On equal lengths the left chain wins.
    if (left && right)
        chosen = right->length() > left->length() ? right : left;
    else
        chosen = left ? left : right;
    // An equal pair already at the cap yields a chain without steps.
    if (chosen && chosen->length() == 0)
        return std::nullopt;
    return chosen;
}

std::optional<MergeData> MergeManager::getLargestMergeData(const std::vector<int32_t>& s) const
{
    return getLargestMergeDataAvoiding(s, -1);
}

bool MergeManager::touches(const MergeData& md, int32_t index)
{
    // -1 means that no slot is held, which lets getLargestMergeData share the avoiding search.
    if (index < 0)
        return false;
    MergeData cursor = md;
    while (cursor.countIndex() != cursor.endIndex()) {
        if (cursor.countIndex() == index || cursor.nextIndex() == index)
            return true;
        cursor.toNextCountIndex();
    }
    return false;
}

std::optional<MergeData> MergeManager::getMergeDataAvoiding(int32_t index, const std::vector<int32_t>& s,
                                                            int32_t heldIndex) const
{
    std::optional<MergeData> md = getMergeData(index, s);
    if (md && touches(*md, heldIndex))
        return std::nullopt;
    return md;
}

std::optional<MergeData> MergeManager::getLargestMergeDataAvoiding(const std::vector<int32_t>& s,
                                                                   int32_t heldIndex) const
{
    std::optional<MergeData> best;
    for (int32_t i = 0; i < static_cast<int32_t>(s.size()); ++i) {
        std::optional<MergeData> md = getMergeDataAvoiding(i, s, heldIndex);
        // Strictly longer, so the lowest index wins a tie.
        if (md && (!best || md->length() > best->length()))
            best = md;
    }
    return best;
}

bool MergeManager::merge(const std::optional<MergeData>& md, std::vector<int32_t>& s) const
{
    if (!md || md->countIndex() == md->endIndex())
        return false;
    const int32_t n = static_cast<int32_t>(s.size());
    const int32_t c = md->countIndex();
    const int32_t r = md->nextIndex();
    if (c < 0 || c >= n || r < 0 || r >= n)
        return false;
    // The pair is checked against the array as it is now, which may differ from the one the chain
    // was found in.
    if (s[r] >= 1 && static_cast<int64_t>(s[r]) < static_cast<int64_t>(mergeLvMax_) && s[r] == s[c]) {
        s[c] = -1;
        s[r] += 1;
        return true;
    }
    return false;
}

std::optional<MergeData> MergeManager::toNext(std::optional<MergeData> md) const
{
    if (!md)
        return std::nullopt;
    md->toNextCountIndex();
    if (md->countIndex() == md->endIndex())
        return std::nullopt;
    return md;
}
