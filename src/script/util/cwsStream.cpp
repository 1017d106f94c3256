/*
 * Reads and writes bytes through file descriptors or a string in memory, and turns failed system
 * calls into exceptions that name the file. File names pass through toOsFileName before the system
 * sees them, and calls interrupted by a signal are repeated, except close. TReplacingFileStream
 * writes to a temporary file beside the target, and Commit flushes, closes and renames it over the
 * target, so the old content stays in place until the new is complete. Its destructor commits or
 * discards when Commit was not called. TMemoryStream follows the same position rules over its
 * string.
 */
#include "script/util/cwsStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <random>
#include <system_error>

#include "script/util/cwsExceptions.h"

namespace cws {

namespace {

std::string osErrorText(int error) {
    return std::system_category().message(error);
}

// The error number is passed by value, so building the message cannot disturb it even if an
// allocation changes errno.
template <class E>
[[noreturn]] void raiseFileError(const char* what, const UnicodeString& fileName, int error) {
    throw E(u8s(std::string(what) + " \"") + fileName + u8s("\". " + osErrorText(error)));
}

int openRetrying(const char* path, int flags, mode_t permissions) {
    int fd;
    do {
        fd = ::open(path, flags, permissions);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

// Refuses names that would reach the system as a different name. A zero character would end the C
// string early, so "a", 0, "b" would open "a". A proper pair such as D83D DE00 passes as one
// character. out is written only on success.
bool toOsFileName(const UnicodeString& name, std::string& out) {
    std::u16string_view text = name.view();
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c == 0) return false;
        // A lone surrogate would reach the system as U+FFFD: another name, another file.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            ++i;
        else if (c >= 0xD800 && c <= 0xDFFF)
            return false;
    }
    out = name.toUtf8();
    return true;
}

// ---- TStream

int64_t TStream::Size() {
    // Measures by moving to the end and back, so it needs a stream that can seek. TFileStream
    // overrides it and leaves the position alone.
    int64_t position = Seek(0, soCurrent);
    int64_t end = Seek(0, soEnd);
    Seek(position, soBeginning);
    return end;
}

// Reads from the current position to the end. A Read shorter than asked is taken as the end, so
// every Read must fill the buffer while data remains. With 100 KiB left, the first 64 KiB chunk is
// filled, the next asks for 128 KiB, gets 36 KiB and finishes. Chunks stop doubling at 16 MiB.
std::string TStream::ReadAll() {
    std::string bytes;
    size_t chunk = 64 * 1024;
    for (;;) {
        size_t used = bytes.size();
        bytes.resize(used + chunk);
        size_t got = Read(bytes.data() + used, chunk);
        bytes.resize(used + got);
        if (got < chunk) return bytes;
        if (chunk < 16 * 1024 * 1024) chunk *= 2;
    }
}

// ---- TFileStream

TFileStream::TFileStream(const UnicodeString& fileName, TFileStreamMode mode) : fileName_(fileName) {
    bool writing = mode == fsmWrite || mode == fsmCreate;
    int flags = O_CLOEXEC;
    switch (mode) {
    case fsmRead:
    case fsmSequentialRead: flags |= O_RDONLY; break;
    // Without O_TRUNC an existing file keeps its content, and writing starts over it from the
    // first byte.
    case fsmWrite: flags |= O_WRONLY | O_CREAT; break;
    case fsmCreate: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
    }
    std::string path;
    bool valid = toOsFileName(fileName, path);
    int fd = valid ? openRetrying(path.c_str(), flags, 0666) : -1;
    if (fd < 0) {
        // errno means something only if open was called; a refused name never got that far and is
        // reported as an invalid argument.
        int error = valid ? errno : EINVAL;
        if (writing) raiseFileError<EFCreateError>("Cannot create file", fileName, error);
        raiseFileError<EFOpenError>("Cannot open file", fileName, error);
    }
    fd_ = fd;
    // Opening a directory for reading succeeds on this platform; reading it later would not.
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        // A constructor that throws does not run its own destructor, so the descriptor has to be
        // closed here.
        fd_ = -1;
        raiseFileError<EFOpenError>("Cannot open file", fileName, EISDIR);
    }
    if (mode == fsmSequentialRead) ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
}

TFileStream::~TFileStream() {
    if (fd_ >= 0) ::close(fd_);
}

// Reports a failing close, which the destructor ignores. fd_ is cleared before the close, so
// neither a second call nor the destructor can close the same number again.
void TFileStream::CloseHandle() {
    if (fd_ < 0) return;
    int fd = fd_;
    fd_ = -1;
    // Linux releases the descriptor even when close reports EINTR; retrying could close another.
    if (::close(fd) != 0 && errno != EINTR) raiseFileError<EStreamError>("Cannot write file", fileName_, errno);
}

// Continues after short reads, so an answer below count means the end of the file. ReadAll relies
// on this.
size_t TFileStream::Read(void* buffer, size_t count) {
    auto* out = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < count) {
        ssize_t got = ::read(fd_, out + done, count - done);
        if (got < 0) {
            if (errno == EINTR) continue;
            raiseFileError<EStreamError>("Cannot read file", fileName_, errno);
        }
        if (got == 0) break;
        done += size_t(got);
    }
    return done;
}

