/*
 * Exercises the memory, file and replacing file streams against real files in a TempDirectory made
 * anew for each test. Most tests write through a stream in an inner block, let the block end close
 * it, and then read the file back independently through the directory object. The replacing stream
 * is followed through its possible ends: an explicit commit, a normal drop, a drop during an
 * exception and a drop after a failed write. Entry counts after these show whether a temporary
 * file stayed behind. FileSizeLimit provokes the write failure.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "TempDirectory.h"
#include "script/util/cwsExceptions.h"
#include "script/util/cwsStream.h"

using namespace cws;
using cws::testing::TempDirectory;

namespace {

UnicodeString nameOf(const std::string& path) {
    return UnicodeString::fromUtf8(path);
}

void writeAll(TStream& stream, const std::string& bytes) {
    EXPECT_EQ(stream.Write(bytes.data(), bytes.size()), bytes.size());
}

// The mask drops the file type bits. Since st starts zeroed, a failed stat gives 0, which matches
// no mode expected here.
mode_t permissionsOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// Makes writes beyond the given file size fail (EFBIG) for as long as it lives.
class FileSizeLimit {
public:
    // The limit holds for the whole process, so keep the object's scope narrow. Only the soft
    // limit is lowered, which lets the destructor raise it again without privileges.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // By default SIGXFSZ ends the process; ignored, it lets the write return with EFBIG. This
        // has to be in place before the limit drops.
        savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The old limit comes back before the old handler, so the signal cannot strike while the low
    // limit still holds.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, savedHandler_);
    }

private:
    struct rlimit saved_ {};
    void (*savedHandler_)(int) = nullptr;
};

} // namespace

TEST(MemoryStream, ReadsWritesAndSeeks) {
    TMemoryStream stream;
    writeAll(stream, "hello world");
    EXPECT_EQ(stream.Position(), 11);
    EXPECT_EQ(stream.Seek(6, soBeginning), 6);
    // Starting at 6, five bytes replace "world" and the sixth makes the stream 12 bytes long.
    writeAll(stream, "WORLD!");  // overwrites, then extends
    EXPECT_EQ(stream.Bytes(), "hello WORLD!");
    EXPECT_EQ(stream.Seek(-6, soEnd), 6);
    EXPECT_EQ(stream.ReadAll(), "WORLD!");
    char buffer[8];
    // Reading at the end answers 0 rather than raising.
    EXPECT_EQ(stream.Read(buffer, sizeof buffer), 0u);

    stream.Seek(3, soEnd);  // past the end: the gap reads as zero bytes once written
    writeAll(stream, "x");
    // The position was 12 + 3 = 15, so "x" is the sixteenth byte. The explicit length keeps the
    // std::string from stopping at the first zero.
    EXPECT_EQ(stream.Bytes(), std::string("hello WORLD!\0\0\0x", 16));
    EXPECT_THROW(stream.Seek(-1, soBeginning), EStreamError);
}

TEST(FileStream, WritesReadsAndSeeksAFile) {
    TempDirectory dir;
    UnicodeString name = nameOf(dir.file("data.bin"));
    {
        TFileStream out(name, fsmCreate);
        writeAll(out, "0123456789");
        EXPECT_EQ(out.Size(), 10);
    }
    {
        TFileStream out(name, fsmWrite);  // keeps what it does not overwrite
        writeAll(out, "ab");
    }
    EXPECT_EQ(dir.read("data.bin"), "ab23456789");
    {
        TFileStream in(name, fsmRead);
        EXPECT_EQ(in.Size(), 10);
        EXPECT_EQ(in.Seek(4, soBeginning), 4);
        char buffer[3];
        EXPECT_EQ(in.Read(buffer, 3), 3u);
        EXPECT_EQ(std::string(buffer, 3), "456");
        // Seek(4) and a read of three leave the position at 7, so ReadAll returns just the rest,
        // not the whole file.
        EXPECT_EQ(in.ReadAll(), "789");
        EXPECT_EQ(in.Seek(-2, soEnd), 8);
        EXPECT_EQ(in.Position(), 8);
    }
    {
        TFileStream out(name, fsmCreate);  // truncates
        writeAll(out, "z");
    }
    EXPECT_EQ(dir.read("data.bin"), "z");

    // Larger than one read chunk.
    std::string big(300000, 'q');
    // A distinct last byte reveals a lost or misplaced tail that a run of equal bytes would hide.
    big[299999] = 'e';
    dir.write("big.bin", big);
    TFileStream in(nameOf(dir.file("big.bin")), fsmSequentialRead);
    // EXPECT_TRUE keeps a failure from printing both 300000-byte strings.
    EXPECT_TRUE(in.ReadAll() == big);
}

TEST(FileStream, OpenErrorsNameTheFileAndTheReason) {
    TempDirectory dir;
    std::filesystem::create_directory(dir.path() / "sub");
    struct Case {
        UnicodeString name;
        TFileStreamMode mode;
        bool create;  // EFCreateError rather than EFOpenError
        const char* reason;
    };
    // Both fsmCreate and fsmWrite are expected to report EFCreateError; only fsmRead gives
    // EFOpenError. The last two names carry an explicit length, since one holds a null and the
    // other a lone surrogate.
    const Case cases[] = {
        {nameOf(dir.file("missing.txt")), fsmRead, false, "No such file or directory"},
        {nameOf(dir.file("sub")), fsmRead, false, "Is a directory"},
        {nameOf(dir.file("sub")), fsmCreate, true, "Is a directory"},
        {nameOf(dir.file("no/such/dir.txt")), fsmCreate, true, "No such file or directory"},
        {nameOf(dir.file("nul")) + UnicodeString(u"\0x", 2), fsmRead, false, "Invalid argument"},
        {nameOf(dir.file("lone")) + UnicodeString(u"\xD800", 1), fsmWrite, true, "Invalid argument"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toUtf8());
        try {
            TFileStream stream(c.name, c.mode);
            ADD_FAILURE() << "opened";
        } catch (const EFileStreamError& e) {
            EXPECT_EQ(e.ClassName(), c.create ? u"EFCreateError" : u"EFOpenError");
            std::string message = e.Message().toUtf8();
            std::string start = c.create ? "Cannot create file \"" : "Cannot open file \"";
            // rfind with position 0 can match only at the very start, so this is a prefix test.
            EXPECT_EQ(message.rfind(start, 0), 0u) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "nul"));  // not cut short at the null
}

TEST(ReplacingFileStream, TargetChangesOnlyWhenTheNewContentIsComplete) {
    TempDirectory dir;
    dir.write("page.txt", "old content, longer than the new");
    ::chmod(dir.file("page.txt").c_str(), 0640);
    UnicodeString name = nameOf(dir.file("page.txt"));
    {
        TReplacingFileStream out(name);
        writeAll(out, "new");
        // Until Commit, readers of the path still see the complete old content.
        EXPECT_EQ(dir.read("page.txt"), "old content, longer than the new");
        out.Commit();
        EXPECT_EQ(dir.read("page.txt"), "new");
    }
    // The mode 0640 set above must survive the replacement, even if the content arrives through a
    // new file.
    EXPECT_EQ(permissionsOf(dir.file("page.txt")), mode_t(0640));
    EXPECT_EQ(dir.entryCount(), 1u);

    // Abandoned while an exception passes: nothing changes.
    try {
        TReplacingFileStream out(name);
        writeAll(out, "half");
        // The throw destroys the stream during unwinding, which must discard "half"; the same
        // destructor publishes when the block ends normally, as below.
        throw std::runtime_error("writer failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(dir.read("page.txt"), "new");
    EXPECT_EQ(dir.entryCount(), 1u);

    // Dropped normally: the content is complete and replaces the file.
    {
        TReplacingFileStream out(name);
        writeAll(out, "dropped");
    }
    EXPECT_EQ(dir.read("page.txt"), "dropped");

    // A new file appears only on commit.
    {
        TReplacingFileStream out(nameOf(dir.file("fresh.txt")));
        writeAll(out, "x");
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "fresh.txt"));
    }
    EXPECT_EQ(dir.read("fresh.txt"), "x");
    EXPECT_EQ(dir.entryCount(), 2u);
}

TEST(ReplacingFileStream, ReplacesTheFileBehindALink) {
    TempDirectory dir;
    std::filesystem::create_directory(dir.path() / "real");
    dir.write("real/target.txt", "before");
    std::filesystem::create_symlink(dir.path() / "real" / "target.txt", dir.path() / "link.txt");
    {
        TReplacingFileStream out(nameOf(dir.file("link.txt")));
        writeAll(out, "after");
        out.Commit();
    }
    // Putting a new file in place of the link itself would fail both checks: the link would be
    // gone and the real target would still say "before".
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "link.txt"));
    EXPECT_EQ(dir.read("real/target.txt"), "after");
}

TEST(ReplacingFileStream, RefusesWhatCouldNotBeOverwritten) {
    TempDirectory dir;
    std::filesystem::create_directory(dir.path() / "sub");
    dir.write("locked.txt", "keep");
    ::chmod(dir.file("locked.txt").c_str(), 0444);
    std::vector<std::string> refused = {dir.file("sub"), dir.file("missing/x.txt")};
    if (::geteuid() != 0) refused.push_back(dir.file("locked.txt"));  // root may write anything
    for (const std::string& path : refused) {
        SCOPED_TRACE(path);
        // The constructor itself must throw, so a caller learns of the refusal before producing
        // any content.
        EXPECT_THROW(TReplacingFileStream stream(nameOf(path)), EFCreateError);
    }
    EXPECT_EQ(dir.read("locked.txt"), "keep");
    EXPECT_EQ(dir.entryCount(), 2u);
}

TEST(ReplacingFileStream, AFailedWriteLeavesTheTargetUntouched) {
    TempDirectory dir;
    dir.write("page.txt", "original");
    UnicodeString name = nameOf(dir.file("page.txt"));
    {
        // page.txt is written before the limit starts, because its eight bytes would not fit under
        // four either.
        FileSizeLimit limit(4);
        {
            TReplacingFileStream out(name);
            EXPECT_THROW(out.Write("0123456789", 10), EStreamError);
            // The stream remembers the failed write, so Commit raises too instead of publishing a
            // partial file.
            EXPECT_THROW(out.Commit(), EStreamError);  // reported, not published
        }
        {
            TReplacingFileStream out(name);
            // No Commit follows here, so the destructor alone has to notice the failure and leave
            // the target as it was.
            EXPECT_THROW(out.Write("0123456789", 10), EStreamError);
        }  // dropped after the failure: discarded
    }
    EXPECT_EQ(dir.read("page.txt"), "original");
    EXPECT_EQ(dir.entryCount(), 1u);
}
