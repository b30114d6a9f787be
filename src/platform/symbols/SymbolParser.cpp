/*
 * Turns the JSON of one symbol file into SymbolDef objects: timelines of layers, spans and keys,
 * with the drawing and the names they refer to. SymbolParser checks the outer object and gives
 * each symbol to a fresh Reader. Its read() goes through the fields in a fixed order while
 * gathering the highest frame and the child names; the frame count, open spans and action targets
 * are settled at the end, once those are known. References are merely collected, because their
 * symbols may be in other files. Child content is stored as functions that build it later, finding
 * the library through a weak reference. The first fault throws.
 */
#include "platform/symbols/SymbolParser.h"

#include "platform/Bitmap.h"
#include "platform/Shape.h"
#include "platform/TextField.h"
#include "platform/symbols/ChildParts.h"
#include "platform/symbols/GraphicsParser.h"
#include "platform/symbols/JsonFields.h"
#include "platform/symbols/SymbolLibrary.h"
#include "platform/symbols/SymbolLog.h"

#include <algorithm>
#include <set>

namespace rt {

using namespace symjson;
using namespace symparts;

namespace {

std::string at(const std::string& where, const std::string& field) { return where + "." + field; }
std::string item(const std::string& where, size_t i) { return where + "[" + std::to_string(i) + "]"; }

// The fields a child or a keyframe may carry, beside those of its own kind.
#define CHILD_CONTENT "symbol", "shape", "text", "bitmap"
// Macros, because each expands to several strings inside the braces of an allowOnly call, where an
// array could not be spliced in.
#define CHILD_PROPS "x", "y", "scaleX", "scaleY", "scale", "rotation", "alpha", "visible", "tint", "brightness", "colorTransform"
#define CHILD_SETTINGS "name", "mouseEnabled", "mouseChildren", "blendMode", "mask", "scrollTarget"

// Builds one symbol's definition; `where` prefixes every message.
class Reader {
public:
    Reader(SymbolDef& def, WeakRef<SymbolLibrary> lib, std::string baseDir, std::string where)
        : def_(def), lib_(std::move(lib)), baseDir_(std::move(baseDir)), where_(std::move(where))
    {
    }

