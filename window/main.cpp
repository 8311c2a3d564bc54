#include <QApplication>
#include <QCommandLineParser>

#include "form1.h"

namespace {

// The drill as the command line asks for it: the plain ○/× with --no-hints.
temarik::DrillOptions OptionsFromCommandLine(const QApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(u"文字式のたし算・ひき算ドリル"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption noHints(
        QStringLiteral("no-hints"),
        QStringLiteral("Marks answers with the plain ○ and × alone, without help after a ×."));
    parser.addOption(noHints);
    parser.process(app);
    temarik::DrillOptions options;
    options.hints = !parser.isSet(noHints);
    return options;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Temarik"));
    QApplication::setApplicationVersion(QStringLiteral(TEMARIK_VERSION));
    // Ties the window to its desktop entry, so the desktop shows the right icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.temarik.Temarik"));
    Form1 window(OptionsFromCommandLine(app));
    window.show();
    return QApplication::exec();
}
