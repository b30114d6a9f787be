/*
 * Reads symbol files into definitions and builds display objects from them by name. Loading has
 * two stages: text is parsed into a private batch, then addBatch checks names, references and
 * cycles before anything enters defs_. Building tries the maps in a fixed order: instantiate looks
 * at classes_ first, and create and populate let a registered builder win over a file definition.
 * Finished pictures stay in pictures_ and are shared. create, populate and picture start the
 * automatic load when it is switched on, while fileOf answers from what is already there.
 */
#include "platform/symbols/SymbolLibrary.h"

#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/Paths.h"
#include "platform/Renderer.h"
#include "platform/UIScrollBar.h"
#include "platform/symbols/GraphicsParser.h"
#include "platform/symbols/LoadError.h"
#include "platform/symbols/SymbolDef.h"
#include "platform/symbols/SymbolParser.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

namespace rt {

namespace fs = std::filesystem;

namespace {
// The outermost object has depth 0, so depths 0 to 63 pass: 64 levels are accepted and the 65th
// throws.
constexpr int MAX_NESTING = 64;

// What one file yields, kept apart from the library so that several threads can parse without
// touching its maps. fromCode maps a name to "picture" or "symbol".
struct ParsedFile {
    std::vector<std::shared_ptr<SymbolDef>> defs;
    std::map<std::string, std::string> fromCode;
};

ParsedFile parseText(const std::string& textJson, const std::string& source, const std::string& baseDir,
                     WeakRef<SymbolLibrary> lib)
{
    nlohmann::json root;
    // The parser keeps the last of two equal keys; in a symbol file that hides a mistake.
    std::vector<std::set<std::string>> keys;
    // The first repeated key; it is thrown after the parse, so a syntax error later in the text is
    // reported ahead of it.
    std::string duplicate;
    // Holds one set of keys for each open object, pushed at its start and popped at its end.
    // {"a":{"x":1},"b":{"x":2}} passes because the two x keys fall into different sets;
    // {"a":1,"a":2} records "a".
    auto watch = [&](int depth, nlohmann::json::parse_event_t ev, nlohmann::json& parsed) {
        using E = nlohmann::json::parse_event_t;
        // NOTE: writing a value out (as messages and content identities do) recurses as deep as it
        // nests; a damaged file must not nest deeper than the stack is.
        if ((ev == E::object_start || ev == E::array_start) && depth >= MAX_NESTING)
            throw LoadError(source + ": bad JSON: nested more than " + std::to_string(MAX_NESTING) + " levels deep");
        if (ev == E::object_start)
            keys.emplace_back();
        else if (ev == E::object_end && !keys.empty())
            keys.pop_back();
        else if (ev == E::key && !keys.empty() && !keys.back().insert(parsed.get<std::string>()).second && duplicate.empty())
            duplicate = parsed.get<std::string>();
        // Returning false would drop the value from the result.
        return true;
    };
    try {
        root = nlohmann::json::parse(textJson, watch);
    } catch (const nlohmann::json::exception& e) {
        // Not only syntax: a number too large for a double is the parser's out_of_range.
        throw LoadError(source + ": bad JSON: " + e.what());
    }
    if (!duplicate.empty())
        throw LoadError(source + ": bad JSON: key '" + duplicate + "' appears twice in one object");
    SymbolParser p(std::move(lib), source, baseDir);
    ParsedFile out;
    out.defs = p.parse(root);
    out.fromCode = p.fromCode();
    return out;
}

ParsedFile parsePath(const fs::path& path, WeakRef<SymbolLibrary> lib)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw LoadError(path.string() + ": cannot read the symbol file");
    // An empty file leaves an empty string here, which the parser then rejects as bad JSON.
    std::ostringstream s;
    s << in.rdbuf();
    return parseText(s.str(), path.string(), path.parent_path().string(), std::move(lib));
}
} // namespace

SymbolLibrary::SymbolLibrary() { registerComponents(); }
SymbolLibrary::~SymbolLibrary() = default;

