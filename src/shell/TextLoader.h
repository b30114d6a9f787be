#pragma once
#include "platform/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// One text file of the installation's "textfile/" folder, read off the frame thread; its text is
// handed over between frames with line ends made uniform (CR) and blank runs trimmed.
class TextLoader : public rt::Object {
public:
    // The reader of a path; defaults to reading the file under the installation folder.
    using Reader = std::function<bool(const std::string& path, std::string& out)>;

    explicit TextLoader(std::string fileName, Reader reader = {});
    ~TextLoader() override;

    std::string getText() const { return loadFlg_ == 1 ? loadText_ : std::string(); }
    void clearText() { loadText_.clear(); }
    const std::string& fileName() const { return fileName_; }
    int32_t loadFlg() const { return loadFlg_; }

    // CR LF and LF become CR, then spaces, CR and LF are trimmed at both ends (tabs stay).
    static std::string normalise(std::string text);

private:
    void complete(std::string text);

    std::string fileName_;
    std::string loadText_;
    int32_t loadFlg_ = 0;
    std::shared_ptr<char> loading_;
};
