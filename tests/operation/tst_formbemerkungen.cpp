// The remarks dialog of a match day against the sample match day (match day 1).
#include "anwendung.h"
#include "datenmodulhilfe.h"
#include "dialoghilfe.h"
#include "dmtarvelspiel.h"
#include "formbemerkungen.h"
#include "testhilfe.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

using Testhilfe::TAntworter;
using Testhilfe::Inhalt;
using Testhilfe::TestOrdner;

namespace {

// A text of `laenge` characters with a line break every 70 characters and umlauts.
QString langerText(int laenge)
{
    QString t;
    while (t.size() < laenge)
        t += (t.size() % 71 == 70) ? QStringLiteral("\n") : QString(QChar(u"aäöüßZ 1"[t.size() % 8]));
    return t.left(laenge);
}

} // namespace

class TstFormBemerkungen : public QObject {
    Q_OBJECT

    std::unique_ptr<TestOrdner> m_ordner;
    std::unique_ptr<TDMTarvelSpiel> m_dm;
    QStringList m_fehler;

    QString gespeichert(const QString& spieltag = "1")
    {
        TIBQuery q(m_dm->IBDBTarvel, "select bemerkungen from spieltage where spieltage_id = :Id");
        q.ParamText("Id", spieltag);
        q.Open();
        return q.IsEmpty() ? QString("<keine Zeile>") : q.IstNull("bemerkungen") ? QString("<null>")
                                                                                  : q.Text("bemerkungen");
    }
    void sql(const QString& anweisung)
    {
        TIBQuery q(m_dm->IBDBTarvel, anweisung);
        q.ExecSQL();
    }
    std::unique_ptr<TFormBemerkungen> dialog(const QString& spieltag = "1")
    {
        auto d = std::make_unique<TFormBemerkungen>();
        d->Spieltag = spieltag;
        d->show();
        return d;
    }

private slots:
    void initTestCase()
    {
        Testhilfe::DatenmodulOeffnen(m_ordner, m_dm, Inhalt::Beispiel);
    }
    void cleanupTestCase() { Testhilfe::DatenmodulSchliessen(m_ordner, m_dm); }
    void init()
    {
        sql("update spieltage set bemerkungen = 'alt' where spieltage_id = '1'");
        m_fehler.clear();
        TAnwendung::SetzeFehlerProtokoll(&m_fehler);
    }
    void cleanup() { TAnwendung::SetzeFehlerProtokoll(nullptr); }

    void aufbau()
    {
        auto d = dialog();
        QCOMPARE(d->windowTitle(), QString("Bemerkungen"));
        QCOMPARE(d->LMemoText->text(), QString("Text:"));
        QCOMPARE(d->LMemoText->buddy(), static_cast<QWidget*>(d->MemoBemerkungen));
        QCOMPARE(d->BitBtnOK->text(), QString("OK"));
        QCOMPARE(d->BitBtnAbbrechen->text(), QString("&Abbrechen"));
        QVERIFY(d->windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(d->windowFlags() & Qt::WindowMinimizeButtonHint));
        QCOMPARE(d->MemoBemerkungen->toPlainText(), QString("alt"));
        d->close();
    }

    // What OK stores comes back whole when the dialog opens again.
    void rundreise_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("one line") << "Halle kalt, Beginn 10:20";
        QTest::newRow("line breaks and umlauts") << "Schiedsrichter: Kößler\n\nSpiel 4: Größe des Tores\ngeprüft";
        QTest::newRow("30000 characters") << langerText(30000);
    }
    void rundreise()
    {
        QFETCH(QString, text);
        auto d = dialog();
        d->MemoBemerkungen->setPlainText(text);
        d->BitBtnOK->click();
        QCOMPARE(d->result(), int(TFormBemerkungen::mrOk));
        QCOMPARE(m_fehler, QStringList());
        QCOMPARE(gespeichert(), text);
        auto wieder = dialog();
        QCOMPARE(wieder->MemoBemerkungen->toPlainText(), text);
        wieder->close();
    }

    // Line breaks stored by another program keep their place.
    void fremdeZeilenumbrueche()
    {
        sql("update spieltage set bemerkungen = 'eins' || ascii_char(13) || ascii_char(10) || 'zwei' "
            "where spieltage_id = '1'");
        auto d = dialog();
        QCOMPARE(d->MemoBemerkungen->document()->blockCount(), 2);
        QCOMPARE(d->MemoBemerkungen->document()->findBlockByNumber(1).text(), QString("zwei"));
        d->close();
    }

    // No more than 30000 characters can be typed or pasted, wherever the cursor stands.
    void hoechstens30000()
    {
        auto d = dialog();
        d->MemoBemerkungen->setPlainText(langerText(29998));
        d->MemoBemerkungen->moveCursor(QTextCursor::End);
        QTest::keyClicks(d->MemoBemerkungen, "XYZW");
        QString t = d->MemoBemerkungen->toPlainText();
        QCOMPARE(t.size(), 30000);
        QVERIFY(t.endsWith("XY"));
        // Full: a paste changes nothing.
        QTextCursor c = d->MemoBemerkungen->textCursor();
        c.setPosition(10);
        d->MemoBemerkungen->setTextCursor(c);
        d->MemoBemerkungen->insertPlainText("PQ");
        QCOMPARE(d->MemoBemerkungen->toPlainText(), t);
        // One character free: the first of a paste in the middle goes in, the rest stays.
        d->MemoBemerkungen->moveCursor(QTextCursor::End);
        QTest::keyClick(d->MemoBemerkungen, Qt::Key_Backspace);
        c.setPosition(10);
        d->MemoBemerkungen->setTextCursor(c);
        d->MemoBemerkungen->insertPlainText("PQ");
        QCOMPARE(d->MemoBemerkungen->toPlainText(), t.left(10) + "P" + t.mid(10, 29989));
        d->close();
    }

    void abbrechen()
    {
        auto d = dialog();
        d->MemoBemerkungen->setPlainText("neu");
        d->BitBtnAbbrechen->click();
        QCOMPARE(d->result(), int(TFormBemerkungen::mrCancel));
        QCOMPARE(gespeichert(), QString("alt"));
    }

    // A match day that is not stored is never created: OK says so and stores nothing.
    void keinSpieltag()
    {
        TAntworter antworter;
        const QString vorher = gespeichert("999");
        auto d = dialog("999");
        QCOMPARE(d->MemoBemerkungen->toPlainText(), QString());
        d->MemoBemerkungen->setPlainText("verloren");
        d->BitBtnOK->click();
        QCOMPARE(antworter.Dialoge.size(), 1);
        QCOMPARE(antworter.Dialoge[0].Caption, QString("Bemerkungen   ---   Meldung"));
        QVERIFY(d->isVisible());
        QCOMPARE(gespeichert("999"), vorher);
        TIBQuery q(m_dm->IBDBTarvel, "select count(*) from spieltage where bemerkungen = 'verloren'");
        q.Open();
        QCOMPARE(q.Int("count"), 0);
        d->close();
    }
};

QTEST_MAIN(TstFormBemerkungen)

#include "tst_formbemerkungen.moc"