    // Labels and actions are read after the children, and checkActions runs last, since it needs
    // the child names, the labels and the final frame count.
    void read(const json& j)
    {
        if (!j.contains("kind"))
            fail(where_, "no kind (clip, sprite or picture)");
        // operator[] on a const json is undefined for a missing key, so contains() has to come
        // before such a read.
        std::string kind = text(j["kind"], at(where_, "kind"));
        Timeline t;
        t.symbol = def_.name;
        if (kind == "clip") {
            def_.kind = SymbolDef::Kind::Clip;
            allowOnly(j, {"kind", "frames", "rest", "stopped", "end", "labels", "actions", "children", "graphics",
                          "mouseEnabled", "mouseChildren"},
                      where_);
        } else if (kind == "sprite") {
            def_.kind = SymbolDef::Kind::Sprite;
            // Frames, labels or actions on a sprite are refused here, so the shared reads further
            // down need not ask for the kind.
            allowOnly(j, {"kind", "children", "graphics", "mouseEnabled", "mouseChildren"}, where_);
            t.playsAtStart = false;
        } else if (kind == "picture") {
            def_.kind = SymbolDef::Kind::Picture;
            allowOnly(j, {"kind", "width", "height", "transparent", "background", "children", "graphics"}, where_);
            t.playsAtStart = false;
            readPicture(j);
        } else {
            fail(at(where_, "kind"), "kind must be clip, sprite or picture, found \"" + kind + "\"");
        }
        if (j.contains("frames")) {
            explicitFrames_ = integer(j["frames"], at(where_, "frames"));
            if (explicitFrames_ < 1)
                fail(at(where_, "frames"), "a clip has at least one frame");
        }
        if (j.contains("rest"))
            t.rest = boolean(j["rest"], at(where_, "rest"));
        if (j.contains("stopped"))
            t.playsAtStart = !boolean(j["stopped"], at(where_, "stopped"));
        if (j.contains("end")) {
            const std::string& e = text(j["end"], at(where_, "end"));
            if (e == "loop")
                t.end = TimelineEnd::Loop;
            else if (e == "stop")
                t.end = TimelineEnd::Stop;
            else if (e == "loop2")
                t.end = TimelineEnd::LoopToFrame2;
            else
                fail(at(where_, "end"), "end must be loop, stop or loop2");
        }
        if (j.contains("mouseEnabled"))
            def_.mouseEnabled = boolean(j["mouseEnabled"], at(where_, "mouseEnabled"));
        if (j.contains("mouseChildren"))
            def_.mouseChildren = boolean(j["mouseChildren"], at(where_, "mouseChildren"));
        if (j.contains("graphics"))
            def_.graphics = parseGraphics(j["graphics"], at(where_, "graphics"));
        if (j.contains("children")) {
            std::string w = at(where_, "children");
            const json& kids = array(j["children"], w);
            for (size_t i = 0; i < kids.size(); ++i)
                readEntry(kids[i], item(w, i), t);
        }
        if (j.contains("labels"))
            readLabels(j["labels"], t);
        if (j.contains("actions"))
            readActions(j["actions"], t);

        // Without "frames" the clip is as long as the highest frame mentioned: a label on 12 gives
        // 12, and an empty clip gets 1. With "frames": 10, the same label is an error just below.
        int frames = explicitFrames_ > 0 ? explicitFrames_ : std::max(1, lastFrame_);
        // Sprites and pictures have one frame, so a child of theirs with "from": 3 fails the next
        // check.
        if (def_.kind != SymbolDef::Kind::Clip)
            frames = 1;
        if (lastFrame_ > frames)
            fail(where_, "frame " + std::to_string(lastFrame_) + " lies beyond the last frame " + std::to_string(frames));
        t.totalFrames = frames;
        // A span with to == 0 has no end of its own and runs to the last frame, which is known
        // only now. Frames count from 1, so 0 cannot be a real end.
        for (auto& layer : t.layers)
            for (auto& span : layer.spans)
                if (span.to == 0)
                    span.to = frames;
        // Must follow the line that sets totalFrames, against which goto frames are tested.
        checkActions(t);
        def_.timeline = std::make_shared<const Timeline>(std::move(t));
    }

private:
    // Spans, keys, labels and action lists report their frames here, and the highest one sets the
    // length of a clip without "frames". Goto targets do not pass through: a jump to frame 50 must
    // not lengthen a clip of 10 frames, and checkActions refuses it instead.
    void seeFrame(int f, const std::string& where)
    {
        if (f < 1)
            fail(where, "frames count from 1");
        lastFrame_ = std::max(lastFrame_, f);
    }

    void readPicture(const json& j)
    {
        if (!j.contains("width") || !j.contains("height"))
            fail(where_, "a picture needs width and height");
        def_.width = integer(j["width"], at(where_, "width"));
        def_.height = integer(j["height"], at(where_, "height"));
        // Checked at load, before a bitmap of that size is asked for.
        if (def_.width < 1 || def_.height < 1 || def_.width > 4096 || def_.height > 4096)
            fail(where_, "picture size must be 1..4096 by 1..4096");
        if (j.contains("transparent"))
            def_.transparent = boolean(j["transparent"], at(where_, "transparent"));
        // color() gives 24 bits, so the opaque alpha is added here: "#336699" becomes 0xFF336699.
        // Without the field the background stays 0.
        if (j.contains("background"))
            def_.background = 0xFF000000u | color(j["background"], at(where_, "background"));
    }

