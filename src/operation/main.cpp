#include "dmtarvelspiel.h"
#include "formtarvelspiel.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Plattform::BibliothekspfadSetzen(Plattform::ProgrammOrdner() + QStringLiteral("firebird"));
    TFormTarvelSpiel form;
    DMTarvelSpiel = new TDMTarvelSpiel(&app);
    Spielflaeche = QStringLiteral("0");
    form.show();
    QTimer::singleShot(0, &form, [&form] { form.FormActivate(); });
    return app.exec();
}
