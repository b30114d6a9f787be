#pragma once
#include "app/InterAdPacing.h"
#include "shell/ComposedServices.h"

#include <memory>
#include <string>

class Main;

// Every service of the game, built by the start-up in its fixed order, set into the application
// object for every layer to read and handed to it to keep: the lifecycle, the stores, the
// adverts, the scene controller, the tables, the sound, the game state, the piece factory and
// the picture store. Torn down in the reverse order once the scenes are gone.
class AppServices final : public ComposedServices {
public:
    // Builds and wires them, then makes the first scene change, to the title.
    explicit AppServices(Main& main);
    ~AppServices() override;
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    // The tables are read, the game state made and the sushi pictures named; tables that are
    // missing, empty or damaged stop the game on a blocking screen instead.
    bool appStart() override;

    InterAdPacing& pacing() { return pacing_; }

private:
    struct Parts;
    void writeFirstRunKeys();
    void showStartupError(const std::string& message);

    Main& main_;
    InterAdPacing pacing_;
    std::unique_ptr<Parts> parts_;
};
