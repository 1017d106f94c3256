// Where plumet-run's bytes go: standard output, a file that is replaced whole, or a device or pipe
// that is written through. Bytes are gathered and handed on in large pieces; every failure of the
// operating system raises cws::EStreamError (or cws::EFCreateError) with a message that names the
// target and the reason.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace plumet::cli {

class TByteSink {
public:
    TByteSink() = default;
    TByteSink(const TByteSink&) = delete;
    TByteSink& operator=(const TByteSink&) = delete;
    virtual ~TByteSink() = default;

    void Write(std::string_view bytes);
    // Hands on what is gathered and declares the content complete: a file being replaced is
    // published only here. A sink given up without Finish leaves its target as it was, where it can.
    void Finish();

protected:
    virtual void deliver(std::string_view bytes) = 0;
    virtual void publish() {}

private:
    void flush();

    std::string buffer_;
};

// Standard output. A broken pipe is reported like any other failure, which needs SIGPIPE ignored.
std::unique_ptr<TByteSink> OpenStandardOutput();

// "-" (or a name for the file standard output goes to) is standard output. A regular file (or a
// name not yet taken) is replaced by a complete new version; a device or a pipe cannot be replaced
// without taking it away from whoever uses it, so it is written through, as standard output is.
std::unique_ptr<TByteSink> OpenPageTarget(const std::string& name);

} // namespace plumet::cli
