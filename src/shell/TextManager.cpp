/*
 * Maps each file name to its own loader; adding a name again puts a fresh loader in place of the
 * earlier one.
 */
#include "shell/TextManager.h"

void TextManager::addFile(const std::string& fileName)
{
    loaders_[fileName] = std::make_unique<TextLoader>(fileName, reader_);
}

std::string TextManager::getLoadText(const std::string& fileName) const
{
    auto it = loaders_.find(fileName);
    return it == loaders_.end() ? std::string() : it->second->getText();
}

void TextManager::clearAllText()
{
    for (auto& [name, loader] : loaders_)
        loader->clearText();
}
