/*
 * Creates and removes a uniquely named folder and moves whole files as raw bytes.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace qelvar::test {

TempDir::TempDir() {
    std::string base = std::filesystem::temp_directory_path().string() + "/qelvar-test-XXXXXX";
    // Replaces the six X characters in place, so base holds the real name only after this call.
    if (!mkdtemp(base.data()))
        throw std::runtime_error("cannot create a temporary folder");
    path_ = base;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(f);
}

} // namespace qelvar::test