    // The content fields of a child or keyframe; nullptr when it has none.
    std::shared_ptr<ChildContent> readContent(const json& j, const std::string& where)
    {
        // Each field present counts as 1, so the sum tells none, one and too many apart.
        int n = int(j.contains("symbol")) + int(j.contains("shape")) + int(j.contains("text")) + int(j.contains("bitmap"));
        if (n > 1)
            fail(where, "give one of symbol, shape, text and bitmap");
        if (n == 0)
            return nullptr;
        auto c = std::make_shared<ChildContent>();
        // A local copy for the lambdas to capture. Using lib_ inside them would capture `this`,
        // and the Reader is gone by the time they run.
        WeakRef<SymbolLibrary> lib = lib_;
        if (j.contains("symbol")) {
            std::string name = text(j["symbol"], at(where, "symbol"));
            def_.symbolRefs.push_back({name, where});
            // readLayer compares identities to see whether a later key shows the same content. The
            // prefix keeps a symbol and a bitmap of the same name apart.
            c->identity = "symbol:" + name;
            // The name is looked up when the child is made, so the symbol may be read after this
            // one. If the library has been destroyed by then, the fault is logged and there is no
            // child.
            c->make = [lib, name]() -> std::unique_ptr<DisplayObject> {
                if (auto* l = lib.get())
                    return l->instantiate(name);
                SymbolLog::error("symbol '" + name + "': its library is gone");
                return nullptr;
            };
        } else if (j.contains("bitmap")) {
            std::string name = text(j["bitmap"], at(where, "bitmap"));
            def_.pictureRefs.push_back({name, where});
            c->identity = "bitmap:" + name;
            c->make = [lib, name]() -> std::unique_ptr<DisplayObject> {
                if (auto* l = lib.get())
                    return std::make_unique<Bitmap>(l->picture(name));
                SymbolLog::error("picture '" + name + "': its library is gone");
                return nullptr;
            };
        } else if (j.contains("shape")) {
            // Parsed once, so a fault in the drawing appears at load. The shapes made later replay
            // the same const Graphics.
            auto g = std::make_shared<const Graphics>(parseGraphics(j["shape"], at(where, "shape")));
            // The dump lists object keys in sorted order, so two drawings that differ just in the
            // order of their fields have the same identity.
            c->identity = "shape:" + j["shape"].dump();
            c->make = [g]() -> std::unique_ptr<DisplayObject> {
                auto s = std::make_unique<Shape>();
                appendGraphics(s->graphics, *g);
                return s;
            };
        } else {
            c->identity = "text:" + j["text"].dump();
            // Handed to textMaker by address and read after the call to learn which font the text
            // uses.
            TextFormat format;
            c->make = textMaker(j["text"], baseDir_, at(where, "text"), &format);
            FontWarmup::Font font{format.font, format.size, format.bold};
            // Two texts with equal font, size and bold add one entry, which keeps def_.fonts free
            // of repeats.
            if (std::find(def_.fonts.begin(), def_.fonts.end(), font) == def_.fonts.end())
                def_.fonts.push_back(std::move(font));
        }
        return c;
    }

    // The content of a child that names none: an empty Sprite. One object serves all such
    // children, so it must not be changed. The static is initialised once even when several files
    // are parsed at the same time.
    static std::shared_ptr<ChildContent> holder()
    {
        static auto h = std::make_shared<ChildContent>(ChildContent{"holder", [] { return std::make_unique<Sprite>(); }});
        return h;
    }

    void readSettings(const json& j, TimelineSpan& s, const std::string& where)
    {
        if (j.contains("name"))
            s.name = text(j["name"], at(where, "name"));
        if (j.contains("mouseEnabled"))
            s.mouseEnabled = boolean(j["mouseEnabled"], at(where, "mouseEnabled"));
        if (j.contains("mouseChildren"))
            s.mouseChildren = boolean(j["mouseChildren"], at(where, "mouseChildren"));
        if (j.contains("blendMode"))
            s.blendMode = parseBlendMode(text(j["blendMode"], at(where, "blendMode")), at(where, "blendMode"));
        if (j.contains("mask"))
            s.mask = text(j["mask"], at(where, "mask"));
        if (j.contains("scrollTarget"))
            s.scrollTarget = text(j["scrollTarget"], at(where, "scrollTarget"));
        // Names from all spans are gathered whatever their frames; checkActions tests action
        // targets against this set. An empty name counts as no name.
        if (!s.name.empty())
            childNames_.insert(s.name);
    }

