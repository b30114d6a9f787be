#include "platform/Stage.h"
#include "platform/runner/Runner.h"

int main(int argc, char** argv)
{
    rt::Runner runner;
    // FIXME: the application object is built here once the shell lands.
    runner.startApp = [](rt::Stage&) {};
    return runner.run(argc, argv);
}
