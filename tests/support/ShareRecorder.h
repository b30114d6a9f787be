#pragma once
#include "shell/ShareService.h"

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// The share sheet as the tests see it: every hand-over recorded.
struct ShareRecorder : ShareService {
    struct Call {
        std::string message;
        std::shared_ptr<rt::BitmapData> picture;
        std::string link;
    };
    std::vector<Call> calls;
    void shareStrImage(const std::string& message, std::shared_ptr<rt::BitmapData> picture,
                       const std::string& link) override
    {
        calls.push_back({message, std::move(picture), link});
    }
};

} // namespace testsupport