SymbolLibrary& SymbolLibrary::instance()
{
    static SymbolLibrary lib;
    // Runs once, on the first call. A library made through the constructor keeps autoLoad_ false
    // and loads nothing by itself.
    static const bool once = (lib.autoLoad_ = true);
    (void)once;
    return lib;
}

void SymbolLibrary::loadAssets()
{
    if (loaded_)
        return;
    std::string dir = Paths::asset("symbols");
    std::error_code ec;
    if (fs::is_directory(dir, ec))
        loadDirectory(dir);
    // Also set when the folder does not exist, so the next use does not look for it again.
    loaded_ = true;
}

void SymbolLibrary::loadDirectory(const std::string& dir)
{
    // Set before anything can throw: after a failed load the next ensureLoaded does not start
    // another one. clear() resets it.
    loaded_ = true;
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        throw LoadError(dir + ": no such symbol folder");
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json")
            files.push_back(e.path());
    // directory_iterator promises no order, so without the sort the file blamed for a fault could
    // differ between machines.
    std::sort(files.begin(), files.end());
    // Reading a file touches nothing shared, so the files are read side by side (the game's
    // start waits for them); they are added in name order, and the first file in that order
    // that fails is the one reported, as when they were read one by one.
    std::vector<ParsedFile> parsed(files.size());
    // Results and errors have one slot per file. fetch_add hands out an index once, so no two
    // threads write the same slot and no lock is needed.
    std::vector<std::exception_ptr> failed(files.size());
    // One reference per file, all created on this thread before the helpers start.
    std::vector<WeakRef<SymbolLibrary>> libs(files.size(), WeakRef<SymbolLibrary>(this));
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < files.size();) {
            // An exception leaving a thread's function would end the program, so it is stored here
            // and rethrown after the join.
            try {
                parsed[i] = parsePath(files[i], libs[i]);
            } catch (...) {
                failed[i] = std::current_exception();
            }
        }
    };
    // hardware_concurrency may return 0, which the clamp raises to 1. With 20 files and 16
    // hardware threads this gives 8 workers: 7 helpers and the calling thread. With no files it
    // gives 0, and the next line then avoids 0 - 1, which would wrap to a huge count.
    size_t workers = std::min<size_t>(files.size(), std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    size_t helpers = workers > 0 ? workers - 1 : 0;
    std::vector<std::thread> threads;
    for (size_t i = 0; i < helpers; ++i)
        threads.emplace_back(work);
    // The calling thread takes files as well, so the work gets done even with no helpers.
    work();
    // parsed and failed may be read after the joins, which also make the helpers' writes visible
    // here.
    for (auto& t : threads)
        t.join();
    std::vector<std::shared_ptr<SymbolDef>> batch;
    std::map<std::string, std::string> fromCode;
    for (size_t i = 0; i < files.size(); ++i) {
        if (failed[i])
            std::rethrow_exception(failed[i]);
        batch.insert(batch.end(), parsed[i].defs.begin(), parsed[i].defs.end());
        // insert keeps an existing entry, so when two files declare one name differently the first
        // file in name order counts.
        fromCode.insert(parsed[i].fromCode.begin(), parsed[i].fromCode.end());
    }
    addBatch(std::move(batch), std::move(fromCode));
}

void SymbolLibrary::loadFile(const std::string& path)
{
    loaded_ = true;
    ParsedFile p = parsePath(path, WeakRef<SymbolLibrary>(this));
    addBatch(std::move(p.defs), std::move(p.fromCode));
}

void SymbolLibrary::loadString(const std::string& json, const std::string& source, const std::string& baseDir)
{
    loaded_ = true;
    ParsedFile p = parseText(json, source, baseDir, WeakRef<SymbolLibrary>(this));
    addBatch(std::move(p.defs), std::move(p.fromCode));
}

