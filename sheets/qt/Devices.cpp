// Loading the kestrel_devices module on first use.
#include "sheets/qt/Devices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace kestrel {

namespace {

// The module next to the program comes first; the one the build made is where programs run
// from the build folder (the tests) find it.
QLibrary* LoadedModule(QString& problem) {
    // Both statics outlive the call, so loading is tried once per run: a success hands out the
    // same module again, and a failure is repeated from the stored text without another look at
    // the disk.
    static QLibrary* module = nullptr;
    static QString failure;
    if (module == nullptr && failure.isEmpty()) {
        const QString built = QString::fromUtf8(KESTREL_DEVICES_MODULE);
        QStringList candidates;
        // applicationDirPath needs the application object; without one only the built path is
        // tried.
        if (QCoreApplication::instance() != nullptr)
            candidates << QDir(QCoreApplication::applicationDirPath())
                              .filePath(QFileInfo(built).fileName());
        candidates << built;
        for (const QString& path : candidates) {
            // A missing candidate leaves failure empty, so the "is missing" text appears only when
            // no candidate existed.
            if (!QFileInfo::exists(path)) continue;
            auto* library = new QLibrary(path);
            if (library->load()) {
                module = library;
                break;
            }
            // A later candidate may still load; failure then stays set but goes unused, because it
            // is reported only while module is null.
            failure = library->errorString();
            delete library;
        }
        if (module == nullptr && failure.isEmpty())
            failure = QStringLiteral("%1 is missing").arg(QFileInfo(built).fileName());
    }
    if (module == nullptr)
        problem = QStringLiteral("the printing module could not be loaded (%1)").arg(failure);
    return module;
}

template <typename Function> Function* Resolve(const char* symbol, QString& problem) {
    QLibrary* module = LoadedModule(problem);
    if (module == nullptr) return nullptr;
    // The compiler cannot check this cast: the alias in Devices.h and the exported function must
    // change together.
    auto* function = reinterpret_cast<Function*>(module->resolve(symbol));
    if (function == nullptr)
        problem = QStringLiteral("the printing module has no %1").arg(QString::fromLatin1(symbol));
    return function;
}

} // namespace

QString PrintPageOnDefaultPrinter(const QString& jobName, const DrawPage& draw) {
    QString problem;
    auto* print = Resolve<devices::PrintFunction>(devices::PrintSymbol, problem);
    // Resolve fills problem whenever it returns null, so an empty result still means that the page
    // was drawn.
    return print != nullptr ? print(jobName, draw) : problem;
}

QString WriteSvgPage(QIODevice& out, int dpi, const QSize& size, const QRect& printable,
                     const DrawPage& draw) {
    QString problem;
    auto* svg = Resolve<devices::SvgFunction>(devices::SvgSymbol, problem);
    return svg != nullptr ? svg(out, dpi, size, printable, draw) : problem;
}

} // namespace kestrel
