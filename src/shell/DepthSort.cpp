/*
 * Collects the child positions held by the listed objects, sorts positions and objects separately,
 * and then pairs them up by swapping. Null entries, duplicates and children of another container
 * are ignored.
 */
#include "shell/DepthSort.h"

#include "platform/DisplayObjectContainer.h"

#include <algorithm>

void DepthSort::sortY(const std::vector<rt::DisplayObject*>& objList, rt::DisplayObjectContainer& parentMC)
{
    std::vector<rt::DisplayObject*> objs;
    std::vector<int> positions;
    for (auto* o : objList) {
        if (!o || o->parent() != &parentMC || std::find(objs.begin(), objs.end(), o) != objs.end())
            continue;
        objs.push_back(o);
        positions.push_back(parentMC.getChildIndex(*o));
    }
    std::sort(positions.begin(), positions.end());
    // The stable sort keeps objects of equal y in list order, so their drawing order does not
    // depend on the sort.
    std::stable_sort(objs.begin(), objs.end(), [](auto* a, auto* b) { return a->y < b->y; });
    // Swaps only exchange listed objects, so unlisted children never move.
    for (std::size_t i = 0; i < objs.size(); ++i) {
        rt::DisplayObject* occupant = parentMC.getChildAt(positions[i]);
        if (occupant != objs[i])
            parentMC.swapChildren(*objs[i], *occupant);
    }
}
