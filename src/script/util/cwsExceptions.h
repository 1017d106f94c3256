// The exception root and the platform errors the engine raises. Each class answers its own name
// as text, because several messages print it.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "script/util/cwsUnicodeString.h"

namespace cws {

// Keeps the message as a UnicodeString and derives the UTF-8 form on demand. The pointer what()
// returns normally points into this object, so it is good until the next SetMessage or the
// object's end. ClassName is virtual so that a handler holding a base reference still gets the
// raised class's name.
class Exception : public std::exception {
public:
    explicit Exception(UnicodeString message) : message_(std::move(message)) {}
    explicit Exception(std::string_view utf8Message) : message_(UnicodeString::fromUtf8(utf8Message)) {}
    explicit Exception(const char* utf8Message) : Exception(std::string_view(utf8Message)) {}

    const UnicodeString& Message() const noexcept { return message_; }
    // what() converts only while utf8_ is empty; without the clear it would go on returning the
    // old text.
    void SetMessage(UnicodeString message) { message_ = std::move(message); utf8_.clear(); }
    virtual std::u16string_view ClassName() const noexcept { return u"Exception"; }
    const char* what() const noexcept override;

private:
    UnicodeString message_;
    // Mutable because the const what() fills it; empty means not converted yet.
    mutable std::string utf8_;
};

// Inherits the parent's constructors and turns the name into a UTF-16 literal, so EDivByZero
// answers u"EDivByZero". The use supplies the closing semicolon.
#define CWS_EXCEPTION_CLASS(Name, Parent)                                              \
    class Name : public Parent {                                                        \
    public:                                                                             \
        using Parent::Parent;                                                           \
        std::u16string_view ClassName() const noexcept override { return u"" #Name; }  \
    }

CWS_EXCEPTION_CLASS(EConvertError, Exception);
CWS_EXCEPTION_CLASS(EAbort, Exception);
CWS_EXCEPTION_CLASS(EOutOfMemory, Exception);
CWS_EXCEPTION_CLASS(ENotSupportedException, Exception);
CWS_EXCEPTION_CLASS(EArgumentException, Exception);
CWS_EXCEPTION_CLASS(EArgumentOutOfRangeException, EArgumentException);
CWS_EXCEPTION_CLASS(EListError, Exception);

CWS_EXCEPTION_CLASS(EExternal, Exception);
// Integer and floating-point errors are separate branches: catching EIntError takes EDivByZero but
// not EZeroDivide.
CWS_EXCEPTION_CLASS(EIntError, EExternal);
CWS_EXCEPTION_CLASS(EDivByZero, EIntError);
CWS_EXCEPTION_CLASS(ERangeError, EIntError);
CWS_EXCEPTION_CLASS(EIntOverflow, EIntError);
CWS_EXCEPTION_CLASS(EMathError, EExternal);
CWS_EXCEPTION_CLASS(EInvalidOp, EMathError);
CWS_EXCEPTION_CLASS(EZeroDivide, EMathError);
CWS_EXCEPTION_CLASS(EOverflow, EMathError);
CWS_EXCEPTION_CLASS(EUnderflow, EMathError);

CWS_EXCEPTION_CLASS(EVariantError, Exception);
CWS_EXCEPTION_CLASS(EVariantTypeCastError, EVariantError);
CWS_EXCEPTION_CLASS(EVariantOverflowError, EVariantError);

CWS_EXCEPTION_CLASS(EStreamError, Exception);
// SaveTextFile catches EStreamError, so the open and create errors must stay below it to be
// wrapped.
CWS_EXCEPTION_CLASS(EFileStreamError, EStreamError);
CWS_EXCEPTION_CLASS(EFOpenError, EFileStreamError);
CWS_EXCEPTION_CLASS(EFCreateError, EFileStreamError);

CWS_EXCEPTION_CLASS(ETightListOutOfBound, Exception);
// Not an EStreamError: handlers for stream errors let it pass.
CWS_EXCEPTION_CLASS(EcwsFileSystemException, Exception);

} // namespace cws
