#pragma once

class Main;
namespace rt {
class OptionParser;
}

// Where every layer meets: what the upper layers register with the lower ones before the
// application starts (the scene classes, the game's symbol classes), the start of every service
// (AppServices), and the game's own runner options.
namespace AppStartup {

// Fills the application object's scene table and registers the upper layers' classes; call it
// before start.
void registerAll(Main& main);

// Builds every service and hands them to the application object, which keeps them until it ends,
// and switches to the title. Only the first application object is started, and only once.
void start(Main& main);

// "--trace-scenes": every scene start is written to standard output as "scene FRAME NAME".
void addOptions(rt::OptionParser& parser);

} // namespace AppStartup
