/*
 * Runs a call at once on the owner's thread; from another thread, queues it there and waits.
 */
#include "app/gui/QtControlThread.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

namespace plumet {

void TQtControlThread::Run(const std::function<void()>& call) {
    if (QThread::currentThread() == owner_.thread()) {
        call();
        return;
    }
    // Blocking keeps the captured reference valid; on the owner's own thread it would deadlock.
    QMetaObject::invokeMethod(&owner_, [&call] { call(); }, Qt::BlockingQueuedConnection);
}

} // namespace plumet
