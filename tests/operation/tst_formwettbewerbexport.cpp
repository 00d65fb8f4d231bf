// The export of the holder window: the file written, and with the message flag the
// validation with its success message or the file deleted.
#include "dmtarvelspiel.h"
#include "formwettbewerbimport.h"
#include "plattform.h"
#include "testhilfe.h"
#include "testserver.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using Testhilfe::Antwort;

namespace {
// Reads the whole file at pfad; used both for the schema served by the test server and for the
// exported file.
QByteArray lesen(const QString& pfad) { return Testhilfe::DateiLesen(pfad); }

// Records every dialog handed to its callback as one line "caption | LFehler text |
// BitBtnAbbrechen text", with an empty part where the label or button is missing. It then answers
// the dialog so the export can go on.
class Dialoge {
public:
    // Lines in the order the dialogs came. An empty list means no dialog appeared, as the rows
    // without a message expect.
    QStringList Liste;

private:
    Testhilfe::TJederDialog m_jeder{[this](QWidget* w) {
        const auto* l = w->findChild<QLabel*>(QStringLiteral("LFehler"));
        auto* b = w->findChild<QPushButton*>(QStringLiteral("BitBtnAbbrechen"));
        Liste << w->windowTitle() + " | " + (l ? l->text() : QString()) + " | " + (b ? b->text() : QString());
        // The cancel button answers the dialog the way the operator would. A dialog without it is
        // closed instead, so a modal window cannot stay open.
        if (b)
            b->click();
        else
            w->close();
    }};
};
} // namespace

class TstFormWettbewerbExport : public QObject {
    Q_OBJECT
private:
    Testhilfe::TestServer m_server{Testhilfe::TestServer::Art::Https};

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.Ok());
        qputenv("TARVEL_XSD_SERVER", m_server.Url("/").toUtf8());
        qputenv("TARVEL_PING_HOST", "127.0.0.1");
    }

    void exportieren_data()
    {
        QTest::addColumn<QString>("wettbewerb");
        QTest::addColumn<bool>("meldungsfenster");
        QTest::addColumn<bool>("strengesSchema"); // a schema the file does not meet
        QTest::addColumn<bool>("dateiDanach");
        QTest::addColumn<QStringList>("meldungen");
        const QString erfolg = QStringLiteral("Wettbewerb Exportieren   -   Meldung | Spieltag wurde erfolgreich "
                                              "exportiert! | OK");
        const QString ungueltig = QStringLiteral("XML Validierung - Meldung | keine Korrekte XML-Datei laut aktueller "
                                                 "Definition: tarvelwettbewerb.xsd !!! | Abbrechen");
        QTest::newRow("mit Meldung, gueltig") << "1" << true << false << true << QStringList{erfolg};
        QTest::newRow("mit Meldung, ungueltig") << "1" << true << true << false << QStringList{ungueltig};
        QTest::newRow("ohne Meldung, gueltig") << "1" << false << false << true << QStringList{};
        QTest::newRow("ohne Meldung, ungueltig") << "1" << false << true << true << QStringList{};
        // A competition number that does not exist gives no file, no message and no request.
        QTest::newRow("kein Wettbewerb") << "42" << true << false << false << QStringList{};
    }
    void exportieren()
    {
        QFETCH(QString, wettbewerb);
        QFETCH(bool, meldungsfenster);
        QFETCH(bool, strengesSchema);
        QFETCH(bool, dateiDanach);
        QFETCH(QStringList, meldungen);
        Testhilfe::TestOrdner ordner(Testhilfe::Inhalt::Beispiel);
        QVERIFY(ordner.Ok());
        TDMTarvelSpiel dm;
        DMTarvelSpiel = &dm;
        dm.IBDBTarvel.Open();
        QByteArray schema = lesen(Testhilfe::Quellordner() + "/db/tarvelwettbewerb.xsd");
        if (strengesSchema)
            schema.replace("<xs:element name=\"Spielt\" type=\"Text\"/>", "<xs:element name=\"Spielt\" type=\"xs:date\"/>");
        m_server.Vergessen();
        // Each request is answered with status 200 and this row's schema.
        m_server.StandardAntwort(Antwort::Mit(200, schema));

        const QString datei = ordner.Pfad() + "export.xml";
        // The recorder is created before the window and lives past its block, so it sees every
        // dialog of the export.
        Dialoge d;
        {
            // The window is in its own block, so it is destroyed before the dialogs and the file
            // are checked.
            TFormWettbewerbImport holder;
            holder.Wettbewerb = wettbewerb;
            holder.Verantwortlich = QStringLiteral(" Erna ");
            holder.WettbewerbExport(datei, meldungsfenster);
            QVERIFY(!holder.isVisible());
        }
        // Cleared because dm is destroyed at the end of this function.
        DMTarvelSpiel = nullptr;
        QCOMPARE(d.Liste, meldungen);
        QCOMPARE(QFile::exists(datei), dateiDanach);
        // Exactly one schema request, and only with the message flag and an existing competition;
        // the "kein Wettbewerb" row therefore expects 0.
        QCOMPARE(m_server.Anfragen().size(), meldungsfenster && wettbewerb == "1" ? 1 : 0);
        if (dateiDanach) {
            const QByteArray inhalt = lesen(datei);
            QVERIFY(inhalt.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TarvelWettbewerb "
                                      "xsi:noNamespaceSchemaLocation=\"" +
                                      m_server.Url("/tarvelwettbewerb.xsd").toUtf8() + "\" xmlns:xsi="));
            QVERIFY(inhalt.contains("<Verantwortlicher> Erna </Verantwortlicher>"));
            QVERIFY(inhalt.contains("<Mannschaftsname>"));
        }
        // No busy cursor may be left set after any outcome.
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }
};

QTEST_MAIN(TstFormWettbewerbExport)
#include "tst_formwettbewerbexport.moc"
