#pragma once
#include <vector>

namespace rt {
class DisplayObject;
class DisplayObjectContainer;
}

// Orders listed children of one container by y within the child positions they already hold,
// so that objects further down the screen are drawn over those above them.
class DepthSort {
public:
    static void sortY(const std::vector<rt::DisplayObject*>& objList, rt::DisplayObjectContainer& parentMC);
};
