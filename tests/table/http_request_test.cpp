/*
 * Checks how requests to the table's web page are read, without opening a socket: the request
 * head, the file its target names in the page's folder, and the Origin. readRequestHead and
 * resolveServedPath return a variant, either the result or the HttpStatus to refuse with; std::get
 * of the wrong one throws, which gtest reports as a failure. The path tests share a fixture with
 * real files and links on disk.
 */
#include "table/http_request.h"

#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace kampf::table {
namespace {

namespace fs = std::filesystem;

// Header names are found whatever their case ("origin" finds Origin), and values lose the blanks
// around them. Upgrade may be one entry among several in Connection, and WebSocket counts in
// capitals too.
TEST(RequestHead, ReadsAGetOrHeadAndTellsAWebSocketHandshake) {
    const std::string head = "GET /tisch HTTP/1.1\r\nHost: 127.0.0.1:47110\r\n"
                             "Connection: keep-alive, Upgrade\r\nUpgrade: WebSocket\r\n"
                             "Origin:  http://127.0.0.1:47110 \r\n\r\n";
    // The offset lies just past the blank line, so bytes that follow the head are not part of it;
    // while the blank line is missing the answer is npos.
    ASSERT_EQ(headEnd(head + "extra"), head.size());
    EXPECT_EQ(headEnd("GET / HTTP/1.1\r\nHost: x\r\n"), std::string_view::npos);
    auto result = readRequestHead(head);
    const auto& request = std::get<RequestHead>(result);
    EXPECT_EQ(request.target, "/tisch");
    EXPECT_EQ(request.header("origin"), "http://127.0.0.1:47110");
    EXPECT_TRUE(request.wantsWebSocket());
    auto plain = readRequestHead("GET /index.html HTTP/1.0\r\n\r\n");
    EXPECT_FALSE(std::get<RequestHead>(plain).wantsWebSocket());
    EXPECT_FALSE(std::get<RequestHead>(plain).headersOnly());
    auto headOnly = readRequestHead("HEAD /index.html HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(std::get<RequestHead>(headOnly).headersOnly());
    // Both upgrade headers are there, but a WebSocket handshake must be a GET, so HEAD rules it
    // out.
    EXPECT_FALSE(
        std::get<RequestHead>(readRequestHead("HEAD /tisch HTTP/1.1\r\nUpgrade: websocket\r\n"
                                              "Connection: Upgrade\r\n\r\n"))
            .wantsWebSocket());
}

// A well-formed request with another method gets MethodNotAllowed. G(T gets BadRequest instead,
// since a parenthesis cannot stand in a method name at all.
TEST(RequestHead, RefusesWhatIsNoPlainGetOrHead) {
    const std::vector<std::pair<std::string, HttpStatus>> cases{
        {"POST / HTTP/1.1\r\n\r\n", HttpStatus::MethodNotAllowed},
        {"PUT /index.html HTTP/1.1\r\nHost: x\r\n\r\n", HttpStatus::MethodNotAllowed},
        {"GET / HTTP/2\r\n\r\n", HttpStatus::BadRequest},
        {"GET  / HTTP/1.1\r\n\r\n", HttpStatus::BadRequest},
        {"GET /\r\n\r\n", HttpStatus::BadRequest},
        {"GET / HTTP/1.1\r\nNo colon\r\n\r\n", HttpStatus::BadRequest},
        {"GET / HTTP/1.1\r\n: empty name\r\n\r\n", HttpStatus::BadRequest},
        {"GET / HTTP/1.1\r\nHost: a\nX: b\r\n\r\n", HttpStatus::BadRequest},
        {std::string("GET / HTTP/1.1\r\nHost: \0\r\n\r\n", 25), HttpStatus::BadRequest},
        {"G(T / HTTP/1.1\r\n\r\n", HttpStatus::BadRequest},
        {"GET / HTTP/1.1\r\n", HttpStatus::BadRequest},
        {"GET / HTTP/1.1\r\n" + std::string(kMaxHeadBytes, 'a') + "\r\n\r\n",
         HttpStatus::HeadersTooLarge},
    };
    for (const auto& [head, status] : cases) {
        auto result = readRequestHead(head);
        ASSERT_TRUE(std::holds_alternative<HttpStatus>(result)) << head;
        EXPECT_EQ(std::get<HttpStatus>(result), status) << head;
    }
    // The loop includes kMaxHeaders itself, so the head carries one header more than the limit.
    std::string many = "GET / HTTP/1.1\r\n";
    for (std::size_t i = 0; i <= kMaxHeaders; ++i)
        many += "X: 1\r\n";
    EXPECT_EQ(std::get<HttpStatus>(readRequestHead(many + "\r\n")), HttpStatus::HeadersTooLarge);
}

// The page's folder with a file, a subfolder, and beside it a secret that links point to.
class ServedPath : public ::testing::Test {
protected:
    // The process id keeps parallel runs apart, and the first remove_all clears what a stopped run
    // with the same id left behind.
    void SetUp() override {
        base = fs::temp_directory_path() / ("kampf-served-" + std::to_string(::getpid()));
        fs::remove_all(base);
        root = base / "site";
        fs::create_directories(root / "sub");
        write(root / "index.html");
        write(root / "main.js");
        write(root / "sub" / "a.css");
        write(root / "notes.txt");
        write(base / "secret.html");
        // One link leads to a file outside root, one to a folder outside, and one stays inside;
        // only the last may be served.
        fs::create_symlink(base / "secret.html", root / "link.html");
        fs::create_symlink(base, root / "out");
        fs::create_symlink(root / "main.js", root / "inside.js");
    }
    void TearDown() override { fs::remove_all(base); }

    static void write(const fs::path& path) { std::ofstream(path) << "x"; }

    fs::path base;
    fs::path root;
};

TEST_F(ServedPath, ServesThePagesOwnFiles) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"/", "index.html"},         {"/index.html", "index.html"}, {"/main.js", "main.js"},
        {"/sub/a.css", "sub/a.css"}, {"/inside.js", "main.js"},
    };
    for (const auto& [target, file] : cases) {
        auto result = resolveServedPath(root, target);
        ASSERT_TRUE(std::holds_alternative<ServedFile>(result)) << target;
        // The path comes back with links resolved, so /inside.js yields main.js. The expected side
        // needs canonical too, as the temporary folder may itself lie behind a link.
        EXPECT_EQ(std::get<ServedFile>(result).path, fs::canonical(root / file)) << target;
    }
    EXPECT_EQ(std::get<ServedFile>(resolveServedPath(root, "/")).contentType,
              "text/html; charset=utf-8");
}

