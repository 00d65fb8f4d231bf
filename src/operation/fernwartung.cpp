#include "fernwartung.h"

#include "formfehler.h"
#include "plattform.h"
#include "prozesshelfer.h"

#include <QFileInfo>

namespace {
const QString Fernwartungsprogramm = QStringLiteral("rustdesk");
}

void FernwartungStarten(QWidget* owner)
{
    const QFileInfo programm(Plattform::ProgrammOrdner() + Fernwartungsprogramm);
    // A file that cannot be run is as good as none: the start would fail without a word.
    if (!programm.isFile() || !programm.isExecutable()) {
        TFormFehler::Zeigen(owner, QStringLiteral("Fernwartung   ---   Meldung"),
                            QStringLiteral("Modul Rustdesk ist NICHT vorhanden!"));
        return;
    }
    ExecuteFile(programm.absoluteFilePath(), QString(), programm.absolutePath() + QLatin1Char('/'));
}
