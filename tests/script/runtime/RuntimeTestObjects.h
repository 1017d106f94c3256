// Script-like objects for the runtime tests: they record when they die and may run code then, as
// a script object's destructor can.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "script/util/cwsInterfacedSelf.h"

namespace cws::testing {

class TTracedObject : public TInterfacedSelfObject {
public:
    TTracedObject(std::vector<std::string>* deaths, std::string name, std::function<void()> onDeath = {})
        : deaths_(deaths), name_(std::move(name)), onDeath_(std::move(onDeath)) {}
    ~TTracedObject() override {
        if (deaths_) deaths_->push_back(name_);
        if (onDeath_) onDeath_();
    }
    std::u16string_view ClassName() const noexcept override { return u"TTracedObject"; }

private:
    std::vector<std::string>* deaths_;
    std::string name_;
    std::function<void()> onDeath_;
};

// The IInterface of an object, as a cell holds it.
inline IInterface* asInterface(TInterfacedSelfObject* object) { return static_cast<IGetSelf*>(object); }

} // namespace cws::testing
