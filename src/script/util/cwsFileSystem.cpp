/*
 * Opens, finds and creates files for the engine. An open goes through OpenFile, which checks the
 * mode, has the concrete system's DoOpenFile make the stream and then tells the observer; the text
 * operations take the same path, so the observer sees them too. Existence queries run stat on the
 * converted name, and a name that cannot be converted counts as missing. The search paths serve
 * LocateFile; opening a file does not consult them.
 */
#include "script/util/cwsFileSystem.h"

#include <sys/stat.h>

#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include "script/util/cwsExceptions.h"
#include "script/util/cwsStream.h"
#include "script/util/cwsTextFile.h"

namespace cws {

namespace {

// stat follows symbolic links, so a link is judged by its target and a dangling one counts as
// missing. st is filled only when the answer is true.
bool statName(const UnicodeString& name, struct stat& st) {
    std::string path;
    return !name.isEmpty() && toOsFileName(name, path) && ::stat(path.c_str(), &st) == 0;
}

} // namespace

// ---- TcwsBaseFileSystem

std::unique_ptr<TStream> TcwsBaseFileSystem::OpenFile(const UnicodeString& fileName, TcwsFileOpenMode mode) {
    // An enum parameter can carry a number cast from elsewhere; this check is what lets DoOpenFile
    // rely on a valid mode. Mode 4, for example, raises here.
    if (mode < fomReadOnly || mode > fomSequentialRead)
        throw EArgumentOutOfRangeException(u8s("Invalid file open mode " + std::to_string(int(mode))));
    std::unique_ptr<TStream> stream = DoOpenFile(fileName, mode);
    if (stream && onFileOpened_) onFileOpened_(*this, fileName, mode);
    return stream;
}

UnicodeString TcwsBaseFileSystem::ReadTextFile(const UnicodeString& fileName) {
    std::unique_ptr<TStream> stream = OpenFile(fileName, fomSequentialRead);
    if (!stream) return {};
    std::string bytes = stream->ReadAll();
    try {
        return decodeTextBytes(bytes);
    } catch (const EConvertError& e) {
        // Raised again as the same type, so handlers for EConvertError still match, now with the
        // file named.
        throw EConvertError(e.Message() + u8s(" in file \"") + fileName + u"\"");
    }
}

void TcwsBaseFileSystem::SaveTextFile(const UnicodeString& fileName, const UnicodeString& text, bool withoutBom) {
    static constexpr std::string_view kCannotOpen = "SaveTextFile cannot open stream";
    std::unique_ptr<TStream> stream;
    try {
        stream = OpenFile(fileName, fomCreate);
    } catch (const EStreamError&) {
        // The system's reason stays reachable through std::rethrow_if_nested.
        std::throw_with_nested(EcwsFileSystemException(kCannotOpen));
    }
    if (!stream) throw EcwsFileSystemException(kCannotOpen);
    std::string bytes = encodeTextBytes(text, withoutBom);
    stream->Write(bytes.data(), bytes.size());
    stream->Commit();
}

// ---- TcwsOSFileSystem

UnicodeString TcwsOSFileSystem::ResolveFilePath(const UnicodeString& fileName) const {
    std::string path;
    if (fileName.isEmpty() || !toOsFileName(fileName, path)) return {};
    std::error_code error;
    // The file need not exist. lexically_normal then folds dots by text alone, without looking at
    // links: "/a/b/../c" becomes "/a/c".
    std::filesystem::path full = std::filesystem::absolute(path, error);
    if (error)
        throw EcwsFileSystemException(u8s("Cannot resolve \"") + fileName + u8s("\". " + error.message()));
    return UnicodeString::fromUtf8(full.lexically_normal().native());
}

UnicodeString TcwsOSFileSystem::LocateFile(const UnicodeString& fileName) const {
    if (fileName.isEmpty()) return {};
    if (FileExists(fileName)) return fileName;
    if (fileName[0] == u'/') return {};
    for (const UnicodeString& directory : SearchPaths()) {
        // An empty entry would turn the name into an absolute one.
        if (directory.isEmpty()) continue;
        UnicodeString candidate = directory;
        // Adds a separator only where one is lacking: "inc" and "inc/" both give "inc/a.h" for
        // "a.h".
        if (directory[directory.length() - 1] != u'/') candidate += u'/';
        candidate += fileName;
        if (FileExists(candidate)) return candidate;
    }
    return {};
}

bool TcwsOSFileSystem::FileExists(const UnicodeString& fileName) const {
    struct stat st;
    // Whatever is not a directory counts as a file, devices and pipes included.
    return statName(fileName, st) && !S_ISDIR(st.st_mode);
}

bool TcwsOSFileSystem::DirectoryExists(const UnicodeString& directory) const {
    struct stat st;
    return statName(directory, st) && S_ISDIR(st.st_mode);
}

bool TcwsOSFileSystem::CreateDirectory(const UnicodeString& directory) {
    std::string path;
    // mkdir makes one level, so a missing parent fails; the process umask reduces the 0777.
    return !directory.isEmpty() && toOsFileName(directory, path) && ::mkdir(path.c_str(), 0777) == 0;
}

bool TcwsOSFileSystem::ForceDirectories(const UnicodeString& directory) {
    std::string path;
    if (directory.isEmpty() || !toOsFileName(directory, path)) return false;
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // The error is left unread because the directory's existence afterwards is the answer, whoever
    // made it.
    return DirectoryExists(directory);
}

std::unique_ptr<TStream> TcwsOSFileSystem::DoOpenFile(const UnicodeString& fileName, TcwsFileOpenMode mode) {
    switch (mode) {
    case fomReadOnly: return std::make_unique<TFileStream>(fileName, fsmRead);
    case fomWrite: return std::make_unique<TFileStream>(fileName, fsmWrite);
    case fomCreate: return std::make_unique<TReplacingFileStream>(fileName);
    case fomSequentialRead:
        // Turns the open error into null, which ReadTextFile in turn answers as empty text.
        try {
            return std::make_unique<TFileStream>(fileName, fsmSequentialRead);
        } catch (const EStreamError&) {
            return nullptr;
        }
    }
    return nullptr;
}

// ---- TcwsCustomFileSystem

Ref<IcwsFileSystem> TcwsCustomFileSystem::AllocateFileSystem() {
    return Ref<IcwsFileSystem>(new TcwsOSFileSystem());
}

} // namespace cws