    void readEntry(const json& j, const std::string& where, Timeline& t)
    {
        object(j, where);
        // Either field marks the entry as a layer with keys. Anything else is a single child that
        // gets a layer of its own, so layers follow the order of the children array.
        if (j.contains("layer") || j.contains("keys")) {
            readLayer(j, where, t);
            return;
        }
        allowOnly(j, {CHILD_CONTENT, CHILD_PROPS, CHILD_SETTINGS, "from", "to"}, where);
        TimelineSpan s;
        auto content = readContent(j, where);
        s.content = content ? content : holder();
        readSettings(j, s, where);
        if (j.contains("from"))
            s.from = integer(j["from"], at(where, "from"));
        // Runs even without "from", so the default start counts towards the clip's length as well.
        seeFrame(s.from, at(where, "from"));
        if (j.contains("to")) {
            s.to = integer(j["to"], at(where, "to"));
            seeFrame(s.to, at(where, "to"));
            if (s.to < s.from)
                fail(where, "to lies before from");
        } else {
            // Open end, filled in by read() once the frame count is known.
            s.to = 0;
        }
        // A plain child has a single key at its first frame, and nullopt means that no tween
        // starts there.
        s.keys.push_back({s.from, parseProps(j, {}, where), std::nullopt});
        TimelineLayer layer;
        layer.spans.push_back(std::move(s));
        t.layers.push_back(std::move(layer));
    }

    void readLayer(const json& j, const std::string& where, Timeline& t)
    {
        allowOnly(j, {"layer", "keys"}, where);
        // The layer's name is checked to be a text and then dropped; nothing later refers to it.
        if (j.contains("layer"))
            text(j["layer"], at(where, "layer"));
        if (!j.contains("keys"))
            fail(where, "a layer without keys");
        std::string kw = at(where, "keys");
        const json& keys = array(j["keys"], kw);
        TimelineLayer layer;
        // Tells whether the last span is still showing. It is false before the first instance and
        // after an "empty" key.
        bool open = false;
        int last = 0;
        for (size_t i = 0; i < keys.size(); ++i) {
            std::string w = item(kw, i);
            const json& k = object(keys[i], w);
            if (!k.contains("frame"))
                fail(w, "a key without frame");
            int frame = integer(k["frame"], at(w, "frame"));
            seeFrame(frame, at(w, "frame"));
            // Equal frames fail as well. Rising order also ensures that frame - 1, used below to
            // end a span, never lies before that span's start.
            if (frame <= last)
                fail(w, "keys must come in rising frame order");
            last = frame;
            if (k.contains("empty")) {
                allowOnly(k, {"frame", "empty"}, w);
                if (!boolean(k["empty"], at(w, "empty")))
                    fail(w, "empty must be true");
                // An empty key on frame 10 ends the running instance on frame 9. With nothing
                // showing, the key changes nothing.
                if (open)
                    layer.spans.back().to = frame - 1;
                open = false;
                continue;
            }
            allowOnly(k, {"frame", "tween", CHILD_CONTENT, CHILD_PROPS, CHILD_SETTINGS}, w);
            // No value means no tween. true gives an ease of 0, and a number from -100 to 100 is
            // scaled to -1..1, so 50 becomes 0.5. false is the same as leaving the field out.
            std::optional<double> ease;
            if (k.contains("tween")) {
                const json& tw = k["tween"];
                if (tw.is_boolean()) {
                    if (tw.get<bool>())
                        ease = 0.0;
                } else {
                    double e = number(tw, at(w, "tween"));
                    if (e < -100 || e > 100)
                        fail(at(w, "tween"), "ease must lie within -100..100");
                    ease = e / 100.0;
                }
            }
            auto content = readContent(k, w);
            bool named = k.contains("name");
            // Null at the start and after an empty key, in which case the key cannot continue
            // anything and begins a new instance.
            TimelineSpan* cur = open ? &layer.spans.back() : nullptr;
            // A key without content continues the running instance unless it gives another name. A
            // key with content continues it only if it repeats both the name and the content.
            // After {"symbol":"Ball","name":"b"}, the key {"x":50} moves the same ball, while
            // {"symbol":"Ball"} without the name starts a new one.
            bool continues = cur && (content ? (named && text(k["name"], at(w, "name")) == cur->name &&
                                                content->identity == cur->content->identity)
                                             : (!named || text(k["name"], at(w, "name")) == cur->name));
            if (continues) {
                // These settings are stored once per span, not per key, so a value given here
                // would have nowhere to go.
                for (const char* f : {"mouseEnabled", "mouseChildren", "blendMode", "mask", "scrollTarget"})
                    if (k.contains(f))
                        fail(w, std::string(f) + " belongs to the key that starts the instance");
                // The previous key's properties are passed in as the base, where a key that starts
                // an instance passes {}.
                cur->keys.push_back({frame, parseProps(k, cur->keys.back().props, w), ease});
                continue;
            }
            // A new instance on frame 10 ends the old one on frame 9. This has to happen before
            // the push_back below, which may move the spans and leave cur dangling.
            if (cur)
                cur->to = frame - 1;
            TimelineSpan s;
            s.from = frame;
            // Open until a later key ends it; otherwise read() extends it to the last frame.
            s.to = 0;
            s.content = content ? content : holder();
            readSettings(k, s, w);
            s.keys.push_back({frame, parseProps(k, {}, w), ease});
            layer.spans.push_back(std::move(s));
            open = true;
        }
        t.layers.push_back(std::move(layer));
    }

