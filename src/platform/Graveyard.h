#pragma once
#include "platform/Object.h"

#include <memory>
#include <vector>

namespace rt {

// Objects dropped during a frame wait here and are freed last in the frame, after every walk of
// the tree is done, so nothing in a running loop is freed under its feet.
class Graveyard {
public:
    static Graveyard& instance();
    void bury(std::unique_ptr<Object> o);
    // Frees everything buried so far (also what their destructors bury in turn).
    void flush();
    std::size_t size() const { return dead_.size(); }

private:
    std::vector<std::unique_ptr<Object>> dead_;
};

inline void bury(std::unique_ptr<Object> o) { Graveyard::instance().bury(std::move(o)); }

} // namespace rt
