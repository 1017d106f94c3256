/*
 * Runs a macro on a worker thread and reports its messages once it is over. Start opens the page's
 * undo block and launches the thread, whose last act is to queue finish on the runner's own
 * thread; finish joins the worker, closes the block, clears running_ and then emits Finished.
 * While running_ is set a second Start is ignored, so each block opened is closed by its own run.
 */
#include "app/gui/MacroRunner.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "app/MacroHost.h"
#include "app/RunCommand.h"
#include "app/RunThread.h"
#include "app/gui/QtControlThread.h"
#include "app/gui/QtText.h"
#include "editor/EditorControlProxy.h"

namespace plumet {

// Declaration order matters: Proxy is built on Thread and Host on Proxy, and destruction goes the
// other way round.
struct TMacroRunner::TParts {
    TParts(TEditorControl& page, QObject& owner) : Thread(owner), Proxy(page, Thread), Host(Proxy) {}
    TQtControlThread Thread;
    TEditorControlProxy Proxy;
    TMacroHost Host;
    TRunStopper Stopper;
    // A stop asked for while the run was still starting is asked again until it takes.
    QTimer StopRepeater;
};

TMacroRunner::TMacroRunner(TEditorControl& page, QObject* parent)
    : QObject(parent), parts_(std::make_unique<TParts>(page, *this)), page_(page) {
    parts_->StopRepeater.setInterval(50);
    connect(&parts_->StopRepeater, &QTimer::timeout, this, [this] { parts_->Stopper.RequestStop(); });
}

// The run calls back into this thread: it is stopped and waited for with the events flowing.
TMacroRunner::~TMacroRunner() {
    if (running_) {
        Stop();
        while (running_) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    if (worker_.joinable()) worker_.join();
}

void TMacroRunner::Stop() {
    if (!running_) return;
    stopped_ = true;
    parts_->Stopper.RequestStop();
    parts_->StopRepeater.start();
}

void TMacroRunner::Start(const cws::UnicodeString& macro, int notationIndex) {
    if (running_) return;
    running_ = true;
    stopped_ = false;
    page_.BeginUndoBlock();
    // The macro is captured by value, since the worker goes on after Start has returned.
    worker_ = std::thread([this, macro, notationIndex] {
        QString messages;
        try {
            RunOnOwnStack(kMacroStackBytes, [&] {
                TRunReport report = RunMacro(parts_->Host.Engine, parts_->Host.Editor, notationIndex, macro, &parts_->Stopper);
                messages = ToQString(report.MessageText());
            });
        } catch (const cws::Exception& e) {
            messages = ToQString(e.Message());
        } catch (const std::exception& e) {
            messages = QString::fromUtf8(e.what());
        }
        QMetaObject::invokeMethod(this, [this, messages] { finish(messages); }, Qt::QueuedConnection);
    });
}

void TMacroRunner::finish(const QString& messages) {
    if (worker_.joinable()) worker_.join();
    parts_->StopRepeater.stop();
    page_.EndUndoBlock();
    // Cleared before the signal, so that a slot may start the next run.
    running_ = false;
    emit Finished(stopped_ ? QStringLiteral("The run was stopped: the page keeps what the macro changed before.\r\n") + messages
                           : messages);
}

} // namespace plumet
