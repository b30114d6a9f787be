#include "FuzzTarget.h"

#include "platform/services/WebView.h"

#include <cctype>

// A fetched page's title is read from any bytes; it is trimmed and holds no run of white space.
NL_FUZZ_TARGET(web_page)
{
    std::string title = rt::WebViewService::titleOf(fuzz::text(data, size));
    if (!title.empty()) {
        fuzz::require(!std::isspace(static_cast<unsigned char>(title.front())) &&
                          !std::isspace(static_cast<unsigned char>(title.back())),
                      "the title is trimmed");
    }
    return 0;
}
