// The file-system interface through which the compiler reads include and unit files and scripts
// read and write files, and its operating-system implementation.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "script/util/cwsInterfacedSelf.h"
#include "script/util/cwsRefCounted.h"
#include "script/util/cwsUnicodeString.h"

namespace cws {

class TStream;

enum TcwsFileOpenMode {
    fomReadOnly = 0,        // reading; others may read but not write
    fomWrite = 1,           // writing; created when missing, existing bytes kept until overwritten
    fomCreate = 2,          // writing a new content that replaces the file's when the stream commits
    fomSequentialRead = 3,  // reading once from start to end; failure answers null, not an error
};

class IcwsFileSystem;

// Told after every successful open.
using TcwsFileOpenedEvent =
    std::function<void(IcwsFileSystem& fileSystem, const UnicodeString& fileName, TcwsFileOpenMode mode)>;

class IcwsFileSystem : public virtual IInterface {
public:
    // The full path of the name; relative names are resolved against the current directory. The
    // empty string for a name that cannot name a file.
    virtual UnicodeString ResolveFilePath(const UnicodeString& fileName) const = 0;
    // The name itself when that file exists; otherwise, for a relative name, the first search
    // path joined with it that exists; otherwise the empty string.
    virtual UnicodeString LocateFile(const UnicodeString& fileName) const = 0;
    virtual bool FileExists(const UnicodeString& fileName) const = 0;
    virtual bool DirectoryExists(const UnicodeString& directory) const = 0;
    // False when the directory could not be made (or already exists).
    virtual bool CreateDirectory(const UnicodeString& directory) = 0;
    // Makes the directory and any missing parents; true when the directory exists afterwards.
    virtual bool ForceDirectories(const UnicodeString& directory) = 0;

    // Raises EFOpenError or EFCreateError when the file cannot be opened, except in
    // fomSequentialRead, which answers null. A fomCreate stream replaces the file by its complete
    // content when it commits (TStream::Commit, or its destruction when nothing failed); until
    // then the file is untouched.
    virtual std::unique_ptr<TStream> OpenFile(const UnicodeString& fileName, TcwsFileOpenMode mode) = 0;
    // The decoded text, or the empty string when the file cannot be opened. Content that is not
    // valid text raises EConvertError.
    virtual UnicodeString ReadTextFile(const UnicodeString& fileName) = 0;
    // Replaces the file by the text in UTF-8, after the UTF-8 byte-order mark unless withoutBom.
    // Raises EcwsFileSystemException "SaveTextFile cannot open stream" when the file cannot be
    // written; the file is then unchanged.
    virtual void SaveTextFile(const UnicodeString& fileName, const UnicodeString& text, bool withoutBom) = 0;

    virtual const std::vector<UnicodeString>& SearchPaths() const = 0;
    virtual void SetSearchPaths(std::vector<UnicodeString> paths) = 0;
    virtual void SetOnFileOpened(TcwsFileOpenedEvent handler) = 0;
};

// Search paths, the open observer and the text operations, over the operations a concrete file
// system supplies.
class TcwsBaseFileSystem : public TInterfacedSelfObject, public IcwsFileSystem {
public:
    std::unique_ptr<TStream> OpenFile(const UnicodeString& fileName, TcwsFileOpenMode mode) final;
    UnicodeString ReadTextFile(const UnicodeString& fileName) override;
    void SaveTextFile(const UnicodeString& fileName, const UnicodeString& text, bool withoutBom) override;

    const std::vector<UnicodeString>& SearchPaths() const override { return searchPaths_; }
    void SetSearchPaths(std::vector<UnicodeString> paths) override { searchPaths_ = std::move(paths); }
    void SetOnFileOpened(TcwsFileOpenedEvent handler) override { onFileOpened_ = std::move(handler); }

    std::u16string_view ClassName() const noexcept override { return u"TcwsBaseFileSystem"; }

protected:
    // OpenFile without the observer; the mode is valid.
    virtual std::unique_ptr<TStream> DoOpenFile(const UnicodeString& fileName, TcwsFileOpenMode mode) = 0;

private:
    std::vector<UnicodeString> searchPaths_;
    TcwsFileOpenedEvent onFileOpened_;
};

// Operating-system files; restricts nothing. Names are absolute when they start with "/".
class TcwsOSFileSystem : public TcwsBaseFileSystem {
public:
    UnicodeString ResolveFilePath(const UnicodeString& fileName) const override;
    UnicodeString LocateFile(const UnicodeString& fileName) const override;
    bool FileExists(const UnicodeString& fileName) const override;
    bool DirectoryExists(const UnicodeString& directory) const override;
    bool CreateDirectory(const UnicodeString& directory) override;
    bool ForceDirectories(const UnicodeString& directory) override;

    std::u16string_view ClassName() const noexcept override { return u"TcwsOSFileSystem"; }

protected:
    std::unique_ptr<TStream> DoOpenFile(const UnicodeString& fileName, TcwsFileOpenMode mode) override;
};

// The host component that hands out file systems, one per compilation or run. The default is the
// operating-system file system; a host overrides AllocateFileSystem to supply another.
class TcwsCustomFileSystem {
public:
    TcwsCustomFileSystem() = default;
    TcwsCustomFileSystem(const TcwsCustomFileSystem&) = delete;
    TcwsCustomFileSystem& operator=(const TcwsCustomFileSystem&) = delete;
    virtual ~TcwsCustomFileSystem() = default;

    virtual Ref<IcwsFileSystem> AllocateFileSystem();
};

} // namespace cws
