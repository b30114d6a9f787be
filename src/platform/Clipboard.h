#pragma once
#include <memory>
#include <string>

namespace rt {

// The system's text clipboard. Without a window it is a text in memory; the window installs a
// backend that speaks to the desktop's clipboard.
class Clipboard {
public:
    struct Backend {
        virtual ~Backend() = default;
        virtual void setText(const std::string& text) = 0;
        virtual std::string getText() = 0;
    };

    static void setText(const std::string& text);
    static std::string getText();

    // nullptr goes back to the in-memory clipboard.
    static void setBackend(std::unique_ptr<Backend> b);
};

} // namespace rt
