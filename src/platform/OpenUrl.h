#pragma once
#include <functional>
#include <string>
#include <vector>

namespace rt {

// Opens a link outside the game: http and https addresses in the system browser, mailto: in the
// mail program, through xdg-open. Anything else is refused. False when refused or when the
// launcher could not be started (whether the browser then shows the page is not known). A link
// that cannot open says so in a notice over the screen, also when xdg-open reports later that
// nothing took it.
bool openUrl(const std::string& url);

// Whether openUrl would pass the address on.
bool isOpenableUrl(const std::string& url);

// What starts the helper: gets the whole argument vector (program first). Tests install one that
// records instead of starting anything; an empty function restores the real one.
using UrlLauncher = std::function<bool(const std::vector<std::string>& argv)>;
void setUrlLauncher(UrlLauncher launcher);

} // namespace rt
