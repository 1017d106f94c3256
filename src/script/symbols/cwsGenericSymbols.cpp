/*
 * Keeps a generic's parameters, operator results and specialisations, and turns argument lists
 * into names and lookup keys. KeyOf makes the key under which FindSpecialization looks;
 * AddSpecialization registers an entry before there is a type to put in it, and DropSpecialization
 * takes it out again. Parameters and operator results both point back to their generic through
 * Owner, which GenericOwnerOf reads.
 */
#include "script/symbols/cwsGenericSymbols.h"

#include "script/symbols/cwsRecordSymbols.h"
#include "script/symbols/cwsSymbolTable.h"
#include "script/util/cwsUnicode.h"

#include <algorithm>

namespace cws {

UnicodeString TGenericConstraintRecord::Refusal(const TTypeSymbol& argument) const {
    // The argument is resolved first, so an alias of a record satisfies the constraint as well.
    if (dynamic_cast<const TRecordSymbol*>(argument.ResolvedType())) return {};
    return UnicodeString(u"record");
}

UnicodeString TGenericConstraintType::Refusal(const TTypeSymbol& argument) const {
    if (Type && argument.MatchesType(Type)) return {};
    return Type ? Type->Name : UnicodeString();
}

TGenericSymbol::~TGenericSymbol() = default;

UnicodeString TGenericSymbol::ShortText() const {
    std::u16string text(Name.view());
    text += u'<';
    for (size_t i = 0; i < parameters_.size(); ++i) {
        if (i) text += u',';
        text += parameters_[i]->Name.isEmpty() ? parameters_[i]->ShortText().view() : parameters_[i]->Name.view();
    }
    text += u'>';
    return UnicodeString(text);
}

// The table is made with the first parameter and ParameterTable() dereferences it, so that
// accessor needs an AddParameter before it. The move into the vector comes last because it empties
// the local reference.
void TGenericSymbol::AddParameter(Ref<TGenericTypeParameterSymbol> parameter) {
    if (!parameterTable_) parameterTable_ = makeRef<TSymbolTable>();
    parameter->Owner = this;
    parameterTable_->Adopt(parameter.get());
    parameters_.push_back(std::move(parameter));
}

TGenericTypeParameterSymbol* TGenericSymbol::FindParameter(std::u16string_view name) const {
    for (const auto& parameter : parameters_)
        if (sameNames(parameter->Name, name)) return parameter.get();
    return nullptr;
}

UnicodeString TGenericSymbol::SpecializedName(const std::vector<TTypeSymbol*>& arguments) const {
    std::u16string text(Name.view());
    text += u'<';
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i) text += u',';
        // An anonymous argument type (array of T) has no name: its description stands in.
        text += arguments[i]->Name.isEmpty() ? arguments[i]->ShortText().view() : arguments[i]->Name.view();
    }
    text += u'>';
    return UnicodeString(text);
}

// The address separates namesakes: two types called TItem at 4096 and 8192 give "TItem:4096;" and
// "TItem:8192;". A key is therefore meaningful only while its argument types live.
UnicodeString TGenericSymbol::KeyOf(const std::vector<TTypeSymbol*>& arguments) {
    std::u16string key;
    for (TTypeSymbol* argument : arguments) {
        key += argument->Name.view();
        key += u':';
        const std::string identity = std::to_string(reinterpret_cast<uintptr_t>(argument));
        key.append(identity.begin(), identity.end());
        key += u';';
    }
    return UnicodeString(key);
}

TGenericTypeParameterSymbol* TGenericSymbol::BinaryOpResult(std::u16string_view operatorText, const TTypeSymbol* left,
                                                            const TTypeSymbol* right) {
    std::u16string name(ShortTextOf(left).view());
    name += u' ';
    name += operatorText;
    name += u' ';
    name += ShortTextOf(right).view();
    // Generic types match by identity, so a repeated "T + T" has to return the same symbol, or its
    // two results would not match each other.
    for (const auto& result : operatorResults_)
        if (result->Name.view() == name) return result.get();
    auto result = makeRef<TGenericTypeParameterSymbol>(UnicodeString(name));
    result->Owner = this;
    operatorResults_.push_back(result);
    return result.get();
}

// The pointer leads into the vector, so adding or dropping an entry can leave it dangling.
TGenericSymbol::TSpecialization* TGenericSymbol::FindSpecialization(const UnicodeString& key) {
    for (auto& entry : specializations_)
        if (entry.Key == key) return &entry;
    return nullptr;
}

void TGenericSymbol::AddSpecialization(const UnicodeString& key, const std::vector<TTypeSymbol*>& arguments,
                                       const TScriptPos& pos) {
    // Appends without looking for the key: callers search first, since with two entries of one key
    // FindSpecialization returns only the earlier.
    specializations_.push_back({key, arguments, pos, nullptr});
}

void TGenericSymbol::DropSpecialization(const UnicodeString& key) {
    std::erase_if(specializations_, [&](const TSpecialization& entry) { return entry.Key == key; });
}

TGenericSymbol* GenericOwnerOf(const TTypeSymbol* type) {
    if (auto* parameter = dynamic_cast<const TGenericTypeParameterSymbol*>(type)) return parameter->Owner;
    return nullptr;
}

} // namespace cws
