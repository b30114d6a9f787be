#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rt {

// Long options of the game binary: flags ("--headless") and options with a value ("--frames 48"
// or "--frames=48"), each with one line of help. A setter checks its value and returns an error
// text, "" when it took the value. Later features add their own options the same way.
class OptionParser {
public:
    using Setter = std::function<std::string(const std::string& value)>;

    void addFlag(std::string name, std::string help, std::function<void()> set);
    void addValue(std::string name, std::string valueName, std::string help, Setter set);

    // "" when every argument was taken, else the first problem, naming the option.
    std::string parse(const std::vector<std::string>& args) const;
    std::string usage(const std::string& program) const;

    // A whole number at least `min`, written in plain digits; false when it is not.
    static bool parseCount(const std::string& text, uint64_t min, uint64_t& out);

private:
    struct Option {
        std::string name;
        std::string valueName; // empty for flags
        std::string help;
        std::function<void()> flag;
        Setter value;
    };
    const Option* find(const std::string& name) const;
    std::vector<Option> options_;
};

} // namespace rt
