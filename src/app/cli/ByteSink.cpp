#include "app/cli/ByteSink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "script/util/cwsExceptions.h"
#include "script/util/cwsStream.h"
#include "script/util/cwsUnicodeString.h"

namespace plumet::cli {

namespace {

// Large enough that a big page costs few system calls, small enough to be no memory at all.
constexpr size_t kPieceSize = 64 * 1024;

[[noreturn]] void failWriting(const std::string& what, int error) {
    throw cws::EStreamError(cws::u8s("Cannot write " + what + ". " + std::system_category().message(error)));
}

class TDescriptorSink final : public TByteSink {
public:
    // what: the target as messages name it.
    TDescriptorSink(int fd, bool owned, std::string what) : fd_(fd), owned_(owned), what_(std::move(what)) {}
    ~TDescriptorSink() override {
        if (owned_ && fd_ >= 0) ::close(fd_);
    }

protected:
    void deliver(std::string_view bytes) override {
        while (!bytes.empty()) {
            const ssize_t put = ::write(fd_, bytes.data(), bytes.size());
            if (put < 0) {
                if (errno == EINTR) continue;
                failWriting(what_, errno);
            }
            bytes.remove_prefix(size_t(put));
        }
    }

    // Some devices report a failed write only when closed.
    void publish() override {
        if (!owned_ || fd_ < 0) return;
        const int fd = fd_;
        fd_ = -1;
        // Linux releases the descriptor even when close reports EINTR; retrying could close another.
        if (::close(fd) != 0 && errno != EINTR) failWriting(what_, errno);
    }

private:
    int fd_;
    bool owned_;
    std::string what_;
};

// Dropped while an exception passes through, the stream removes its temporary file and the
// target stays as it was.
class TReplacingFileSink final : public TByteSink {
public:
    explicit TReplacingFileSink(const std::string& name) : file_(cws::UnicodeString::fromUtf8(name)) {}

protected:
    void deliver(std::string_view bytes) override { file_.Write(bytes.data(), bytes.size()); }
    void publish() override { file_.Commit(); }

private:
    cws::TReplacingFileStream file_;
};

bool isDeviceOrPipe(const std::string& name) {
    struct stat st;
    // stat follows a symbolic link to what it names, which is what a write would reach.
    if (::stat(name.c_str(), &st) != 0) return false;
    return !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

// /dev/stdout, or the very file standard output goes to: replacing it would lose what was
// written there before.
bool isStandardOutput(const std::string& name) {
    struct stat target, out;
    return ::stat(name.c_str(), &target) == 0 && ::fstat(STDOUT_FILENO, &out) == 0 && target.st_dev == out.st_dev &&
           target.st_ino == out.st_ino;
}

std::unique_ptr<TByteSink> openWritingThrough(const std::string& name) {
    int fd;
    do {
        // No O_CREAT: the device or pipe must still be the one looked at, never a new file.
        fd = ::open(name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) failWriting("file \"" + name + "\"", errno);
    return std::make_unique<TDescriptorSink>(fd, true, "file \"" + name + "\"");
}

} // namespace

void TByteSink::Write(std::string_view bytes) {
    if (buffer_.size() + bytes.size() > kPieceSize) {
        flush();
        if (bytes.size() >= kPieceSize) {
            deliver(bytes);
            return;
        }
    }
    if (buffer_.capacity() < kPieceSize) buffer_.reserve(kPieceSize);
    buffer_.append(bytes);
}

void TByteSink::Finish() {
    flush();
    publish();
}

void TByteSink::flush() {
    if (buffer_.empty()) return;
    deliver(buffer_);
    buffer_.clear();
}

std::unique_ptr<TByteSink> OpenStandardOutput() {
    return std::make_unique<TDescriptorSink>(STDOUT_FILENO, false, "to standard output");
}

std::unique_ptr<TByteSink> OpenPageTarget(const std::string& name) {
    if (name == "-" || isStandardOutput(name)) return OpenStandardOutput();
    if (isDeviceOrPipe(name)) return openWritingThrough(name);
    return std::make_unique<TReplacingFileSink>(name);
}

} // namespace plumet::cli
