#pragma once

class Main;
namespace rt {
class OptionParser;
}

// Where every layer meets: what the upper layers register with the lower ones before the
// application starts (the scene classes, the game's symbol classes), and the game's own runner
// options.
namespace AppStartup {

// Fills the application object's scene table and registers the upper layers' classes; call it
// before Main::start.
void registerAll(Main& main);

// "--trace-scenes": every scene start is written to standard output as "scene FRAME NAME".
void addOptions(rt::OptionParser& parser);

} // namespace AppStartup
