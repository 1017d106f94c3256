// Format with any pattern and arguments: the first part is the pattern, each further part one
// argument whose first byte says its kind (integer, float, string, Boolean).
// Past the memory bound (a width taken from an argument) the call fails as it would in a run.
#include "FuzzInput.h"

#include <cstring>

#include "script/util/cwsExceptions.h"
#include "script/util/cwsFormat.h"
#include "script/util/cwsMemoryBudget.h"
#include "script/util/cwsVariant.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto parts = plumet::fuzz::Parts(plumet::fuzz::Bytes(data, size), 6);
    std::vector<cws::Variant> args;
    for (size_t i = 1; i < parts.size(); ++i) {
        std::string_view part = parts[i];
        if (part.empty()) continue;
        const char kind = part[0];
        part.remove_prefix(1);
        int64_t bits = 0;
        std::memcpy(&bits, part.data(), part.size() < sizeof bits ? part.size() : sizeof bits);
        switch (kind % 4) {
        case 0: args.emplace_back(bits); break;
        case 1: {
            double value;
            std::memcpy(&value, &bits, sizeof value);
            args.emplace_back(value);
            break;
        }
        case 2: args.emplace_back(plumet::fuzz::Text(part)); break;
        default: args.emplace_back(bits != 0); break;
        }
    }
    // A width taken from an argument may ask for any length: as in a run, memory is bounded.
    cws::TMemoryBudget budget(int64_t(256) << 20);
    cws::TMemoryBudgetScope scope(&budget);
    try {
        (void)cws::Format(plumet::fuzz::Text(parts[0]).view(), args);
    } catch (const cws::Exception&) {
    } catch (const std::bad_alloc&) {
    }
    return 0;
}
