// A library that is not the program's printing library: a plain shared object, or, with
// TRIKOLAN_OFFERED_IID, a Qt plug-in that offers that interface. Any code of it that runs
// ends the process that loads it.
#include <cstdio>
#include <cstdlib>

namespace {

[[gnu::constructor]] void EndTheLoader() {
    std::fputs("a library that should have been refused ran its code\n", stderr);
    std::_Exit(70);
}

} // namespace

#ifdef TRIKOLAN_OFFERED_IID
#include <QObject>
#include <QtPlugin>

class RefusedLibrary : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TRIKOLAN_OFFERED_IID)
};

#include "RefusedLibrary.moc"
#endif
