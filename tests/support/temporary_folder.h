#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace kampf::test {

// A folder of the test's own under the system's temporary folder, removed with the object.
// CTest runs every test as a process of its own and many at once, so a fixed name there
// would let one test overwrite or remove another's file.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::random_device random;
        const auto base = std::filesystem::temp_directory_path();
        do {
            path_ = base / ("kampf-test-" + std::to_string(random()) + std::to_string(random()));
        } while (!std::filesystem::create_directory(path_));
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

} // namespace kampf::test
