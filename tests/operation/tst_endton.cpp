// The end-of-time sound really plays: SDL's disk driver writes what the device plays to
// a file, and the samples written after the game clock reached 0:00 are not silence.
// A program of its own, since SDL's driver is chosen when its audio part starts.
#include "anwendung.h"
#include "audio.h"
#include "dmtarvelspiel.h"
#include "formspielen.h"
#include "tst_formspielen_hilfe.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cstdlib>

using namespace SpielTest;
using Testhilfe::Inhalt;
using Testhilfe::TestOrdner;

namespace {

// Samples (16-bit) of the file whose magnitude is above the threshold.
int lauteSamples(const QString& datei, int schwelle = 4000)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray daten = f.readAll();
    const auto* s = reinterpret_cast<const int16_t*>(daten.constData());
    int laut = 0;
    for (qsizetype i = 0; i < daten.size() / 2; ++i)
        if (std::abs(int(s[i])) > schwelle)
            ++laut;
    return laut;
}

} // namespace

class TstEndton : public QObject {
    Q_OBJECT

    QTemporaryDir m_dateien;
    std::unique_ptr<TestOrdner> m_ordner;
    std::unique_ptr<TPruefDb> m_db;
    std::unique_ptr<TDMTarvelSpiel> m_dm;
    QStringList m_fehler;

    QString geraetOeffnen(const QString& name)
    {
        const QString datei = m_dateien.filePath(name);
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(datei));
        SoundVorhanden = Audio::Initialisieren();
        return datei;
    }

    // Opens game 3, runs its clock to 0:00, lets the device play for a while and closes it.
    void spielBisNull()
    {
        TFormSpielen f;
        f.Wettbew = "1";
        f.Spiel = "3";
        f.FormActivate();
        f.SBStarten->click();
        AufZeit(f, 421'000);
        f.TimerEvent();
        QCOMPARE(f.STSpielzeit->text(), QString("0:00"));
        QTest::qWait(1500); // the disk driver writes in real time; the sound lasts 0.7 s
        f.BitBtnOK->click();
    }

private slots:
    void initTestCase()
    {
        m_ordner = std::make_unique<TestOrdner>(Inhalt::Beispiel);
        QVERIFY(m_ordner->Ok());
        bool ok = false;
        QVERIFY(Testhilfe::Isql(m_ordner->Datenbank(), ProtokollSql(), &ok).isEmpty() || ok);
        m_db = std::make_unique<TPruefDb>(m_ordner->Datenbank());
        m_dm = std::make_unique<TDMTarvelSpiel>();
        DMTarvelSpiel = m_dm.get();
        m_dm->IBDBTarvel.Open();
        Spielflaeche = "0";
        TAnwendung::SetzeFehlerProtokoll(&m_fehler);
    }

    void cleanupTestCase()
    {
        Audio::Beenden();
        TAnwendung::SetzeFehlerProtokoll(nullptr);
        m_dm.reset();
        DMTarvelSpiel = nullptr;
        m_db.reset();
        m_ordner.reset();
    }

    void init()
    {
        m_db->Sql({"update spiele set tore1 = '', tore2 = '', gespielt = 'N', spielende = null where spiel_id = '3'"});
    }

    void cleanup()
    {
        Audio::Beenden();
        QCOMPARE(m_fehler, QStringList());
    }

    // The sound of a new database is a WAV file the audio system reads and converts.
    void tonLaden()
    {
        geraetOeffnen("laden.raw");
        QVERIFY2(SoundVorhanden, qPrintable(Audio::LetzterFehler()));
        TIBQuery q(m_db->Db(), "select spielendetonblob from optionen");
        q.Open();
        const QByteArray wav = q.Blob("spielendetonblob");
        QVERIFY(wav.startsWith("RIFF"));
        const Audio::Stream s = Audio::StreamErzeugen(wav.constData(), size_t(wav.size()));
        QVERIFY(s != 0);
        QVERIFY(Audio::PositionSetzen(s, 0));
        const QByteArray kein("kein WAV");
        QCOMPARE(Audio::StreamErzeugen(kein.constData(), size_t(kein.size())), Audio::Stream(0));
        QVERIFY(!Audio::Abspielen(0, true));
        Audio::StreamFreigeben(s);
        QVERIFY(!Audio::Abspielen(s, true));
        QVERIFY(Audio::LautstaerkeSetzen(0.25f));
        QCOMPARE(Audio::Lautstaerke(), 0.25f);
        QVERIFY(!Audio::LautstaerkeSetzen(2.0f));
        QVERIFY(Audio::LautstaerkeSetzen(1.0f));
    }

    void endeDerSpielzeitKlingt()
    {
        const QString datei = geraetOeffnen("ende.raw");
        QVERIFY2(SoundVorhanden, qPrintable(Audio::LetzterFehler()));
        QCOMPARE(Audio::Format().format, AUDIO_S16SYS);
        spielBisNull();
        Audio::Beenden(); // closes the file
        const int laut = lauteSamples(datei);
        // 0.7 s of horn, two channels at 44.1 kHz, about half of its samples loud.
        QVERIFY2(laut > 20000, qPrintable(QString::number(laut)));
    }

    void ohneTonblobStill()
    {
        m_db->Sql({"update optionen set spielendetonblob2 = spielendetonblob, spielendetonblob = null"});
        const QString datei = geraetOeffnen("still.raw");
        QVERIFY(SoundVorhanden);
        spielBisNull();
        Audio::Beenden();
        m_db->Sql({"update optionen set spielendetonblob = spielendetonblob2, spielendetonblob2 = null"});
        QVERIFY(QFile(datei).size() > 0);
        QCOMPARE(lauteSamples(datei, 0), 0);
    }
};

QTEST_MAIN(TstEndton)
#include "tst_endton.moc"
