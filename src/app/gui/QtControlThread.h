// The page control's thread for a run off the user-interface thread: each call is posted to the
// window's event loop and waited for.
#pragma once

#include "editor/EditorControlProxy.h"

class QObject;

namespace plumet {

class TQtControlThread final : public TControlThread {
public:
    // `owner` lives on the user-interface thread and outlives every run.
    explicit TQtControlThread(QObject& owner) : owner_(owner) {}
    void Run(const std::function<void()>& call) override;

private:
    QObject& owner_;
};

} // namespace plumet
