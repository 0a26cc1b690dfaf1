/*
 * Gives a descriptor number a single, movable owner: get() lends it without giving it up.
 */
#ifndef KESTRANE_LINK_FILEDESCRIPTOR_H
#define KESTRANE_LINK_FILEDESCRIPTOR_H

// Owns one POSIX file descriptor and closes it when dropped.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd(fd) {}
    ~FileDescriptor();

    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;

    int get() const { return fd; }
    bool isValid() const { return fd >= 0; }
    // Closes the held descriptor, then owns next; passing the number already held would close it
    // and keep it.
    void reset(int next = -1);

private:
    int fd = -1;
};

#endif