    void readLabels(const json& j, Timeline& t)
    {
        std::string w = at(where_, "labels");
        object(j, w);
        std::set<int> frames;
        for (auto it = j.begin(); it != j.end(); ++it) {
            std::string lw = at(w, it.key());
            int f = integer(it.value(), lw);
            seeFrame(f, lw);
            // Two labels on one frame are refused. The same label written twice never gets this
            // far, as parseText rejects repeated keys.
            if (!frames.insert(f).second)
                fail(lw, "frame " + std::to_string(f) + " has two labels");
            t.labels.emplace_back(it.key(), f);
        }
        // A JSON object is walked in alphabetical order of its keys, so the labels have to be put
        // in frame order here.
        std::sort(t.labels.begin(), t.labels.end(), [](auto& a, auto& b) { return a.second < b.second; });
    }

    FrameAction readAction(const json& j, const std::string& where)
    {
        using K = FrameAction::Kind;
        FrameAction a;
        // Serves both spellings: the bare word "stop" acts on the symbol itself, and
        // {"stop":"arm"} acts on its child arm.
        static const std::pair<const char*, K> plain[] = {
            {"stop", K::Stop}, {"play", K::Play}, {"hide", K::Hide}, {"show", K::Show}};
        if (j.is_string()) {
            for (auto& [word, kind] : plain)
                if (j.get<std::string>() == word) {
                    a.kind = kind;
                    return a;
                }
            fail(where, "unknown action \"" + j.get<std::string>() + "\"");
        }
        object(j, where);
        for (auto& [word, kind] : plain) {
            if (j.contains(word)) {
                allowOnly(j, {word}, where);
                a.kind = kind;
                a.target = text(j[word], at(where, word));
                return a;
            }
        }
        if (j.contains("call")) {
            allowOnly(j, {"call", "target"}, where);
            a.kind = K::Call;
            a.operation = text(j["call"], at(where, "call"));
        } else if (j.contains("gotoAndPlay") || j.contains("gotoAndStop")) {
            // If both goto fields are present this picks gotoAndPlay, and allowOnly then refuses
            // the other one.
            bool playing = j.contains("gotoAndPlay");
            const char* verb = playing ? "gotoAndPlay" : "gotoAndStop";
            allowOnly(j, {verb, "target"}, where);
            a.kind = playing ? K::GotoAndPlay : K::GotoAndStop;
            const json& to = j[verb];
            // The JSON type decides: "5" in quotes is a label named 5, and a bare 5 is a frame.
            // Whether either exists is tested in checkActions, when the frame count is known.
            if (to.is_string())
                a.label = to.get<std::string>();
            else
                a.frame = integer(to, at(where, verb));
        } else {
            fail(where, "unknown action " + j.dump());
        }
        // Left empty, the action concerns the symbol itself.
        if (j.contains("target"))
            a.target = text(j["target"], at(where, "target"));
        return a;
    }

    void readActions(const json& j, Timeline& t)
    {
        std::string w = at(where_, "actions");
        object(j, w);
        for (auto it = j.begin(); it != j.end(); ++it) {
            std::string fw = at(w, it.key());
            int f = 0;
            try {
                // stoi stops at the first character it cannot use: "12abc" gives 12 with used ==
                // 2, short of the 6 characters, so it is turned into 0. Text without digits and
                // numbers too large for int throw and end as 0 too, which leaves one test for all
                // bad keys.
                size_t used = 0;
                f = std::stoi(it.key(), &used);
                if (used != it.key().size())
                    f = 0;
            } catch (const std::exception&) {
                f = 0;
            }
            if (f < 1)
                fail(fw, "actions are keyed by frame number");
            seeFrame(f, fw);
            const json& list = array(it.value(), fw);
            // "5" and "05" are different keys for the same frame; their actions are appended to
            // one list.
            auto& out = t.actions[f];
            for (size_t i = 0; i < list.size(); ++i)
                out.push_back(readAction(list[i], item(fw, i)));
        }
    }

