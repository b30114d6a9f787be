#pragma once
#include <cstdint>

namespace rt {

// A number no drawing, picture or text has had before in this process. Contents take a new one
// on every change, so two contents with one version are one content: an object made where a
// freed one lived never passes for it in a cache keyed by address and version.
uint64_t nextContentVersion();

} // namespace rt
