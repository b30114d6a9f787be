#pragma once

// What every scene offers the scene controller. Scenes are built with no arguments; `_remove`
// is safe before `_start`.
class IFScene {
public:
    virtual ~IFScene() = default;
    virtual void _start() = 0;
    virtual void play_loop() = 0;
    virtual void _remove() = 0;
    virtual void _delete() = 0;
    virtual void _taiki() = 0;
    virtual void _fukki() = 0;
    virtual void _chudan() = 0;
    virtual void _active() = 0;
};
