#include "displaycheck.h"

#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Whether a Unix socket at `path` accepts a connection.
bool socketAnswers(const std::string &path)
{
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool answers = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return answers;
}

// Whether the X display named by DISPLAY can be reached. A remote display
// ("host:0") is taken as reachable: only a local one can be checked here.
bool x11Reachable(const char *display)
{
    if (!display || !*display)
        return false;
    std::string_view name(display);
    if (name.starts_with("unix:"))
        name.remove_prefix(4);
    if (!name.starts_with(':'))
        return true; // a host name before the colon: remote, or a path
    name.remove_prefix(1);
    const std::string_view number = name.substr(0, name.find('.'));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    const std::string path = "/tmp/.X11-unix/X" + std::string(number);
    if (socketAnswers(path))
        return true;
    // The X server may listen on the abstract socket of the same name only.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    address.sun_path[0] = '\0';
    std::memcpy(address.sun_path + 1, path.data(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + path.size());
    const bool answers = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), length) == 0;
    ::close(fd);
    return answers;
}

bool waylandReachable(EnvironmentLookup getenv)
{
    const char *display = getenv("WAYLAND_DISPLAY");
    if (!display || !*display)
        return false;
    if (display[0] == '/')
        return socketAnswers(display);
    const char *runtime = getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        return false;
    return socketAnswers(std::string(runtime) + '/' + display);
}

// The platform plug-ins named by QT_QPA_PLATFORM ("wayland;xcb" names two,
// tried in turn), each without its options (":fontengine=..." and so on).
std::vector<std::string> platformNames(const char *value)
{
    std::vector<std::string> names;
    std::string_view rest(value ? value : "");
    while (!rest.empty()) {
        const size_t end = rest.find(';');
        std::string_view one = rest.substr(0, end);
        one = one.substr(0, one.find(':'));
        if (!one.empty())
            names.emplace_back(one);
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    return names;
}

} // namespace

std::string displayProblem(EnvironmentLookup getenv)
{
    const std::vector<std::string> platforms = platformNames(getenv("QT_QPA_PLATFORM"));
    const auto reachable = [&](const std::string &platform) {
        if (platform == "xcb")
            return x11Reachable(getenv("DISPLAY"));
        if (platform.starts_with("wayland"))
            return waylandReachable(getenv);
        return true; // offscreen, minimal, vnc, eglfs, linuxfb...: no display server
    };
    if (platforms.empty()) {
        if (x11Reachable(getenv("DISPLAY")) || waylandReachable(getenv))
            return {};
    } else {
        for (const std::string &platform : platforms) {
            if (reachable(platform))
                return {};
        }
    }
    return "Aucun écran n’est accessible : les fenêtres de Pelvaro ne peuvent pas s’ouvrir. Lancez Pelvaro "
           "depuis une session graphique (variable DISPLAY ou WAYLAND_DISPLAY), ou employez une commande : "
           "pelvaro --help les décrit.";
}