// Some targets would stay in the folder and are refused all the same: /sub/../index.html,
// /index%2ehtml and /index.html?x=1 would each name index.html if dots, escapes or queries were
// worked out.
TEST_F(ServedPath, NoSpellingReachesBeyondTheFolder) {
    for (const std::string target : {"/../secret.html",
                                     "/sub/../../secret.html",
                                     "/sub/../index.html",
                                     "/./index.html",
                                     "/%2e%2e/secret.html",
                                     "/%2E%2E%2Fsecret.html",
                                     "/..%2fsecret.html",
                                     "/%252e%252e/secret.html",
                                     "/index%2ehtml",
                                     "//secret.html",
                                     "/sub//a.css",
                                     "/..\\secret.html",
                                     "/sub\\a.css",
                                     "/.../secret.html",
                                     "/link.html",
                                     "/out/secret.html",
                                     "/index.html?x=1",
                                     "/index.html#x",
                                     "index.html",
                                     "http://127.0.0.1/index.html",
                                     "/notes.txt",
                                     "/sub",
                                     "/sub/",
                                     "/.hidden.js",
                                     "/missing.js",
                                     "*"}) {
        auto result = resolveServedPath(root, target);
        ASSERT_TRUE(std::holds_alternative<HttpStatus>(result)) << target;
        EXPECT_EQ(std::get<HttpStatus>(result), HttpStatus::NotFound) << target;
    }
    // The length of 15 is given because a plain literal would end at the zero byte. The name ends
    // in .js, yet a file call that stops at the zero would open index.html.
    EXPECT_TRUE(std::holds_alternative<HttpStatus>(
        resolveServedPath(root, std::string("/index.html\0.js", 15))));
}

// An origin must equal an entry character for character: another port, https, a trailing slash or
// a scheme in capitals is enough to refuse it.
TEST(Origin, OnlyTheProgramsOwnAddressesOpenTheLiveChannel) {
    const std::vector<std::string> own{"http://192.168.1.20:47110", "http://127.0.0.1:47110"};
    EXPECT_TRUE(originAllowed("http://192.168.1.20:47110", own));
    for (const char* origin :
         {"", "null", "http://192.168.1.20:47111", "https://192.168.1.20:47110",
          "http://evil.example", "http://192.168.1.20:47110/", "HTTP://192.168.1.20:47110"})
        EXPECT_FALSE(originAllowed(origin, own)) << origin;
}

} // namespace
} // namespace kampf::table
