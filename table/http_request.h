#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kampf::table {

// The small web server of the table (GET, and HEAD for the same headers alone), as plain
// rules: what a request head may look like, which file a path names, and which origin may open
// the live channel.

// The most a request head may take, request line and headers up to the blank line.
inline constexpr std::size_t kMaxHeadBytes = 8192;
inline constexpr std::size_t kMaxHeaders = 64;
// The path of the live channel.
inline constexpr std::string_view kLivePath = "/tisch";

enum class HttpStatus : int {
    BadRequest = 400,
    Forbidden = 403,
    NotFound = 404,
    MethodNotAllowed = 405,
    HeadersTooLarge = 431,
};
// "400 Bad Request" and so on, for the status line.
std::string_view statusLine(HttpStatus status);

struct RequestHead {
    std::string method;
    std::string target;
    // Header names in lower case, values without the blanks around them, in their order.
    std::vector<std::pair<std::string, std::string>> headers;

    // The value of the header `lowerName`, empty when it is missing.
    std::string_view header(std::string_view lowerName) const;
    // An HTTP/1.1 GET that asks to become a WebSocket ("Upgrade: websocket").
    bool wantsWebSocket() const;
    // HEAD: the answer's status and headers without its body.
    bool headersOnly() const { return method == "HEAD"; }
};

// Where the blank line ends the head in `received`, or npos while it has not come yet.
std::size_t headEnd(std::string_view received);
// Reads a head up to and including its blank line. Only GET and HEAD are served; a head that
// is too large, malformed or with bytes no request has is refused.
std::variant<RequestHead, HttpStatus> readRequestHead(std::string_view head);

// A file to send: its place in the page's folder and its content type.
struct ServedFile {
    std::filesystem::path path;
    std::string_view contentType;
};

// The file the request target names inside `root` (the page's own folder). Only plain paths
// of letters, digits, '.', '-', '_' and '/' are served; "..", "." segments, doubled slashes,
// backslashes, percent-encoding, a query, or a link that leads out of the folder are refused;
// so is any file of a kind the page does not have. "/" is index.html.
std::variant<ServedFile, HttpStatus> resolveServedPath(const std::filesystem::path& root,
                                                       std::string_view target);

// Whether `origin` (the Origin header of a WebSocket handshake) is one of the program's own
// addresses, exactly as "http://192.168.1.20:47110".
bool originAllowed(std::string_view origin, const std::vector<std::string>& ownOrigins);

} // namespace kampf::table
