// "Fernwartung": the program folder's remote-support program, here a small script that
// records where and with what it ran.
#include "dialoghilfe.h"
#include "fernwartung.h"
#include "plattform.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using Testhilfe::TAntworter;

namespace {

// The script writes its physical working folder (pwd -P resolves links) and its argument count
// ($#) into lauf.txt in the folder it runs in. That file shows both where the program was started
// and with how many arguments.
const QString Skript = QStringLiteral("#!/bin/sh\n"
                                      "echo \"$(pwd -P) $#\" > lauf.txt\n");

// Writes the text as UTF-8 and then sets all permissions explicitly. The result is false only when
// the file cannot be opened or the permissions cannot be set; the write itself is not checked.
bool schreiben(const QString& datei, const QString& inhalt, bool ausfuehrbar)
{
    QFile f(datei);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(inhalt.toUtf8());
    f.close();
    // Without ausfuehrbar the file is read/write for the owner and read-only for everyone else, so
    // no one may execute it.
    QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    if (ausfuehrbar)
        p |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    return QFile::setPermissions(datei, p);
}

} // namespace

// Each test gets a new temporary folder, which the platform uses as the program folder for the
// length of that test.
class TstFernwartung : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_ordner;
    QString ordner() const { return m_ordner->path() + "/"; }

private slots:
    void init()
    {
        // A fresh QTemporaryDir per test and per data row, so a lauf.txt or program file from one
        // row cannot be seen by the next.
        m_ordner = std::make_unique<QTemporaryDir>();
        Plattform::SetzeProgrammOrdner(ordner());
    }
    void cleanup()
    {
        // The program folder is reset before the temporary folder is deleted, so the platform
        // setting never refers to a removed folder.
        Plattform::SetzeProgrammOrdner({});
        m_ordner.reset();
    }

    // Started without arguments in the program folder (from any working folder of ours).
    void startet()
    {
        QVERIFY(schreiben(ordner() + "rustdesk", Skript, true));
        TAntworter antworter;
        const QString vorher = QDir::currentPath();
        // The current folder is moved elsewhere, so a program started in the caller's working
        // folder would write lauf.txt outside the program folder and fail the comparison below.
        QDir::setCurrent(QDir::tempPath());
        FernwartungStarten(nullptr);
        QDir::setCurrent(vorher);
        QFile lauf(ordner() + "lauf.txt");
        QElapsedTimer uhr;
        uhr.start();
        // The program runs on its own, so this polls every 20 ms for up to 5 s. The shell creates
        // lauf.txt empty before echo fills it, which is why the file must also be non-empty.
        while (!(lauf.exists() && lauf.size() > 0) && uhr.elapsed() < 5000)
            QTest::qWait(20);
        QVERIFY(lauf.open(QIODevice::ReadOnly));
        // The canonical path matches what pwd -P prints when the temporary folder lies behind a
        // link; " 0" means the program received no arguments.
        QCOMPARE(QString::fromUtf8(lauf.readAll()).trimmed(),
                 QDir(ordner()).canonicalPath() + " 0");
        // A successful start shows no dialog at all.
        QCOMPARE(antworter.Dialoge.size(), 0);
    }

    // Without a program that can run: the message, nothing started.
    void fehlt_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::newRow("missing") << "fehlt";
        QTest::newRow("not executable") << "nicht ausfuehrbar";
        QTest::newRow("a folder") << "ordner";
        QTest::newRow("other name") << "anderer Name";
    }
    void fehlt()
    {
        QFETCH(QString, fall);
        // The row "fehlt" creates nothing. "anderer Name" creates only rustdesk.exe, so only the
        // exact file name counts as the program.
        if (fall == "nicht ausfuehrbar")
            QVERIFY(schreiben(ordner() + "rustdesk", Skript, false));
        else if (fall == "ordner")
            QVERIFY(QDir(ordner()).mkdir("rustdesk"));
        else if (fall == "anderer Name")
            QVERIFY(schreiben(ordner() + "rustdesk.exe", Skript, true));
        TAntworter antworter;
        FernwartungStarten(nullptr);
        // Gives any wrongly started program time to write lauf.txt before its absence is checked.
        QTest::qWait(200);
        QCOMPARE(antworter.Texte(), QStringList{"Fernwartung   ---   Meldung | Modul Rustdesk ist NICHT vorhanden!"});
        QCOMPARE(antworter.Knoepfe, QStringList{"Abbrechen"});
        QVERIFY(!QFile::exists(ordner() + "lauf.txt"));
    }
};

QTEST_MAIN(TstFernwartung)

#include "tst_fernwartung.moc"
