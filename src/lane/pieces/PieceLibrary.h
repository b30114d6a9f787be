#pragma once

class BitmapDataMaster;
namespace rt {
class SymbolLibrary;
}

// The library the pieces build themselves from, with the lane's classes registered so that a
// badge, a plate or the lane itself placed inside another symbol comes out as its game class.
namespace PieceLibrary {

rt::SymbolLibrary& get();
void registerClasses(rt::SymbolLibrary& lib);
// What the lane hands the shell at start-up: its pieces to the factory, its drawings to the
// picture store. Safe to call again.
void registerWithShell();
// The picture store the pieces draw from: the factory's.
BitmapDataMaster* pictures();

} // namespace PieceLibrary
