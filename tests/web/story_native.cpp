// The native side of the story parity test: plays a story of the page's requests through the
// core built natively and prints each answer, one line each, as the module's doorway writes it.
// A request's "textFile" (a path beside the story) becomes its "text", as a file's bytes do.
#include "web/core/web_fight.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

int main(int argc, char** argv) {
    using Json = nlohmann::json;
    if (argc != 2) {
        std::cerr << "usage: web_story_native STORY.json\n";
        return 2;
    }
    const std::filesystem::path story(argv[1]);
    kampf::WebFight fight;
    for (Json request : Json::parse(readAll(story))) {
        if (request.contains("textFile")) {
            request["text"] = readAll(story.parent_path() / request["textFile"].get<std::string>());
            request.erase("textFile");
        }
        std::cout << fight.handle(request).dump(-1, ' ', false, Json::error_handler_t::replace)
                  << '\n';
    }
    return 0;
}
