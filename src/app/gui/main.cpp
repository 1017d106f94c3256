// plumet [PAGE] [--macro MACRO] [--screenshot PNG]: the window, with the page and the macro loaded
// from files when given. --screenshot runs the macro, saves a picture of the window and quits
// (the README's picture is made this way).
#include <QApplication>
#include <QTimer>

#include "app/gui/MainWindow.h"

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

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const TArguments args = parse(QApplication::arguments());
    plumet::TfrmMain window;
    if (!args.Page.isEmpty()) window.OpenPage(args.Page);
    if (!args.Macro.isEmpty()) window.OpenMacro(args.Macro);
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