void SymbolLibrary::addBatch(std::vector<std::shared_ptr<SymbolDef>> batch, std::map<std::string, std::string> fromCode)
{
    // New definitions wait here until the checks are done. Two symbols with one name inside the
    // batch are caught through this map, and a clash with an earlier load through defs_.
    std::map<std::string, std::shared_ptr<SymbolDef>> added;
    for (auto& d : batch) {
        auto clash = [&](const SymbolDef& other) {
            throw LoadError(d->file + ": symbol '" + d->name + "' is already defined in " + other.file);
        };
        if (auto it = defs_.find(d->name); it != defs_.end())
            clash(*it->second);
        if (auto it = added.find(d->name); it != added.end())
            clash(*it->second);
        // classes_ is left out on purpose of this test: a registered class may share its name with
        // a file symbol and fill itself from it.
        if (builders_.count(d->name) || pictureFns_.count(d->name))
            throw LoadError(d->file + ": symbol '" + d->name + "' is already drawn by code");
        added[d->name] = d;
    }
    // Decides whether a reference can be met. A picture meets both kinds of reference, but a name
    // declared as "symbol" does not meet a picture reference. A fromCode declaration is enough on
    // its own, so the code that draws the name may be registered after the load.
    auto known = [&](const std::string& n, const char* kind) {
        auto fc = [&](const std::map<std::string, std::string>& m) {
            auto it = m.find(n);
            return it != m.end() && (std::string(kind) == "symbol" || it->second == "picture");
        };
        if (fc(fromCode) || fc(fromCode_) || pictureFns_.count(n))
            return true;
        const SymbolDef* d = added.count(n) ? added[n].get() : defs_.count(n) ? defs_[n].get() : nullptr;
        if (std::string(kind) == "picture")
            return d && d->kind == SymbolDef::Kind::Picture;
        return d || builders_.count(n) || classes_.count(n);
    };
    for (auto& [name, d] : added) {
        for (auto& r : d->symbolRefs)
            if (!known(r.name, "symbol"))
                throw LoadError(r.where + ": refers to missing symbol '" + r.name + "'");
        for (auto& r : d->pictureRefs)
            if (!known(r.name, "picture"))
                throw LoadError(r.where + ": refers to missing picture '" + r.name + "'");
    }
    // A symbol that contains itself, directly or not, could never be built.
    std::map<std::string, int> state; // 1 visiting, 2 done
    // Depth-first walk over the batch. If A places B and B places A, both are in state 1 when B's
    // reference to A is reached, and it throws. If A places B and C, and B places C too, C is
    // already in state 2 at the second meeting and is skipped.
    std::function<void(const SymbolDef&)> visit = [&](const SymbolDef& d) {
        state[d.name] = 1;
        for (auto& r : d.symbolRefs) {
            const SymbolDef* next = added.count(r.name) ? added[r.name].get() : nullptr;
            if (!next)
                continue;
            if (state[r.name] == 1)
                throw LoadError(r.where + ": symbol '" + r.name + "' contains itself");
            if (state[r.name] == 0)
                visit(*next);
        }
        state[d.name] = 2;
    };
    for (auto& [name, d] : added)
        if (state[name] == 0)
            visit(*d);
    // The library changes from here on, after the last check that can refuse the batch.
    for (auto& [name, d] : added)
        defs_[name] = d;
    fromCode_.insert(fromCode.begin(), fromCode.end());
}

bool SymbolLibrary::has(const std::string& name) const
{
    // A const query may still be the first use of a library that loads itself, so files can be
    // read here and a LoadError can come out.
    const_cast<SymbolLibrary*>(this)->ensureLoaded();
    // A name with nothing but a registered class is not counted, as create could not build it.
    return defs_.count(name) || builders_.count(name) || pictureFns_.count(name);
}

bool SymbolLibrary::isPicture(const std::string& name) const
{
    const_cast<SymbolLibrary*>(this)->ensureLoaded();
    auto it = defs_.find(name);
    return pictureFns_.count(name) || (it != defs_.end() && it->second->kind == SymbolDef::Kind::Picture);
}

std::vector<std::string> SymbolLibrary::names() const
{
    const_cast<SymbolLibrary*>(this)->ensureLoaded();
    std::vector<std::string> out;
    for (auto& [n, d] : defs_)
        out.push_back(n);
    return out;
}

