#pragma once
#include "platform/FontWarmup.h"
#include "platform/MovieClip.h"
#include "platform/Object.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rt {

class BitmapData;
struct SymbolDef;

// The editor's library: symbols by name, loaded from the JSON files of a folder (the game's is
// <assets>/symbols; assets/symbols/FORMAT.md describes the files), plus pictures, layouts and
// classes registered by code. Clips, sprites and pictures are built from it by name.
//
// Load and creation faults throw LoadError naming the file, the symbol and what is wrong.
class SymbolLibrary : public Object {
public:
    // A library with nothing loaded.
    SymbolLibrary();
    ~SymbolLibrary() override;

    // The game's library; it loads <assets>/symbols on first use unless it was loaded before.
    static SymbolLibrary& instance();

    // Loads <assets>/symbols (when it exists), once; later calls do nothing.
    void loadAssets();

    // Loads every *.json file of a folder (in name order) as one batch; references between
    // files and to code-drawn names are checked once the batch is read. A failing batch adds
    // nothing.
    void loadDirectory(const std::string& dir);
    void loadFile(const std::string& path);
    // `source` stands for the file in messages; file references resolve from `baseDir`.
    void loadString(const std::string& json, const std::string& source, const std::string& baseDir = ".");

    bool has(const std::string& name) const;
    bool isPicture(const std::string& name) const;
    // Every name loaded from files, in name order.
    std::vector<std::string> names() const;
    // The file a symbol was loaded from ("" for code-drawn ones).
    std::string fileOf(const std::string& name) const;
    // The fonts the texts of a loaded symbol and of every loaded symbol placed in it (at any
    // depth) are laid out in, each once, in the order the files give them.
    std::vector<FontWarmup::Font> fontsUnder(const std::string& name);
    // Names the loaded files declare as drawn by code (value: "picture" or "symbol").
    const std::map<std::string, std::string>& declaredFromCode() const { return fromCode_; }

    // A new clip of a clip, sprite or layout symbol, on its frame 1. A picture symbol gives a
    // clip that shows the picture as a child named "bitmap".
    std::unique_ptr<MovieClip> create(const std::string& name);
    // Fills a clip that already exists (a game class in its constructor) from a symbol.
    void populate(MovieClip& target, const std::string& name);
    // Fills a sprite from a one-frame symbol (its children and drawing).
    void populate(Sprite& target, const std::string& name);
    // What a child placed on a timeline becomes: an object of the registered class when one is
    // registered for the name, otherwise create(name).
    std::unique_ptr<DisplayObject> instantiate(const std::string& name);

    // A picture, drawn once and then shared.
    std::shared_ptr<BitmapData> picture(const std::string& name);

    using PictureFn = std::function<std::shared_ptr<BitmapData>()>;
    using BuildFn = std::function<void(MovieClip&)>;
    using ClassFn = std::function<std::unique_ptr<DisplayObject>()>;
    void registerPicture(const std::string& name, PictureFn fn);
    void registerSymbol(const std::string& name, BuildFn builder);
    // The class a symbol's instances have when placed as children (its constructor populates
    // itself from the symbol).
    void registerClass(const std::string& name, ClassFn factory);

    // Forgets everything loaded, registered and drawn; the runtime's own components stay.
    void clear();

private:
    void ensureLoaded()
    {
        if (autoLoad_ && !loaded_)
            loadAssets();
    }
    // The runtime's components every library offers (the text field's scroll bar).
    void registerComponents();
    void addBatch(std::vector<std::shared_ptr<SymbolDef>> batch, std::map<std::string, std::string> fromCode);
    const SymbolDef& def(const std::string& name) const;
    [[noreturn]] void missing(const std::string& name) const;
    void populateFrom(const SymbolDef& d, MovieClip& target);

    std::map<std::string, std::shared_ptr<SymbolDef>> defs_;
    std::map<std::string, std::string> fromCode_;
    std::map<std::string, PictureFn> pictureFns_;
    std::map<std::string, BuildFn> builders_;
    std::map<std::string, ClassFn> classes_;
    std::map<std::string, std::shared_ptr<BitmapData>> pictures_;
    bool autoLoad_ = false;
    // Set by the first load of any kind, so a library loaded by hand is not loaded again.
    bool loaded_ = false;
};

} // namespace rt