// The system may accept only part of the data: if 4 of 10 bytes are taken, the loop goes on with
// the other 6. It answers count or throws, and after an exception part of the data may already be
// in the file.
size_t TFileStream::Write(const void* buffer, size_t count) {
    const auto* in = static_cast<const char*>(buffer);
    size_t done = 0;
    while (done < count) {
        ssize_t put = ::write(fd_, in + done, count - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            raiseFileError<EStreamError>("Cannot write file", fileName_, errno);
        }
        done += size_t(put);
    }
    return count;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
    int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
    off_t position = ::lseek(fd_, off_t(offset), whence);
    if (position < 0) raiseFileError<EStreamError>("Cannot seek in file", fileName_, errno);
    return int64_t(position);
}

int64_t TFileStream::Size() {
    struct stat st;
    if (::fstat(fd_, &st) != 0) raiseFileError<EStreamError>("Cannot read file", fileName_, errno);
    return int64_t(st.st_size);
}

// ---- TReplacingFileStream

TReplacingFileStream::TReplacingFileStream(const UnicodeString& fileName)
    : TFileStream(fileName), uncaughtAtOpen_(std::uncaught_exceptions()) {
    if (!toOsFileName(fileName, target_)) raiseFileError<EFCreateError>("Cannot create file", fileName, EINVAL);

    // Replacing a symbolic link would cut it off from the file it names; replace that file.
    struct stat st;
    if (::lstat(target_.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* resolved = ::realpath(target_.c_str(), nullptr)) {
            target_ = resolved;
            std::free(resolved);
        }
    }
    bool exists = ::stat(target_.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) raiseFileError<EFCreateError>("Cannot create file", fileName, errno);
    if (exists && S_ISDIR(st.st_mode)) raiseFileError<EFCreateError>("Cannot create file", fileName, EISDIR);
    // A rename would replace a file its owner made read-only; truncating it would have failed.
    if (exists && ::access(target_.c_str(), W_OK) != 0)
        raiseFileError<EFCreateError>("Cannot create file", fileName, errno);

    // The temporary file goes into the target's own directory because rename does not work across
    // file systems. For "/data/a.txt" the directory is "/data/" and the temporary name is
    // ".a.txt.", 16 hex digits and ".tmp".
    size_t slash = target_.rfind('/');
    std::string directory = slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    // The decorated name must stay within the length limit of one path component.
    if (base.size() > 200) base.resize(200);
    std::random_device seed;
    std::mt19937_64 random(uint64_t(seed()) << 32 ^ seed());
    int fd = -1;
    // O_EXCL makes open fail when the name is taken, so an existing file is never reused. Only
    // that failure is worth another random name; any other ends the loop.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%016llx", static_cast<unsigned long long>(random()));
        temp_ = directory + "." + base + suffix + ".tmp";
        fd = openRetrying(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        temp_.clear();
        raiseFileError<EFCreateError>("Cannot create file", fileName, errno);
    }
    // The new version keeps the permissions of the one it replaces (best effort: only the owner
    // may change them).
    if (exists) ::fchmod(fd, st.st_mode & 07777);
    SetHandle(fd);
}

