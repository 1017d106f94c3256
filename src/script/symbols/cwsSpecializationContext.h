// What symbols need from a generic specialisation while it copies them.
#pragma once

#include <string_view>

namespace cws {

class TSpecializationContext {
public:
    virtual ~TSpecializationContext() = default;
    // Records "Specialization of %s is not supported yet" for a symbol kind.
    virtual void ReportUnsupported(std::u16string_view className) = 0;
};

} // namespace cws
