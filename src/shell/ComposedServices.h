#pragma once

// What the start-up built for the application object and handed to it, kept until the
// application object ends: the services go after the scenes, while it still stands.
class ComposedServices {
public:
    virtual ~ComposedServices() = default;
    // Runs once, just before the first scene object is built; false when the game must not go
    // on (its tables could not be read).
    virtual bool appStart() = 0;
};
