#pragma once

class BitmapDataMaster;
namespace rt {
class SymbolLibrary;
}

// The library the pieces build themselves from, with the pieces' classes registered so that a
// badge or a plate placed inside another symbol comes out as its game class.
namespace PieceLibrary {

rt::SymbolLibrary& get();
void registerClasses(rt::SymbolLibrary& lib);
// The picture store the pieces draw from: the factory's.
BitmapDataMaster* pictures();

} // namespace PieceLibrary
