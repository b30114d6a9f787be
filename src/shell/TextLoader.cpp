/*
 * Reads one text on a detached thread started by the constructor and posts the result to the
 * main-thread queue, where complete() normalises and stores it. loading_ serves as a life token
 * for both steps, and until complete() has run getText() returns an empty string.
 */
#include "shell/TextLoader.h"

#include "platform/Files.h"
#include "platform/MainThreadQueue.h"
#include "platform/Paths.h"

#include <thread>

namespace {

bool readInstalled(const std::string& path, std::string& out)
{
    return rt::Files::readText(rt::Paths::asset(path), out);
}

} // namespace

TextLoader::TextLoader(std::string fileName, Reader reader)
    : fileName_(std::move(fileName)), loading_(std::make_shared<char>(0))
{
    // The reader runs on the worker thread, so a custom one must not depend on the main thread.
    if (!reader)
        reader = &readInstalled;
    std::weak_ptr<char> alive = loading_;
    std::string path = "textfile/" + fileName_;
    std::thread([this, reader = std::move(reader), path, alive, owner = rt::Owner(*this)] {
        std::string text;
        // NOTE: an unreadable file stays "" for the whole run, without a message.
        bool ok = reader(path, text);
        if (alive.expired())
            return;
        rt::MainThreadQueue::instance().post(
            [this, alive, ok, text = std::move(text)]() mutable {
                // Checked again because the loader may have been destroyed while the task waited
                // in the queue.
                if (!alive.expired() && ok)
                    complete(std::move(text));
            },
            owner);
    }).detach();
}

TextLoader::~TextLoader() = default;

void TextLoader::complete(std::string text)
{
    loadText_ = normalise(std::move(text));
    loadFlg_ = 1;
    loading_.reset();
}

// For example "a\r\nb\n" becomes "a\rb\r" and is then trimmed to "a\rb". A lone CR is kept.
std::string TextLoader::normalise(std::string text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += '\r';
            ++i;
        } else if (c == '\n') {
            out += '\r';
        } else {
            out += c;
        }
    }
    auto blank = [](char c) { return c == ' ' || c == '\r' || c == '\n'; };
    size_t b = 0;
    while (b < out.size() && blank(out[b]))
        ++b;
    size_t e = out.size();
    // Stopping at b makes an all-blank text come out empty.
    while (e > b && blank(out[e - 1]))
        --e;
    return out.substr(b, e - b);
}
