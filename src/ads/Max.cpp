/*
 * Passes advert calls to the native extension by function name and turns its status messages into
 * events for listeners. Commands go through call, which gives an empty value without a context,
 * and yes-or-no questions go through ask on top of it. In the other direction the context's
 * onStatus hands a message to convertEvent, which has splitEventMessage cut up the level text, and
 * the result goes to the listeners filed under the event's type. dispose ends both directions and
 * may be called again.
 */
#include "ads/Max.h"

#include "platform/DeviceProfile.h"
#include "platform/Files.h"

#include <cctype>
#include <stdexcept>

namespace jp::tarnwick {

namespace {
// std::isspace is undefined for negative values other than EOF, so a char that may be signed is
// cast first.
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
} // namespace

Max::Max()
{
    if (!isSupported())
        return;
    context_ = rt::ExtensionContext::createExtensionContext(EXTENSION_ID);
    if (!context_)
        throw std::runtime_error("the mediation extension could not be opened");
    // The handler captures this, which is why dispose clears it before the object goes.
    context_->onStatus = [this](const rt::StatusEvent& e) { onStatus(e); };
}

Max::~Max() { dispose(); }

bool Max::isSupported()
{
    const std::string& maker = rt::DeviceProfile::current().manufacturer;
    // The match is on part of the text, so a longer maker string that contains either word also
    // counts as supported.
    return maker.find("iOS") != std::string::npos || maker.find("Android") != std::string::npos;
}

std::string Max::extensionVersion()
{
    std::string dir = rt::ExtensionContext::getExtensionDirectory(EXTENSION_ID);
    if (dir.empty())
        return "";
    std::string xml;
    if (!rt::Files::readText(dir + "/metadata/extension.xml", xml))
        return "";
    const std::string open = "<versionNumber>", close = "</versionNumber>";
    std::size_t lineStart = 0;
    while (lineStart <= xml.size()) {
        std::size_t lineEnd = xml.find('\n', lineStart);
        // The search goes line by line and takes the first line with both tags on it:
        // "<versionNumber>1.2.3</versionNumber>" gives "1.2.3". A pair split over two lines is not
        // found.
        std::string line = xml.substr(lineStart, lineEnd == std::string::npos ? std::string::npos : lineEnd - lineStart);
        std::size_t a = line.find(open);
        if (a != std::string::npos) {
            std::size_t b = line.find(close, a + open.size());
            if (b != std::string::npos)
                return line.substr(a + open.size(), b - a - open.size());
        }
        if (lineEnd == std::string::npos)
            break;
        lineStart = lineEnd + 1;
    }
    return "";
}

void Max::addEventListener(const std::string& word, Listener fn) { listeners_[word].push_back(std::move(fn)); }

void Max::dispose()
{
    if (!context_)
        return;
    // The handler is unhooked first, so a status raised while the context closes does not reach
    // this object.
    context_->onStatus = nullptr;
    context_->dispose();
    context_.reset();
}

rt::ExtensionValue Max::call(const char* function, const rt::ExtensionArgs& args)
{
    if (!context_)
        return {};
    return context_->call(function, args);
}

bool Max::ask(const char* function) { return rt::extensionBool(call(function)); }

void Max::initialize(bool verboseLogging) { call("TWKMaxInitializeSdk", {verboseLogging}); }
bool Max::isInitializedSdk() { return ask("TWKMaxIsInitializedSdk"); }
bool Max::isMuted() { return ask("TWKMaxIsMuted"); }
void Max::mute() { call("TWKMaxMute"); }
void Max::unmute() { call("TWKMaxUnmute"); }
void Max::showMediationDebugger() { call("TWKMaxShowMediationDebugger"); }
void Max::enableCreativeDebugger() { call("TWKMaxEnableCreativeDebugger"); }
void Max::disableCreativeDebugger() { call("TWKMaxDisableCreativeDebugger"); }

void Max::initInterstitialAd(const std::string& adUnitId) { call("TWKMaxInitInterstitialAd", {adUnitId}); }
bool Max::isReadyInterstitialAd() { return ask("TWKMaxIsReadyInterstitialAd"); }
void Max::loadInterstitialAd() { call("TWKMaxLoadInterstitialAd"); }
// The same native call both starts the display and gives the answer, so asking is not free of
// effect.
bool Max::showInterstitialAd() { return ask("TWKMaxShowInterstitialAd"); }

void Max::initRewardedAd(const std::string& adUnitId) { call("TWKMaxInitRewardedAd", {adUnitId}); }
bool Max::isReadyRewardedAd() { return ask("TWKMaxIsReadyRewardedAd"); }
void Max::loadRewardedAd() { call("TWKMaxLoadRewardedAd"); }
bool Max::showRewardedAd() { return ask("TWKMaxShowRewardedAd"); }

void Max::createBanner(const std::string& adUnitId, const MaxAdViewPosition& position)
{
    // The position crosses over as its anchor word, such as "top_left".
    call("TWKMaxCreateBanner", {adUnitId, std::string(position.getPosition())});
}
void Max::showBanner(const std::string& adUnitId) { call("TWKMaxShowBanner", {adUnitId}); }
void Max::hideBanner(const std::string& adUnitId) { call("TWKMaxHideBanner", {adUnitId}); }
void Max::destroyBanner(const std::string& adUnitId) { call("TWKMaxDestroyBanner", {adUnitId}); }

void Max::createMRec(const std::string& adUnitId) { call("TWKMaxCreateMRec", {adUnitId}); }
void Max::showMRec(const std::string& adUnitId, double width, std::int32_t centerX, std::int32_t centerY)
{
    call("TWKMaxShowMRec", {adUnitId, width, centerX, centerY});
}
void Max::hideMRec(const std::string& adUnitId) { call("TWKMaxHideMRec", {adUnitId}); }
void Max::destroyMRec(const std::string& adUnitId) { call("TWKMaxDestroyMRec", {adUnitId}); }

std::vector<std::string> Max::splitEventMessage(const std::string& level)
{
    // Every comma takes the white space on either side of it with it.
    std::string t;
    for (std::size_t i = 0; i < level.size();) {
        if (!isSpace(level[i])) {
            t += level[i++];
            continue;
        }
        std::size_t end = i;
        while (end < level.size() && isSpace(level[end]))
            ++end;
        // The run of white space spans i up to end, so the characters just outside it decide. In
        // "a b , c" the space between a and b stays and the two around the comma go, which leaves
        // "a b,c".
        bool afterComma = i > 0 && level[i - 1] == ',';
        bool beforeComma = end < level.size() && level[end] == ',';
        if (!afterComma && !beforeComma)
            t.append(level, i, end - i);
        i = end;
    }
    // Only one comma is dropped at each end, so ",,a" becomes ",a" and yields an empty piece
    // before "a".
    if (!t.empty() && t.front() == ',')
        t.erase(0, 1);
    if (!t.empty() && t.back() == ',')
        t.pop_back();
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = t.find(',', start);
        // This runs at least once, so an empty text gives one empty piece, not an empty list.
        pieces.push_back(t.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma;
        // A run of commas is one separator: "a,,b" gives "a" and "b" with nothing between them.
        while (start < t.size() && t[start] == ',')
            ++start;
    }
    return pieces;
}

std::unique_ptr<MaxEvent> Max::convertEvent(const rt::StatusEvent* message)
{
    if (!message || message->code.empty())
        return nullptr;
    // The order must match the constructor arguments below, since fields[k] takes the value that
    // follows keys[k].
    static const char* const keys[] = {"AdUnitID:", "AdNetworkName:", "Placement:", "CreativeId:", "ErrorCode:", "ErrorMessage:"};
    std::string fields[6];
    for (const std::string& piece : splitEventMessage(message->level))
        for (int k = 0; k < 6; ++k) {
            std::size_t at = piece.find(keys[k]);
            // The key is cut out and the rest of the piece kept, so "AdUnitID:abc" puts "abc" in
            // fields[0]. If a key comes twice, the later piece wins; a key that never comes leaves
            // its field empty.
            if (at != std::string::npos)
                fields[k] = piece.substr(0, at) + piece.substr(at + std::char_traits<char>::length(keys[k]));
        }
    return std::make_unique<MaxEvent>(message->code, fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
}

void Max::onStatus(const rt::StatusEvent& e)
{
    auto event = convertEvent(&e);
    if (!event)
        return;
    auto it = listeners_.find(event->type);
    if (it == listeners_.end())
        return;
    // A listener may dispose the binding; the copy keeps the walk safe.
    auto fns = it->second;
    // A listener added during the walk is not in the copy, so it hears only later events.
    for (auto& fn : fns)
        fn(*event);
}

} // namespace jp::tarnwick
