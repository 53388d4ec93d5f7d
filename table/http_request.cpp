/*
 * Checks a raw request head and maps its target to a file of the page's folder. A caller passes
 * the bytes up to headEnd to readRequestHead, which gives either the parsed head or the status to
 * refuse it with; resolveServedPath then turns a target into a file and content type or 404.
 * Refusals travel as values inside the variants, and no state is kept between calls. Only
 * resolveServedPath touches the disk.
 */
#include "table/http_request.h"

#include <algorithm>
#include <array>
#include <system_error>

namespace kampf::table {

namespace {

// ASCII only and free of the locale: bytes above 0x7F pass through unchanged.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowered(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), lower);
    return result;
}

// The result points into `text`, so it must not outlive the characters behind it.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// A header name's signs (RFC 9110 "token").
bool tokenSign(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// `word` must already be lower case, since only the list's pieces are lowered. With "keep-alive,
// Upgrade" and "upgrade", the first piece fails and the second matches after trimming and
// lowering.
bool containsWord(std::string_view list, std::string_view word) {
    // A comma-separated header such as "Connection: keep-alive, Upgrade".
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        if (lowered(trimmed(list.substr(0, comma))) == word)
            return true;
        if (comma == std::string_view::npos)
            break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

struct Kind {
    std::string_view extension;
    std::string_view contentType;
};
constexpr std::array<Kind, 9> kKinds{{
    {".html", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".mjs", "text/javascript; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".wasm", "application/wasm"},
    {".svg", "image/svg+xml"},
    {".png", "image/png"},
    {".json", "application/json"},
    {".webmanifest", "application/manifest+json"},
}};

bool pathSign(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_' || c == '/';
}

// Compares whole path components, so "/srv/web2/a.js" is not inside "/srv/web", which a comparison
// of text prefixes would claim. Both paths must be canonical, and the root itself does not count
// as inside.
bool inside(const std::filesystem::path& root, const std::filesystem::path& path) {
    const auto [rootEnd, pathAt] =
        std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return rootEnd == root.end() && pathAt != path.end();
}

} // namespace

std::string_view statusLine(HttpStatus status) {
    switch (status) {
    case HttpStatus::BadRequest:
        return "400 Bad Request";
    case HttpStatus::Forbidden:
        return "403 Forbidden";
    case HttpStatus::NotFound:
        return "404 Not Found";
    case HttpStatus::MethodNotAllowed:
        return "405 Method Not Allowed";
    case HttpStatus::HeadersTooLarge:
        return "431 Request Header Fields Too Large";
    }
    // Reached only by a value cast from outside the enumerators.
    return "400 Bad Request";
}

// The first of several equal names wins. The view points into this RequestHead, and a missing
// header looks the same as an empty one.
std::string_view RequestHead::header(std::string_view lowerName) const {
    for (const auto& [name, value] : headers)
        if (name == lowerName)
            return value;
    return {};
}

bool RequestHead::wantsWebSocket() const {
    return method == "GET" && lowered(header("upgrade")) == "websocket" &&
           containsWord(header("connection"), "upgrade");
}

// The 4 counts the blank line in, because readRequestHead demands that its input ends with it.
std::size_t headEnd(std::string_view received) {
    const std::size_t end = received.find("\r\n\r\n");
    return end == std::string_view::npos ? end : end + 4;
}

std::variant<RequestHead, HttpStatus> readRequestHead(std::string_view head) {
    // Checked before the scans below, so their work is bounded by kMaxHeadBytes.
    if (head.size() > kMaxHeadBytes)
        return HttpStatus::HeadersTooLarge;
    if (head.size() < 4 || head.substr(head.size() - 4) != "\r\n\r\n")
        return HttpStatus::BadRequest;
    for (const char c : head) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control bytes
        // without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20U && c != '\r' && c != '\n' && c != '\t') || byte == 0x7FU)
            return HttpStatus::BadRequest;
    }
    // Every remaining line now ends in "\r\n", so the searches below cannot miss and `end + 2`
    // never runs past the end. "GET / HTTP/1.1\r\n\r\n" keeps 16 bytes, and `rest` starts out
    // empty.
    head.remove_suffix(2); // the last line's end stays, the blank line goes
    RequestHead request;
    const std::size_t lineEnd = head.find("\r\n");
    const std::string_view line = head.substr(0, lineEnd);
    // The search stopped at the first "\r\n" pair, so a lone CR or LF could still sit inside the
    // line.
    if (line.find('\n') != std::string_view::npos || line.find('\r') != std::string_view::npos)
        return HttpStatus::BadRequest;
    const std::size_t firstBlank = line.find(' ');
    // Without a first blank, npos + 1 wraps to 0 and this search finds nothing either. For "GET /
    // HTTP/1.1" the blanks are at 3 and 5, so the target is the one sign at 4.
    const std::size_t secondBlank = line.find(' ', firstBlank + 1);
    if (firstBlank == std::string_view::npos || secondBlank == std::string_view::npos ||
        line.find(' ', secondBlank + 1) != std::string_view::npos)
        return HttpStatus::BadRequest;
    request.method = std::string(line.substr(0, firstBlank));
    request.target = std::string(line.substr(firstBlank + 1, secondBlank - firstBlank - 1));
    const std::string_view version = line.substr(secondBlank + 1);
    if (request.method.empty() || request.target.empty() ||
        !std::all_of(request.method.begin(), request.method.end(), tokenSign) ||
        (version != "HTTP/1.1" && version != "HTTP/1.0"))
        return HttpStatus::BadRequest;
    std::string_view rest = head.substr(lineEnd + 2);
    while (!rest.empty()) {
        const std::size_t end = rest.find("\r\n");
        const std::string_view field = rest.substr(0, end);
        rest.remove_prefix(end + 2);
        const std::size_t colon = field.find(':');
        if (field.find_first_of("\r\n") != std::string_view::npos)
            return HttpStatus::BadRequest;
        // Refuses a blank before the colon and a folded continuation line too, as a blank is no
        // token sign. An empty line in the middle of the head has no colon and fails here.
        if (colon == 0 || colon == std::string_view::npos ||
            !std::all_of(field.begin(), field.begin() + static_cast<std::ptrdiff_t>(colon),
                         tokenSign))
            return HttpStatus::BadRequest;
        if (request.headers.size() == kMaxHeaders)
            return HttpStatus::HeadersTooLarge;
        request.headers.emplace_back(lowered(field.substr(0, colon)),
                                     std::string(trimmed(field.substr(colon + 1))));
    }
    // Tested last, so 405 goes only to a well-formed head; a malformed POST gets 400.
    if (request.method != "GET" && request.method != "HEAD")
        return HttpStatus::MethodNotAllowed;
    return request;
}

std::variant<ServedFile, HttpStatus> resolveServedPath(const std::filesystem::path& root,
                                                       std::string_view target) {
    // '%', '?' and '\\' are not path signs, so the target is never decoded and what is checked
    // here is what is looked up.
    if (target.empty() || target.front() != '/' ||
        !std::all_of(target.begin(), target.end(), pathSign))
        return HttpStatus::NotFound;
    if (target.find("//") != std::string_view::npos)
        return HttpStatus::NotFound;
    std::string relative(target.substr(1));
    // "/" becomes "index.html" and "/a/" becomes "a/index.html".
    if (relative.empty() || relative.back() == '/')
        relative += "index.html";
    // Every segment a plain name: no "." or ".." and none hidden.
    std::string_view segments = relative;
    while (!segments.empty()) {
        const std::size_t slash = segments.find('/');
        const std::string_view segment = segments.substr(0, slash);
        if (segment.empty() || segment.front() == '.')
            return HttpStatus::NotFound;
        if (slash == std::string_view::npos)
            break;
        segments.remove_prefix(slash + 1);
    }
    // Case counts, so "a.JS" is refused. No extension in the table is the ending of another, so
    // their order does not matter.
    const auto kind = std::find_if(kKinds.begin(), kKinds.end(), [&relative](const Kind& k) {
        return relative.size() > k.extension.size() && relative.ends_with(k.extension);
    });
    if (kind == kKinds.end())
        return HttpStatus::NotFound;
    // The file as the system finds it, links followed: it must still lie in the folder.
    std::error_code error;
    // The root is resolved as well; otherwise a root reached through a link would never match the
    // resolved file in inside().
    const std::filesystem::path base = std::filesystem::canonical(root, error);
    if (error)
        return HttpStatus::NotFound;
    // `relative` has no leading slash, which would make operator/ drop `base`. A file that does
    // not exist sets `error`.
    const std::filesystem::path file = std::filesystem::canonical(base / relative, error);
    if (error || !inside(base, file) || !std::filesystem::is_regular_file(file, error))
        return HttpStatus::NotFound;
    return ServedFile{file, kind->contentType};
}

// Exact text comparison, so scheme, port and case all count. An empty origin, which is what
// header() gives for a missing one, is refused whatever the list holds.
bool originAllowed(std::string_view origin, const std::vector<std::string>& ownOrigins) {
    return !origin.empty() &&
           std::find(ownOrigins.begin(), ownOrigins.end(), origin) != ownOrigins.end();
}

} // namespace kampf::table
