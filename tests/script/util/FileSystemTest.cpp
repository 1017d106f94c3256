/*
 * Exercises a file system interface on real files in a temporary directory. Files are prepared and
 * checked with a separate directory helper, so a reading fault cannot hide a matching writing
 * fault. Some failing calls raise, others answer with null, an empty string or false, and much of
 * the checking settles which call does which. The caller owns the stream that OpenFile returns;
 * tests that write through one end its scope before looking at the file.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDirectory.h"
#include "script/util/cwsExceptions.h"
#include "script/util/cwsFileSystem.h"
#include "script/util/cwsStream.h"

using namespace cws;
using cws::testing::TempDirectory;

namespace {

UnicodeString nameOf(const std::string& path) {
    return UnicodeString::fromUtf8(path);
}

Ref<IcwsFileSystem> osFileSystem() {
    // The component that allocates the file system is a temporary and is gone when this returns,
    // so the result has to live on through its own reference.
    return TcwsCustomFileSystem().AllocateFileSystem();
}

std::string readThrough(IcwsFileSystem& fs, const std::string& path, TcwsFileOpenMode mode) {
    std::unique_ptr<TStream> stream = fs.OpenFile(nameOf(path), mode);
    // The marker text tells "no stream" apart from an existing but empty file, which would read as
    // "".
    return stream ? stream->ReadAll() : "<null>";
}

} // namespace

TEST(OSFileSystem, IsTheDefaultOfTheHostComponent) {
    Ref<IcwsFileSystem> fs = osFileSystem();
    ASSERT_TRUE(fs);
    EXPECT_NE(dynamic_cast<TcwsOSFileSystem*>(fs.get()), nullptr);
    // The second interface comes from the same object and identifies it by class name, as a check
    // beside the cast.
    Ref<IGetSelf> self = queryInterface<IGetSelf>(fs);
    ASSERT_TRUE(self);
    EXPECT_EQ(self->ToString(), u"TcwsOSFileSystem");
}

TEST(OSFileSystem, OpensInEachMode) {
    TempDirectory dir;
    Ref<IcwsFileSystem> fs = osFileSystem();
    dir.write("a.txt", "0123456789");

    EXPECT_EQ(readThrough(*fs, dir.file("a.txt"), fomReadOnly), "0123456789");
    EXPECT_EQ(readThrough(*fs, dir.file("a.txt"), fomSequentialRead), "0123456789");
    {
        // Write mode keeps the old content and starts at its beginning: "ab" replaces "01" and the
        // other eight characters stay. No Commit is called, so closing the stream at the end of
        // the scope must be enough.
        std::unique_ptr<TStream> out = fs->OpenFile(nameOf(dir.file("a.txt")), fomWrite);
        out->Write("ab", 2);
    }
    EXPECT_EQ(dir.read("a.txt"), "ab23456789");
    {
        // Create mode empties the file first, so none of the ten earlier characters may follow
        // "xy".
        std::unique_ptr<TStream> out = fs->OpenFile(nameOf(dir.file("a.txt")), fomCreate);
        out->Write("xy", 2);
        out->Commit();
    }
    EXPECT_EQ(dir.read("a.txt"), "xy");
    {
        // Write mode also creates a file that does not exist yet.
        std::unique_ptr<TStream> out = fs->OpenFile(nameOf(dir.file("new.txt")), fomWrite);
        out->Write("n", 1);
    }
    EXPECT_EQ(dir.read("new.txt"), "n");

    // A file that cannot be opened: an error, except in the sequential-read mode.
    std::string missing = dir.file("missing.txt");
    EXPECT_EQ(readThrough(*fs, missing, fomSequentialRead), "<null>");
    // Unix lets a directory be opened for reading, so a successful open alone does not prove that
    // there is a file to read.
    EXPECT_EQ(readThrough(*fs, dir.path().string(), fomSequentialRead), "<null>");
    EXPECT_THROW(readThrough(*fs, missing, fomReadOnly), EFOpenError);
    EXPECT_THROW(fs->OpenFile(nameOf(dir.file("no/dir.txt")), fomCreate), EFCreateError);
    // The value 4 is none of the modes, and it must be refused before anything touches the disk,
    // as the check below confirms.
    EXPECT_THROW(fs->OpenFile(nameOf(missing), TcwsFileOpenMode(4)), EArgumentOutOfRangeException);
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(OSFileSystem, TellsTheObserverAboutSuccessfulOpens) {
    TempDirectory dir;
    Ref<IcwsFileSystem> fs = osFileSystem();
    dir.write("seen.txt", "x");
    struct Opened {
        IcwsFileSystem* fs;
        UnicodeString name;
        TcwsFileOpenMode mode;
    };
    std::vector<Opened> opened;
    fs->SetOnFileOpened([&](IcwsFileSystem& system, const UnicodeString& name, TcwsFileOpenMode mode) {
        opened.push_back({&system, name, mode});
    });
    // The returned stream is dropped, and so closed, at once; the notification is what counts
    // here.
    fs->OpenFile(nameOf(dir.file("seen.txt")), fomReadOnly);
    fs->OpenFile(nameOf(dir.file("missing.txt")), fomSequentialRead);
    EXPECT_THROW(fs->OpenFile(nameOf(dir.file("missing.txt")), fomReadOnly), EFOpenError);
    fs->ReadTextFile(nameOf(dir.file("seen.txt")));
    // Four attempts were made and two succeeded: the first open, and the one inside ReadTextFile,
    // which uses the sequential-read mode. The check is fatal because the lines below index the
    // vector.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].fs, fs.get());
    EXPECT_EQ(opened[0].name, nameOf(dir.file("seen.txt")));
    EXPECT_EQ(opened[0].mode, fomReadOnly);
    EXPECT_EQ(opened[1].mode, fomSequentialRead);
}

TEST(OSFileSystem, ReadsTextFiles) {
    TempDirectory dir;
    Ref<IcwsFileSystem> fs = osFileSystem();
    // The length 6 is given because the text contains zero bytes, where a plain literal would end.
    // FF FE marks little-endian UTF-16.
    dir.write("utf16.txt", std::string("\xFF\xFE" "h\0i\0", 6));
    dir.write("utf8.txt", "\xEF\xBB\xBF\xE3\x81\x82");
    dir.write("bad.txt", "\xEF\xBB\xBF" "ok\x80");
    std::filesystem::create_directory(dir.path() / "sub");

    EXPECT_EQ(fs->ReadTextFile(nameOf(dir.file("utf16.txt"))), u"hi");
    EXPECT_EQ(fs->ReadTextFile(nameOf(dir.file("utf8.txt"))), u"\u3042");
    // A missing file and a directory both read as empty text, so the caller cannot tell them from
    // an empty file.
    EXPECT_TRUE(fs->ReadTextFile(nameOf(dir.file("missing.txt"))).isEmpty());
    EXPECT_TRUE(fs->ReadTextFile(nameOf(dir.file("sub"))).isEmpty());
    try {
        fs->ReadTextFile(nameOf(dir.file("bad.txt")));
        ADD_FAILURE() << "invalid UTF-8 accepted";
    } catch (const EConvertError& e) {
        // The offset counts from the start of the file, mark included: 3 bytes of mark and 2 of
        // "ok" put the bad byte at 5.
        EXPECT_EQ(e.Message().toUtf8(), "Invalid UTF-8 data at byte offset 5 in file \"" + dir.file("bad.txt") + "\"");
    }
}

TEST(OSFileSystem, SavesTextFilesWhole) {
    TempDirectory dir;
    Ref<IcwsFileSystem> fs = osFileSystem();
    UnicodeString name = nameOf(dir.file("out.txt"));
    dir.write("out.txt", "a much longer previous content");

    // With false as the last argument the UTF-8 mark EF BB BF is written first, with true it is
    // left out. The old content is longer than the new, so a file that was not cut would show a
    // leftover tail.
    fs->SaveTextFile(name, UnicodeString(u"\u00E9t\u00E9"), false);
    EXPECT_EQ(dir.read("out.txt"), "\xEF\xBB\xBF\xC3\xA9t\xC3\xA9");
    fs->SaveTextFile(name, UnicodeString(u"plain"), true);
    EXPECT_EQ(dir.read("out.txt"), "plain");
    EXPECT_EQ(fs->ReadTextFile(name), u"plain");
    fs->SaveTextFile(name, UnicodeString(), true);
    EXPECT_EQ(dir.read("out.txt"), "");
    // One entry means that saving left no helper file beside the target.
    EXPECT_EQ(dir.entryCount(), 1u);

    // One path lacks its parent directory, the other is itself a directory; neither can be opened
    // as a file to write.
    std::vector<std::string> unwritable = {dir.file("missing/out.txt"), dir.path().string()};
    dir.write("locked.txt", "keep");
    ::chmod(dir.file("locked.txt").c_str(), 0444);
    if (::geteuid() != 0) unwritable.push_back(dir.file("locked.txt"));  // root may write anything
    for (const std::string& path : unwritable) {
        SCOPED_TRACE(path);
        try {
            fs->SaveTextFile(nameOf(path), UnicodeString(u"text"), false);
            ADD_FAILURE() << "saved";
        } catch (const EcwsFileSystemException& e) {
            EXPECT_EQ(e.Message(), u"SaveTextFile cannot open stream");
            // The system's reason travels along.
            try {
                // Throws the inner exception if there is one and otherwise just returns, so
                // reaching the next line means that no reason was attached.
                std::rethrow_if_nested(e);
                ADD_FAILURE() << "no reason attached";
            } catch (const EFCreateError& reason) {
                EXPECT_NE(reason.Message().toUtf8().find(path), std::string::npos);
            }
        }
    }
    EXPECT_EQ(dir.read("locked.txt"), "keep");
    // The two entries are out.txt and locked.txt, so the failed saves left nothing behind.
    EXPECT_EQ(dir.entryCount(), 2u);
}

TEST(OSFileSystem, LocatesFilesThroughSearchPaths) {
    TempDirectory dir;
    Ref<IcwsFileSystem> fs = osFileSystem();
    std::filesystem::create_directories(dir.path() / "first");
    std::filesystem::create_directories(dir.path() / "second" / "sub");
    dir.write("first/both.pas", "");
    dir.write("second/both.pas", "");
    dir.write("second/only.pas", "");
    dir.write("second/sub/deep.pas", "");
    dir.write("top.pas", "");
    // One path is empty, one has no trailing delimiter and one has it. Joining must put exactly
    // one delimiter before the name in both of the latter cases.
    fs->SetSearchPaths({UnicodeString(), nameOf(dir.file("first")), nameOf(dir.file("second") + "/")});

    struct Case {
        UnicodeString name;
        UnicodeString located;
    };
    const Case cases[] = {
        {u"both.pas", nameOf(dir.file("first") + "/both.pas")},  // the first path that has it
        {u"only.pas", nameOf(dir.file("second") + "/only.pas")},  // no doubled delimiter
        {u"sub/deep.pas", nameOf(dir.file("second") + "/sub/deep.pas")},
        {nameOf(dir.file("top.pas")), nameOf(dir.file("top.pas"))},  // absolute and present
        {u"/only.pas", u""},     // absolute and absent: the search paths are not tried
        {u"missing.pas", u""},
        {u"sub", u""},           // a directory is not a file
        {u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toUtf8());
        EXPECT_EQ(fs->LocateFile(c.name), c.located);
    }
    // The empty search path must not turn a relative name into an absolute one.
    std::string relativeFromRoot = dir.file("top.pas").substr(1);
    // When the tests run in the root directory, the relative name really does lead to the file, so
    // the check would prove nothing.
    if (std::filesystem::current_path() != "/") {
        EXPECT_EQ(fs->LocateFile(nameOf(relativeFromRoot)), u"");
    }
}

TEST(OSFileSystem, ResolvesPaths) {
    Ref<IcwsFileSystem> fs = osFileSystem();
    std::string cwd = std::filesystem::current_path().string();
    struct Case {
        UnicodeString name;
        UnicodeString resolved;
    };
    // The test creates none of these files, so resolving must not depend on their existence. The
    // last name gets an explicit length to keep its embedded null; a C string would end after "a"
    // and name another file.
    const Case cases[] = {
        {u"/a/./b/../c.txt", u"/a/c.txt"},
        {u"x/y.txt", nameOf(cwd + "/x/y.txt")},
        {u"x/../z.txt", nameOf(cwd + "/z.txt")},
        {u"", u""},
        {UnicodeString(u"a\0b", 3), u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toUtf8());
        EXPECT_EQ(fs->ResolveFilePath(c.name), c.resolved);
    }
}

TEST(OSFileSystem, QueriesAndMakesDirectories) {
    TempDirectory dir;
    Ref<IcwsFileSystem> fs = osFileSystem();
    dir.write("file.txt", "x");
    UnicodeString file = nameOf(dir.file("file.txt"));
    UnicodeString root = nameOf(dir.path().string());

    EXPECT_TRUE(fs->FileExists(file));
    EXPECT_FALSE(fs->DirectoryExists(file));
    EXPECT_TRUE(fs->DirectoryExists(root));
    EXPECT_FALSE(fs->FileExists(root));
    // The explicit length 1 appends a real null character; as a terminated string the literal
    // would be empty and add nothing.
    UnicodeString withNull = file + UnicodeString(u"\0", 1);
    EXPECT_FALSE(fs->FileExists(withNull));  // not the file before the null
    EXPECT_FALSE(fs->FileExists(UnicodeString()));

    EXPECT_TRUE(fs->CreateDirectory(nameOf(dir.file("made"))));
    EXPECT_FALSE(fs->CreateDirectory(nameOf(dir.file("made"))));  // already there
    // CreateDirectory makes a single level, so a missing parent gives false, just as an existing
    // directory does.
    EXPECT_FALSE(fs->CreateDirectory(nameOf(dir.file("no/parent"))));
    EXPECT_TRUE(fs->DirectoryExists(nameOf(dir.file("made"))));

    EXPECT_TRUE(fs->ForceDirectories(nameOf(dir.file("deep/er/est"))));
    EXPECT_TRUE(fs->DirectoryExists(nameOf(dir.file("deep/er/est"))));
    // Unlike CreateDirectory, this reports true for a directory that is already there: the answer
    // says that the path exists, not that it was made.
    EXPECT_TRUE(fs->ForceDirectories(nameOf(dir.file("deep/er"))));  // exists already
    // A regular file stands in the middle of the path, so no directory can be made below it.
    EXPECT_FALSE(fs->ForceDirectories(nameOf(dir.file("file.txt/below"))));
    EXPECT_FALSE(fs->ForceDirectories(UnicodeString()));
}