std::vector<FontWarmup::Font> SymbolLibrary::fontsUnder(const std::string& name)
{
    ensureLoaded();
    std::vector<FontWarmup::Font> fonts;
    std::set<FontWarmup::Font> seen;
    std::set<std::string> visited;
    // An explicit stack replaces recursion. References B, C are pushed as C, B, so B is popped
    // first and everything below it is walked before C.
    std::vector<std::string> todo{name};
    while (!todo.empty()) {
        std::string n = std::move(todo.back());
        todo.pop_back();
        auto it = defs_.find(n);
        // Names without a file definition add no fonts, and a symbol placed in several spots is
        // walked once.
        if (it == defs_.end() || !visited.insert(n).second)
            continue;
        for (const FontWarmup::Font& f : it->second->fonts)
            if (seen.insert(f).second)
                fonts.push_back(f);
        // Depth first in the order the symbol places them.
        for (auto r = it->second->symbolRefs.rbegin(); r != it->second->symbolRefs.rend(); ++r)
            todo.push_back(r->name);
    }
    return fonts;
}

std::string SymbolLibrary::fileOf(const std::string& name) const
{
    auto it = defs_.find(name);
    return it == defs_.end() ? std::string() : it->second->file;
}

void SymbolLibrary::missing(const std::string& name) const
{
    throw LoadError("no symbol '" + name + "' in the symbol library");
}

const SymbolDef& SymbolLibrary::def(const std::string& name) const
{
    auto it = defs_.find(name);
    if (it == defs_.end())
        missing(name);
    return *it->second;
}

void SymbolLibrary::populateFrom(const SymbolDef& d, MovieClip& target)
{
    appendGraphics(target.graphics, d.graphics);
    // A flag the file does not give leaves the target's own value, so a game class keeps what it
    // set before being filled.
    if (d.mouseEnabled)
        target.mouseEnabled = *d.mouseEnabled;
    if (d.mouseChildren)
        target.mouseChildren = *d.mouseChildren;
    // The shared pointer is passed on, so no copy of the const Timeline is made here for each
    // clip.
    target.setTimeline(d.timeline);
}

void SymbolLibrary::populate(MovieClip& target, const std::string& name)
{
    ensureLoaded();
    if (auto b = builders_.find(name); b != builders_.end()) {
        // Copied before the call: the builder may register or remove symbols, and erasing its own
        // entry would destroy the function while it runs.
        auto fn = b->second;
        fn(target);
        return;
    }
    const SymbolDef& d = def(name);
    if (d.kind == SymbolDef::Kind::Picture) {
        auto bd = picture(name);
        auto& bm = target.addChild(std::make_unique<Bitmap>(bd));
        bm.name = "bitmap";
        return;
    }
    populateFrom(d, target);
}

void SymbolLibrary::populate(Sprite& target, const std::string& name)
{
    // A Sprite reference may really be a MovieClip, which can take the timeline itself instead of
    // just the content of one frame.
    if (auto* clip = dynamic_cast<MovieClip*>(&target)) {
        populate(*clip, name);
        return;
    }
    auto made = create(name);
    if (made->totalFrames() > 1)
        throw LoadError("symbol '" + name + "' has " + std::to_string(made->totalFrames()) +
                        " frames: fill a MovieClip from it, not a Sprite");
    appendGraphics(target.graphics, made->graphics);
    // Taken from the built clip in any case, so unlike in populateFrom the target's earlier flags
    // are replaced even when the file gives none.
    target.mouseEnabled = made->mouseEnabled;
    target.mouseChildren = made->mouseChildren;
    // reparent takes the child out of made, so the next one is at index 0 again; counting upwards
    // would skip children.
    while (made->numChildren() > 0)
        target.reparent(*made->getChildAt(0));
    // The editor's conventions move over with the children.
    if (made->hitArea)
        target.hitArea = made->hitArea;
    for (const auto& [spotName, spot] : made->dummySpots())
        target.keepDummySpot(spotName, spot);
}

