/*
 * Checks a link, then hands it to xdg-open or to an installed launcher. Failures surface at two
 * moments: a refusal or failed start is reported by openUrl itself, while a helper that starts and
 * then fails is reported later by the thread waiting for it. The launcher is shared between
 * threads and is read and replaced under launcherMutex.
 */
#include "platform/OpenUrl.h"

#include "platform/services/StandInNotice.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <mutex>
#include <thread>

extern char** environ;

namespace rt {

namespace {

constexpr std::size_t maxUrlLength = 8192;
constexpr std::size_t shownUrlLength = 160;

// The address as a notice can show it: no control characters, and a long one cut short.
std::string shown(const std::string& url)
{
    std::string s;
    for (unsigned char c : url) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut waits for the next
        // character to begin. A three-byte character starting at byte 159 is kept whole, giving
        // 162 bytes before the ellipsis.
        if (s.size() >= shownUrlLength && (c & 0xC0) != 0x80)
            return s + "…";
        s += c < 0x20 || c == 0x7f ? '?' : char(c);
    }
    return s;
}

// A link that cannot open says so, as the platform's browser hand-over would; from any thread.
void sayNotOpened(const std::string& url, std::string why)
{
    StandInNotice::post("Link not opened", {shown(url), std::move(why)});
}

std::string helperEnded(int status)
{
    // The exit status means something only after a normal exit, so a signal is ruled out first.
    if (WIFSIGNALED(status))
        return "xdg-open was stopped by signal " + std::to_string(WTERMSIG(status)) + ".";
    switch (WEXITSTATUS(status)) {
    case 3:
        return "No browser was found (xdg-open misses a tool it needs).";
    case 4:
        return "The browser could not open it (xdg-open's action failed).";
    default:
        return "xdg-open ended with status " + std::to_string(WEXITSTATUS(status)) + ".";
    }
}

bool spawnDetached(const std::vector<std::string>& argv)
{
    // The pointers borrow from argv, which outlives the spawn call; the list must end in a null.
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The helper gets an empty standard input, so it cannot read from the game's terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return false;
    // Reap the helper when it exits so it leaves no zombie; it does not outlive a browser start.
    // Its status says whether anything took the link.
    std::thread([pid, url = argv.back()] {
        int status = 0;
        int rc;
        // A signal can interrupt the wait without the helper having ended, so it is tried again.
        while ((rc = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        if (rc == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            sayNotOpened(url, helperEnded(status));
    }).detach();
    return true;
}

std::mutex launcherMutex;
UrlLauncher& launcher()
{
    static UrlLauncher l;
    return l;
}

std::string lowerScheme(const std::string& url)
{
    std::string s;
    for (char c : url) {
        if (c == ':')
            return s;
        s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return {};
}

} // namespace

bool isOpenableUrl(const std::string& url)
{
    if (url.empty() || url.size() > maxUrlLength)
        return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f)
            return false;
    std::string scheme = lowerScheme(url);
    if (scheme == "http" || scheme == "https") {
        std::size_t hostStart = scheme.size() + 3;
        return url.compare(scheme.size(), 3, "://") == 0 && url.size() > hostStart && url[hostStart] != '/';
    }
    if (scheme == "mailto")
        return url.size() > scheme.size() + 1;
    return false;
}

bool openUrl(const std::string& url)
{
    if (!isOpenableUrl(url)) {
        sayNotOpened(url, "Only web and mail addresses open outside the game.");
        return false;
    }
    std::vector<std::string> argv{"xdg-open", url};
    UrlLauncher l;
    {
        // The launcher is copied under the lock and called outside it, so a slow one blocks nobody
        // and one that calls setUrlLauncher does not deadlock.
        std::lock_guard<std::mutex> lock(launcherMutex);
        l = launcher();
    }
    bool started = l ? l(argv) : spawnDetached(argv);
    if (!started)
        sayNotOpened(url, "The browser could not be started (is xdg-open installed?).");
    return started;
}

void setUrlLauncher(UrlLauncher l)
{
    std::lock_guard<std::mutex> lock(launcherMutex);
    launcher() = std::move(l);
}

} // namespace rt
