#pragma once

#include <unistd.h>

namespace kelvane {

// An open descriptor that is closed when it goes out of scope; negative means none.
struct FileDescriptor {
    int value = -1;
    explicit FileDescriptor(int descriptor = -1)
        : value(descriptor)
    {
    }
    FileDescriptor(FileDescriptor&& other) noexcept
        : value(other.value)
    {
        other.value = -1;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { reset(); }
    void reset(int descriptor = -1)
    {
        if (value >= 0)
            ::close(value);
        value = descriptor;
    }
};

} // namespace kelvane
