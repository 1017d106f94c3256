// Byte streams: the abstraction the file system hands out, a stream over an operating-system file,
// and one over memory. Streams have one owner (std::unique_ptr<TStream>); they are not shared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "script/util/cwsUnicodeString.h"

namespace cws {

// The name as the operating system takes it (UTF-8). False when it cannot name a file faithfully:
// an embedded null character would cut it short, a lone surrogate would change it.
bool toOsFileName(const UnicodeString& name, std::string& out);

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
public:
    TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;
    virtual ~TStream() = default;

    // Answers the number of bytes read; fewer than asked only at the end of the data.
    virtual size_t Read(void* buffer, size_t count) = 0;
    // Writes everything or raises EStreamError; answers count.
    virtual size_t Write(const void* buffer, size_t count) = 0;
    // Answers the new position.
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
    // Declares the content complete. A stream that replaces a file publishes it here and reports
    // any failure; for the others there is nothing left to do.
    virtual void Commit() {}

    int64_t Position() { return Seek(0, soCurrent); }
    virtual int64_t Size();
    // The bytes from the current position to the end.
    virtual std::string ReadAll();
};

// Ways to open an operating-system file.
enum TFileStreamMode {
    fsmRead,            // existing file, reading only
    fsmSequentialRead,  // as fsmRead, hinting that the file is read once from start to end
    fsmWrite,           // writing; created when missing, existing bytes kept until overwritten
    fsmCreate,          // writing; created when missing, truncated to 0 when present
};

class TFileStream : public TStream {
public:
    // Raises EFOpenError (reading) or EFCreateError (writing) naming the file and the reason.
    TFileStream(const UnicodeString& fileName, TFileStreamMode mode);
    ~TFileStream() override;

    size_t Read(void* buffer, size_t count) override;
    size_t Write(const void* buffer, size_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override;

    const UnicodeString& FileName() const noexcept { return fileName_; }

protected:
    // For subclasses that open the descriptor themselves (SetHandle).
    explicit TFileStream(UnicodeString fileName) noexcept : fileName_(std::move(fileName)) {}
    void SetHandle(int fd) noexcept { fd_ = fd; }
    int Handle() const noexcept { return fd_; }
    // Closes the descriptor, raising EStreamError when the system reports a failure.
    void CloseHandle();

private:
    int fd_ = -1;
    UnicodeString fileName_;
};

// Replaces a file by a complete new version: the bytes go to a temporary file in the target's
// directory, and Commit renames it over the target. The target is untouched until then, so a
// failed or abandoned write never leaves half a file behind.
class TReplacingFileStream final : public TFileStream {
public:
    // Raises EFCreateError when the target cannot be replaced (missing directory, the target is a
    // directory or not writable).
    explicit TReplacingFileStream(const UnicodeString& fileName);
    // Without Commit, publishes the content if nothing failed and no exception is passing through;
    // otherwise discards it. Call Commit to hear about a failure.
    ~TReplacingFileStream() override;

    size_t Write(const void* buffer, size_t count) override;
    void Commit() override;

private:
    void discard() noexcept;

    std::string target_;
    std::string temp_;
    int uncaughtAtOpen_;
    bool failed_ = false;
    bool done_ = false;
};

class TMemoryStream final : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::string bytes) : bytes_(std::move(bytes)) {}

    size_t Read(void* buffer, size_t count) override;
    size_t Write(const void* buffer, size_t count) override;
    // A position beyond the end is allowed; a later write fills the gap with zero bytes.
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override { return int64_t(bytes_.size()); }

    const std::string& Bytes() const noexcept { return bytes_; }

private:
    std::string bytes_;
    size_t position_ = 0;
};

} // namespace cws
