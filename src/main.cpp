#include "platform/Stage.h"
#include "platform/runner/Runner.h"
#include "shell/Main.h"

int main(int argc, char** argv)
{
    rt::Runner runner;
    runner.startApp = [](rt::Stage& stage) { stage.addChild(std::make_unique<Main>()).start(); };
    return runner.run(argc, argv);
}
