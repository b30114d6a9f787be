#pragma once
#include "lane/MergeData.h"

#include <cstdint>
#include <optional>
#include <vector>

// Finds merge chains on the lane's ring of sushi numbers (-1 empty) and makes their steps. The
// level cap is the game mode's, taken once when the manager is built.
class MergeManager {
public:
    explicit MergeManager(uint32_t gameMode);

    std::optional<MergeData> getLargestMergeData(const std::vector<int32_t>& sushiNos) const;
    std::optional<MergeData> getMergeData(int32_t index, const std::vector<int32_t>& sushiNos) const;
    bool merge(const std::optional<MergeData>& mergeData, std::vector<int32_t>& sushiNos) const;
    std::optional<MergeData> toNext(std::optional<MergeData> mergeData) const;

    // Like getLargestMergeData, but no chain whose steps send or receive through `heldIndex`.
    std::optional<MergeData> getLargestMergeDataAvoiding(const std::vector<int32_t>& sushiNos, int32_t heldIndex) const;
    // The chain at `index`, or none when it would send or receive through `heldIndex`.
    std::optional<MergeData> getMergeDataAvoiding(int32_t index, const std::vector<int32_t>& sushiNos,
                                                  int32_t heldIndex) const;
    // Whether any remaining step of the chain (from its cursor on) touches the slot.
    static bool touches(const MergeData& mergeData, int32_t index);

    uint32_t mergeLvMax() const { return mergeLvMax_; }
    void _remove() {}
    void _delete() {}

private:
    int32_t chainLength(int32_t start, int32_t dir, const std::vector<int32_t>& s) const;

    uint32_t mergeLvMax_;
};
