#pragma once
// Counts how often a file is written as a whole, as a reader of its folder sees it: each
// replace (a rename onto its name) and each write through its own name that ends with its
// closing. A step that should write a file once can so be held to it.

#include <filesystem>
#include <string>

namespace testing_support {

class FileWriteWatch {
public:
    explicit FileWriteWatch(const std::filesystem::path& file);
    ~FileWriteWatch();
    FileWriteWatch(const FileWriteWatch&) = delete;
    FileWriteWatch& operator=(const FileWriteWatch&) = delete;

    // Writes of the file since the watch began.
    int Count();

private:
    int fd_ = -1;
    std::string name_;
    int count_ = 0;
};

}  // namespace testing_support