// Leaving the scope normally commits, leaving it by an exception discards. Comparing with the
// count at opening, not with zero, lets a stream used during some other unwinding still commit: 1
// then and 1 now commits, 1 then and 2 now discards. Errors are swallowed here, so a caller that
// must know of them calls Commit itself.
TReplacingFileStream::~TReplacingFileStream() {
    if (done_) return;
    if (!failed_ && std::uncaught_exceptions() == uncaughtAtOpen_) {
        try {
            Commit();
        } catch (...) {
            // Commit has already removed the temporary file; the target is unchanged.
        }
    } else {
        discard();
    }
}

size_t TReplacingFileStream::Write(const void* buffer, size_t count) {
    try {
        return TFileStream::Write(buffer, count);
    } catch (...) {
        // Remembered even if the caller handles the exception, so that a file with a gap never
        // replaces the target.
        failed_ = true;
        throw;
    }
}

// Gives up the new version and leaves the target untouched. Commit may have closed the handle
// already, hence the test. Setting done_ makes the destructor do nothing more.
void TReplacingFileStream::discard() noexcept {
    if (Handle() >= 0) {
        ::close(Handle());
        SetHandle(-1);
    }
    if (!temp_.empty()) ::unlink(temp_.c_str());
    done_ = true;
}

void TReplacingFileStream::Commit() {
    if (done_) return;
    if (failed_) {
        discard();
        throw EStreamError(u8s("Cannot write file \"") + FileName() + u8s("\": an earlier write failed"));
    }
    try {
        // Without the flush a crash soon after the rename can leave an empty file in its place.
        if (::fsync(Handle()) != 0) raiseFileError<EStreamError>("Cannot write file", FileName(), errno);
        CloseHandle();
        // The rename is the moment of replacement: whoever opens the target by name gets the whole
        // old file or the whole new one.
        if (::rename(temp_.c_str(), target_.c_str()) != 0)
            raiseFileError<EFCreateError>("Cannot create file", FileName(), errno);
    } catch (...) {
        failed_ = true;
        discard();
        throw;
    }
    // Set as soon as the rename has succeeded: the temporary name is gone and nothing may be
    // discarded any more.
    done_ = true;
    size_t slash = target_.rfind('/');
    std::string directory = slash == std::string::npos ? std::string(".") : target_.substr(0, slash + 1);
    int dirFd = openRetrying(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dirFd >= 0) {
        ::fsync(dirFd);  // makes the rename itself durable; best effort
        ::close(dirFd);
    }
}

// ---- TMemoryStream

size_t TMemoryStream::Read(void* buffer, size_t count) {
    // Seek allows a position beyond the end. Without this test the subtraction below would wrap
    // around to a huge size.
    if (position_ >= bytes_.size()) return 0;
    size_t n = std::min(count, bytes_.size() - position_);
    std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return n;
}

// Overwrites what lies under the position and appends the rest. Writing "XYZ" at position 4 of
// "abcdef" replaces "ef" with "XY", appends "Z" and leaves position 7.
size_t TMemoryStream::Write(const void* buffer, size_t count) {
    if (count == 0) return 0;
    // A gap left by seeking past the end is filled with zeros, as in a file. A write of no bytes
    // has returned before this and does not extend the data.
    if (position_ > bytes_.size()) bytes_.resize(position_, '\0');
    size_t overlap = std::min(count, bytes_.size() - position_);
    const auto* in = static_cast<const char*>(buffer);
    bytes_.replace(position_, overlap, in, overlap);
    bytes_.append(in + overlap, count - overlap);
    position_ += count;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
    int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? int64_t(position_) : int64_t(bytes_.size());
    int64_t target = base + offset;
    // Thrown before position_ changes, so a failed seek leaves the stream where it was. A target
    // past the end is accepted and adds no bytes until something is written there.
    if (target < 0) throw EStreamError(std::string_view("Invalid stream position"));
    position_ = size_t(target);
    return target;
}

} // namespace cws