    // Frames, labels and child names that actions refer to must exist in this symbol.
    void checkActions(const Timeline& t)
    {
        for (auto& [f, list] : t.actions) {
            for (size_t i = 0; i < list.size(); ++i) {
                const FrameAction& a = list[i];
                std::string w = item(at(at(where_, "actions"), std::to_string(f)), i);
                // For "arm.hand" this is "arm", and without a dot it is the whole target. The rest
                // of the path lies inside the child, whose content this Reader does not know.
                std::string first = a.target.substr(0, a.target.find('.'));
                if (!a.target.empty() && !childNames_.count(first))
                    fail(w, "no child named '" + first + "' in this symbol");
                bool isGoto = a.kind == FrameAction::Kind::GotoAndPlay || a.kind == FrameAction::Kind::GotoAndStop;
                // A goto aimed at a child uses the child's frames and labels, which cannot be
                // tested here.
                if (!isGoto || !a.target.empty())
                    continue;
                // frameOfLabel returns 0 for a label that does not exist.
                if (!a.label.empty() && t.frameOfLabel(a.label) == 0)
                    fail(w, "unknown frame label '" + a.label + "'");
                if (a.label.empty() && (a.frame < 1 || a.frame > t.totalFrames))
                    fail(w, "frame " + std::to_string(a.frame) + " lies outside 1.." + std::to_string(t.totalFrames));
            }
        }
    }

    // Filled in place; parseSymbol owns it and keeps it alive while the Reader works.
    SymbolDef& def_;
    WeakRef<SymbolLibrary> lib_;
    std::string baseDir_;
    std::string where_;
    // 0 means that the file gives no "frames", since a given count is at least 1.
    int explicitFrames_ = 0;
    // Highest frame passed to seeFrame so far, 0 while there is none.
    int lastFrame_ = 0;
    std::set<std::string> childNames_;
};

} // namespace

SymbolParser::SymbolParser(WeakRef<SymbolLibrary> library, std::string source, std::string baseDir)
    : library_(std::move(library)), source_(std::move(source)), baseDir_(std::move(baseDir))
{
}

std::vector<std::shared_ptr<SymbolDef>> SymbolParser::parse(const json& root)
{
    object(root, source_);
    allowOnly(root, {"symbols", "fromCode"}, source_);
    if (root.contains("fromCode")) {
        std::string w = at(source_, "fromCode");
        const json& fc = object(root["fromCode"], w);
        allowOnly(fc, {"pictures", "symbols"}, w);
        // A name in both lists ends up as "symbol", because that list is read second and
        // overwrites the entry. It would then no longer satisfy a picture reference in another
        // symbol.
        for (const char* kind : {"pictures", "symbols"}) {
            if (!fc.contains(kind))
                continue;
            const json& names = array(fc[kind], at(w, kind));
            for (auto& n : names)
                fromCode_[text(n, at(w, kind))] = kind == std::string("pictures") ? "picture" : "symbol";
        }
    }
    std::vector<std::shared_ptr<SymbolDef>> out;
    // Needed even in a file that just declares names in fromCode; the object may be empty.
    if (!root.contains("symbols"))
        fail(source_, "no \"symbols\" object");
    const json& syms = object(root["symbols"], at(source_, "symbols"));
    for (auto it = syms.begin(); it != syms.end(); ++it)
        out.push_back(parseSymbol(it.key(), it.value()));
    return out;
}

std::shared_ptr<SymbolDef> SymbolParser::parseSymbol(const std::string& name, const json& j)
{
    auto def = std::make_shared<SymbolDef>();
    def->name = name;
    def->file = source_;
    std::string where = source_ + ": symbol '" + name + "'";
    if (name.empty())
        fail(where, "a symbol needs a name");
    object(j, where);
    // A new Reader for each symbol, so that frame counts and child names start afresh.
    Reader(*def, library_, baseDir_, where).read(j);
    return def;
}

} // namespace rt
