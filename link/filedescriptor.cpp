/*
 * On Unix, destruction and move assignment both close through reset(); a moved-from object holds
 * -1 and closes nothing.
 */
#include "link/filedescriptor.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX

#include <unistd.h>

#include <utility>

FileDescriptor::~FileDescriptor() { reset(); }

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept : fd(std::exchange(other.fd, -1)) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other)
        reset(std::exchange(other.fd, -1));
    return *this;
}

void FileDescriptor::reset(int next) {
    // Descriptor 0 is valid, so only negatives mean none.
    if (fd >= 0)
        ::close(fd);
    fd = next;
}

#endif
