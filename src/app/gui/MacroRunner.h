// Runs macros against the page off the user-interface thread, so that the window stays responsive:
// the Editor object reaches the page control through a proxy that carries each call back to this
// thread. A run's changes to the page form one undo step.
#pragma once

#include <atomic>
#include <memory>
#include <thread>

#include <QObject>
#include <QTimer>
#include <QString>

#include "script/util/cwsUnicodeString.h"

namespace plumet {

class TEditorControl;

class TMacroRunner final : public QObject {
    Q_OBJECT

public:
    // The page control belongs to the window and outlives the runner.
    explicit TMacroRunner(TEditorControl& page, QObject* parent = nullptr);
    ~TMacroRunner() override;

    bool IsRunning() const { return running_; }
    // notationIndex as the notation chooser counts: 0 Markdown-style, 1 PukiWiki-style, 2 Text.
    void Start(const cws::UnicodeString& macro, int notationIndex);
    // Ends the run in progress at its next statement; the page keeps what it changed.
    void Stop();

signals:
    // The message pane's text for the run, on this thread once the run is over.
    void Finished(const QString& messages);

private:
    void finish(const QString& messages);

    struct TParts;
    std::unique_ptr<TParts> parts_;
    TEditorControl& page_;
    std::thread worker_;
    std::atomic<bool> running_{false};
    bool stopped_ = false;
};

} // namespace plumet
