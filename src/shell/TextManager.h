#pragma once
#include "shell/TextLoader.h"

#include <map>
#include <memory>
#include <string>

// A set of text files by name; each user keeps its own.
class TextManager {
public:
    explicit TextManager(TextLoader::Reader reader = {}) : reader_(std::move(reader)) {}
    void addFile(const std::string& fileName);
    // "" until the file has loaded (and for a name never added).
    std::string getLoadText(const std::string& fileName) const;
    void clearAllText();

private:
    TextLoader::Reader reader_;
    std::map<std::string, std::unique_ptr<TextLoader>> loaders_;
};
