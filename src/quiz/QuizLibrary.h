#pragma once

namespace rt {
class SymbolLibrary;
}

// The library the quiz screen builds itself from, with the quiz's classes registered so that a
// panel, the lives or the meter placed in the screen's symbol comes out as its game class.
namespace QuizLibrary {

rt::SymbolLibrary& get();
void registerClasses(rt::SymbolLibrary& lib);

} // namespace QuizLibrary
