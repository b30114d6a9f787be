#pragma once

namespace rt {
class SymbolLibrary;
}

// The library the title and the final mode build themselves from, with their classes registered
// so that a panel, a picture or the lane placed in a screen's symbol comes out as its game class.
namespace TitleLibrary {

rt::SymbolLibrary& get();
void registerClasses(rt::SymbolLibrary& lib);

} // namespace TitleLibrary
