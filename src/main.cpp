/*
 * Sets up the runner, collects the command-line options of several subsystems and hands over
 * control; the callback then builds the app on the stage it receives.
 */
#include "app/AppStartup.h"
#include "platform/OpenUrl.h"
#include "platform/Stage.h"
#include "platform/audio/AudioDevice.h"
#include "platform/runner/Runner.h"
#include "platform/services/MaxStandIn.h"
#include "save/SaveConfig.h"
#include "shell/Main.h"
#include "shell/UrlOpener.h"

int main(int argc, char** argv)
{
    rt::Runner runner;
    // Two copies on one save would each write their own view of it.
    runner.lockDataFolder = true;
    rt::AudioDevice::addOptions(runner.options());
    rt::MaxStandIn::addOptions(runner.options());
    SaveConfig::addOptions(runner.options());
    AppStartup::addOptions(runner.options());
    // Only stored here: nothing inside happens until the runner calls it.
    runner.startApp = [](rt::Stage& stage) {
        UrlOpener::set([](const std::string& url) { return rt::openUrl(url); });
        Main& main = stage.addChild(std::make_unique<Main>());
        // Registration comes before the start, on the same Main object.
        AppStartup::registerAll(main);
        AppStartup::start(main);
    };
    return runner.run(argc, argv);
}
