/*
 * Passes clipboard calls to a single replaceable backend, created on first use.
 */
#include "platform/Clipboard.h"

namespace rt {

namespace {
class MemoryClipboard final : public Clipboard::Backend {
public:
    void setText(const std::string& t) override { text_ = t; }
    std::string getText() override { return text_; }

private:
    std::string text_;
};

std::unique_ptr<Clipboard::Backend>& backend()
{
    static std::unique_ptr<Clipboard::Backend> b = std::make_unique<MemoryClipboard>();
    return b;
}
} // namespace

void Clipboard::setText(const std::string& text) { backend()->setText(text); }
std::string Clipboard::getText() { return backend()->getText(); }

void Clipboard::setBackend(std::unique_ptr<Backend> b)
{
    // The previous backend is destroyed here. Going back to memory creates a new, empty clipboard,
    // so text from an earlier one is not carried over.
    backend() = b ? std::move(b) : std::make_unique<MemoryClipboard>();
}

} // namespace rt
