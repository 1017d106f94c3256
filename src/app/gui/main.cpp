// plumet [PAGE] [--macro MACRO] [--screenshot PNG]: the window, with the page and the macro loaded
// from files when given. --screenshot runs the macro, saves a picture of the window and quits
// (the README's picture is made this way).
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "app/cli/PageFile.h"
#include "app/gui/MainWindow.h"
#include "app/gui/QsciEditorControl.h"
#include "app/gui/QtText.h"

namespace {

struct TArguments {
    QString Page, Macro, Screenshot;
};

TArguments parse(const QStringList& args) {
    TArguments parsed;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--macro") && i + 1 < args.size()) parsed.Macro = args[++i];
        else if (args[i] == QLatin1String("--screenshot") && i + 1 < args.size()) parsed.Screenshot = args[++i];
        else parsed.Page = args[i];
    }
    return parsed;
}

// A file that cannot be read is said so, and the pane stays empty.
void load(QWidget& window, const QString& path, plumet::TEditorControl& pane) {
    if (path.isEmpty()) return;
    try {
        pane.SetText(plumet::cli::ReadTextFile(path.toStdString()).Text);
    } catch (const std::exception& e) {
        QMessageBox::warning(&window, window.windowTitle(), QString::fromUtf8(e.what()));
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const TArguments args = parse(QApplication::arguments());
    plumet::TfrmMain window;
    load(window, args.Page, window.PageControl());
    load(window, args.Macro, window.MacroControl());
    window.show();
    if (!args.Screenshot.isEmpty()) {
        QObject::connect(&window, &plumet::TfrmMain::RunFinished, &app, [&] {
            const bool saved = window.grab().save(args.Screenshot);
            QApplication::exit(saved ? 0 : 1);
        });
        QTimer::singleShot(500, &window, [&] { window.actRun->trigger(); });
    }
    return app.exec();
}