std::unique_ptr<MovieClip> SymbolLibrary::create(const std::string& name)
{
    ensureLoaded();
    if (!defs_.count(name) && !builders_.count(name) && !pictureFns_.count(name))
        missing(name);
    auto clip = std::make_unique<MovieClip>();
    // populate knows builders and file definitions, so a picture that exists through its drawing
    // function alone is wrapped here.
    if (pictureFns_.count(name) && !builders_.count(name)) {
        auto& bm = clip->addChild(std::make_unique<Bitmap>(picture(name)));
        bm.name = "bitmap";
        return clip;
    }
    populate(*clip, name);
    return clip;
}

std::unique_ptr<DisplayObject> SymbolLibrary::instantiate(const std::string& name)
{
    ensureLoaded();
    // Classes are looked up here and not in create or populate. That lets a class fill itself from
    // its own symbol name in its constructor without coming back to its factory.
    if (auto c = classes_.find(name); c != classes_.end()) {
        auto fn = c->second;
        if (auto made = fn())
            return made;
        throw LoadError("symbol '" + name + "': its registered class made nothing");
    }
    return create(name);
}

std::shared_ptr<BitmapData> SymbolLibrary::picture(const std::string& name)
{
    ensureLoaded();
    // Callers share one BitmapData, so a change to its pixels shows wherever the picture is used.
    // A picture that failed to build is not stored, and the next call tries again.
    if (auto it = pictures_.find(name); it != pictures_.end())
        return it->second;
    std::shared_ptr<BitmapData> bd;
    if (auto f = pictureFns_.find(name); f != pictureFns_.end()) {
        auto fn = f->second;
        bd = fn();
        if (!bd)
            throw LoadError("picture '" + name + "': its drawing code made nothing");
    } else {
        const SymbolDef& d = def(name);
        if (d.kind != SymbolDef::Kind::Picture)
            throw LoadError(d.file + ": symbol '" + name + "' is not a picture");
        // Built now, so that a fault in it is reported here; drawn when first shown, by a
        // renderer of its own, since the first use may come in the middle of another drawing.
        auto source = std::make_shared<MovieClip>();
        // populateFrom is called directly because populate would ask picture() for this same name
        // and recurse without end. The drawing function holds `source`, which keeps the clip alive
        // until it is drawn.
        populateFrom(d, *source);
        bd = BitmapData::drawnOnFirstUse(d.width, d.height, d.transparent, d.background, [source](BitmapData& into) {
            Renderer().render(*source, into, {}, nullptr, nullptr, true, false);
        });
    }
    pictures_[name] = bd;
    return bd;
}

void SymbolLibrary::registerPicture(const std::string& name, PictureFn fn)
{
    // Drops the finished picture so that the next request runs the new function; bitmaps already
    // handed out stay as they are. An empty function removes the registration.
    pictures_.erase(name);
    if (fn)
        pictureFns_[name] = std::move(fn);
    else
        pictureFns_.erase(name);
}

void SymbolLibrary::registerSymbol(const std::string& name, BuildFn builder)
{
    // A builder registered after the load hides a file symbol of the same name, and removing it
    // with an empty function brings that symbol back.
    if (builder)
        builders_[name] = std::move(builder);
    else
        builders_.erase(name);
}

void SymbolLibrary::registerClass(const std::string& name, ClassFn factory)
{
    if (factory)
        classes_[name] = std::move(factory);
    else
        classes_.erase(name);
}

void SymbolLibrary::clear()
{
    defs_.clear();
    fromCode_.clear();
    pictureFns_.clear();
    builders_.clear();
    classes_.clear();
    pictures_.clear();
    // An automatic library reads its folder again on the next use, since autoLoad_ is kept.
    loaded_ = false;
    // The built-in classes were wiped along with the rest of classes_ and have to be put back.
    registerComponents();
}

void SymbolLibrary::registerComponents()
{
    // As an entry in classes_, this name satisfies symbol references in addBatch without a file
    // defining it.
    registerClass(UIScrollBar::SYMBOL, [] { return std::make_unique<UIScrollBar>(); });
}

} // namespace rt
