// Checks a library's registrations against its table: names, parameters and results (the long
// text), flags, method names bound to the first parameter's type, and registration order.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "script/lib/cwsFunctions.h"
#include "script/lib/cwsSystemUnit.h"
#include "script/symbols/cwsHelperSymbols.h"
#include "script/symbols/cwsMethodSymbols.h"
#include "script/symbols/cwsSymbolTable.h"

namespace cws::libtest {

struct Registration {
    const char* longText;  // the routine's long text: name, parameters and result
    const char* flags;     // "S" stateless, "O" overloaded, "D" deprecated
    const char* methodName;
};

inline std::string flagsOf(const TFuncSymbol& routine) {
    std::string flags;
    if (routine.IsPure()) flags += 'S';
    if (routine.IsOverloaded()) flags += 'O';
    if (routine.IsDeprecated()) flags += routine.DeprecationNote == u"!" ? "D" : "D(with a note)";
    return flags;
}

// The name of a long text: what stands before "(" or ":", after the kind word.
inline std::u16string nameOf(const char* longText) {
    std::string text(longText);
    text = text.substr(text.find(' ') + 1);
    return std::u16string(UnicodeString::fromUtf8(text.substr(0, text.find_first_of("(:"))).view());
}

inline void ExpectRegistrations(std::span<const Registration> registrations) {
    RegisterBuiltinLibraries();
    auto system = makeRef<TSystemSymbols>();
    Ref<TStaticSymbolTable> internal = TInternalUnit::Instance().BuildUnitTable(*system);

    // The registrations of each name, in registration order.
    std::vector<std::u16string> seen;
    for (const Registration& expected : registrations) {
        const std::u16string name = nameOf(expected.longText);
        size_t earlier = 0;
        for (const std::u16string& s : seen) earlier += s == name;
        seen.push_back(name);

        std::vector<TFuncSymbol*> routines;
        internal->EachLocalNamed(name, [&](TSymbol* symbol) {
            if (auto* routine = dynamic_cast<TFuncSymbol*>(symbol)) routines.push_back(routine);
            return false;
        });
        ASSERT_LT(earlier, routines.size()) << expected.longText;
        TFuncSymbol& routine = *routines[earlier];
        EXPECT_EQ(routine.LongText().toUtf8(), expected.longText);
        EXPECT_EQ(flagsOf(routine), expected.flags) << expected.longText;
        auto* magic = dynamic_cast<TMagicFuncSymbol*>(&routine);
        ASSERT_NE(magic, nullptr) << expected.longText;
        EXPECT_EQ(magic->HelperMethodName.toUtf8(), expected.methodName) << expected.longText;

        // A method name is an alias of the routine in the unnamed helper of its first parameter's type.
        if (*expected.methodName) {
            bool bound = false;
            internal->EachLocalHelper(routine.Param(0)->TypeRef, [&](TSymbol* symbol) {
                auto* helper = dynamic_cast<THelperSymbol*>(symbol);
                if (!helper) return false;
                helper->Members()->EachLocalNamed(UnicodeString::fromUtf8(expected.methodName).view(), [&](TSymbol* member) {
                    auto* alias = dynamic_cast<TAliasMethodSymbol*>(member);
                    bound = bound || (alias && alias->AliasTarget == &routine);
                    return false;
                });
                return false;
            });
            EXPECT_TRUE(bound) << expected.longText;
        }
    }
    // No other routine of these names.
    for (const std::u16string& name : seen) {
        size_t registered = 0, found = 0;
        for (const std::u16string& s : seen) registered += s == name;
        internal->EachLocalNamed(name, [&](TSymbol* symbol) {
            found += dynamic_cast<TFuncSymbol*>(symbol) != nullptr;
            return false;
        });
        EXPECT_EQ(found, registered) << UnicodeString(name).toUtf8();
    }
}

} // namespace cws::libtest
