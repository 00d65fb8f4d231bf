// The remarks dialog of a match day against the sample match day (match day 1).
#include "anwendung.h"
#include "datenmodulhilfe.h"
#include "dialoghilfe.h"
#include "dmtarvelspiel.h"
#include "formbemerkungen.h"
#include "testhilfe.h"
#include "textabbild.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>

using Testhilfe::TAntworter;
using Testhilfe::Inhalt;
using Testhilfe::TestOrdner;

namespace {

// A text of `laenge` characters with a line break every 70 characters and umlauts.
QString langerText(int laenge)
{
    // Builds the text one character at a time. Wherever size % 71 == 70 it appends a line break,
    // otherwise the character of u"aäöüßZ 1" chosen by size % 8. Positions 0..69 are letters, 70
    // is "\n", 71..140 letters, 141 "\n", and so on.
    QString t;
    while (t.size() < laenge)
        t += (t.size() % 71 == 70) ? QStringLiteral("\n") : QString(QChar(u"aäöüßZ 1"[t.size() % 8]));
    // The loop adds exactly one character per pass and stops at laenge, so the result has exactly
    // laenge characters.
    return t.left(laenge);
}

// What the database holds after OK when the dialog wrote nothing: the test puts it there
// behind the open dialog.
const QString Fremd = QStringLiteral("<fremd>");

// A long text with CR LF and a no-break space in its first line.
QString langMitCrLf(int laenge)
{
    // "a", a no-break space, CR and LF are four characters, so the result is exactly laenge long.
    // For example, 35000 gives 4 + 34996.
    return QStringLiteral("a\u00a0\r\n") + langerText(laenge - 4);
}

} // namespace

// One data module and database serve the whole test case. init puts 'alt' back into match day 1
// and collects the application's errors in m_fehler for each test.
class TstFormBemerkungen : public QObject {
    Q_OBJECT

    std::unique_ptr<TestOrdner> m_ordner;
    std::unique_ptr<TDMTarvelSpiel> m_dm;
    QStringList m_fehler;

    QString gespeichert(const QString& spieltag = "1")
    {
        // Reads straight from the database rather than through the dialog, so it shows what OK
        // actually wrote.
        TIBQuery q(m_dm->IBDBTarvel, "select bemerkungen from spieltage where spieltage_id = :Id");
        q.ParamText("Id", spieltag);
        q.Open();
        // Marker strings keep a missing row and NULL apart from an empty text, so a row expecting
        // "" cannot pass on NULL.
        return q.IsEmpty() ? QString("<keine Zeile>") : q.IstNull("bemerkungen") ? QString("<null>")
                                                                                  : q.Text("bemerkungen");
    }
    void sql(const QString& anweisung)
    {
        TIBQuery q(m_dm->IBDBTarvel, anweisung);
        q.ExecSQL();
    }
    void speichern(const QString& text, const QString& spieltag = "1")
    {
        // Writes past the dialog. unberuehrtBleibtGespeichert uses this to change the database
        // behind an open dialog.
        TIBQuery q(m_dm->IBDBTarvel, "update spieltage set bemerkungen = :B where spieltage_id = :Id");
        q.ParamText("B", text);
        q.ParamText("Id", spieltag);
        q.ExecSQL();
    }
    // Selects the document positions [von, bis) of the memo (-1: its end).
    static void markieren(QPlainTextEdit* memo, int von, int bis)
    {
        // characterCount() includes the closing paragraph separator, so minus one is the cursor
        // position after the last character. For example, "ab" gives 3 - 1 = 2.
        const int ende = memo->document()->characterCount() - 1;
        QTextCursor c = memo->textCursor();
        // The anchor is set first and the second call moves with KeepAnchor; when von == bis the
        // result is a plain cursor with no selection.
        c.setPosition(von < 0 ? ende : von);
        c.setPosition(bis < 0 ? ende : bis, QTextCursor::KeepAnchor);
        memo->setTextCursor(c);
    }
    // Runs one action of the operator on the memo.
    static void handeln(QPlainTextEdit* memo, const QString& aktion, const QString& text)
    {
        memo->setFocus();
        if (aktion == "tippen") {
            for (QChar c : text) {
                // ASCII goes through keyClick as a Latin-1 key. Any other character is sent as a
                // raw press/release pair carrying only its text, which the editor inserts as typed
                // text.
                if (c.unicode() < 128) {
                    QTest::keyClick(memo, c.toLatin1());
                    continue;
                }
                // A key of the keyboard's own (an umlaut, AltGr+Space).
                QKeyEvent druck(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QKeyEvent los(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(memo, &druck);
                QApplication::sendEvent(memo, &los);
            }
        } else if (aktion == "entf") {
            QTest::keyClick(memo, Qt::Key_Delete);
        } else if (aktion == "rueck") {
            QTest::keyClick(memo, Qt::Key_Backspace);
        } else if (aktion == "enter") {
            QTest::keyClick(memo, Qt::Key_Return);
        } else if (aktion == "shiftenter") {
            QTest::keyClick(memo, Qt::Key_Return, Qt::ShiftModifier);
        } else if (aktion == "einfuegen") {
            // Pasting goes through the system clipboard and Ctrl+V, so the editor's own paste path
            // runs instead of a programmatic insert.
            QApplication::clipboard()->setText(text);
            QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
        } else if (aktion == "eingabemethode") {
            // Only a commit string, with no preedit text, as when an input method finishes a
            // composition.
            QInputMethodEvent e;
            e.setCommitString(text);
            QApplication::sendEvent(memo, &e);
        } else if (aktion == "rueckgaengig") {
            QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
        } else {
            // "ok" means no action. Any unknown name fails the row and prints the name.
            QVERIFY2(aktion == "ok", qPrintable(aktion));
        }
    }
    std::unique_ptr<TFormBemerkungen> dialog(const QString& spieltag = "1")
    {
        // Spieltag is set before show(); the tests expect the memo to hold the stored remarks as
        // soon as this returns.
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
        // Every test starts from 'alt'; aufbau and abbrechen compare against it.
        sql("update spieltage set bemerkungen = 'alt' where spieltage_id = '1'");
        m_fehler.clear();
        // Errors the application reports land in m_fehler, and the tests expect that list to stay
        // empty.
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
        // 30000 is the length limit enforced in hoechstens30000, so this is the longest text that
        // fits and still makes the round trip whole.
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
        // The second dialog loads from the database, so this proves the stored value and not the
        // first memo.
        auto wieder = dialog();
        QCOMPARE(wieder->MemoBemerkungen->toPlainText(), text);
        wieder->close();
    }

    // Line breaks stored by another program keep their place.
    void fremdeZeilenumbrueche()
    {
        // ascii_char(13) || ascii_char(10) builds a CR LF inside SQL. The memo must show it as one
        // break: two blocks, and "zwei" without a leftover CR.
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
        // Starting at 29998, only X and Y of "XYZW" fit, giving 30000 characters that end in "XY".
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
        // A programmatic insert is limited the same way as typing.
        d->MemoBemerkungen->insertPlainText("PQ");
        QCOMPARE(d->MemoBemerkungen->toPlainText(), t);
        // One character free: the first of a paste in the middle goes in, the rest stays.
        d->MemoBemerkungen->moveCursor(QTextCursor::End);
        // Removes the final Y, leaving 29999 characters and room for one.
        QTest::keyClick(d->MemoBemerkungen, Qt::Key_Backspace);
        c.setPosition(10);
        d->MemoBemerkungen->setTextCursor(c);
        d->MemoBemerkungen->insertPlainText("PQ");
        // 10 characters plus "P" plus the 29989 characters from position 10 gives 30000. t.mid(10,
        // 29989) is t without its final Y.
        QCOMPARE(d->MemoBemerkungen->toPlainText(), t.left(10) + "P" + t.mid(10, 29989));
        d->close();
    }

    // What the operator did not edit is written as it was stored, whichever line breaks and
    // blanks the text carries; OK without a change writes nothing at all. Positions are
    // those of the memo (a CR LF is one); a new line break follows the text's first one,
    // LF when it has none.
    void unberuehrtBleibtGespeichert_data()
    {
        QTest::addColumn<QString>("vorher");
        QTest::addColumn<QString>("aktion");
        QTest::addColumn<int>("von");
        QTest::addColumn<int>("bis");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("erwartet");
        // Shared inputs for the rows below. lang is over the 30000 limit from the start.
        const QString crlf = "eins\r\nzwei\r\ndrei";
        const QString nbsp = "Halle\u00a0B\u00a0kalt";
        const QString zeile = "Zeile\u2028zwei\u2029drei";
        const QString tabs = "Größe\tÄrger\töde";
        const QString lang = langMitCrLf(35000);
        const auto ok = [](const char* name, const QString& text) {
            // No edit, then OK. If the dialog writes nothing, the Fremd value the test stored
            // behind it survives.
            QTest::newRow(name) << text << "ok" << 0 << 0 << "" << Fremd;
        };
        ok("OK: CR LF", crlf);
        ok("OK: LF", "eins\nzwei\n");
        ok("OK: CR", "eins\rzwei");
        ok("OK: mixed breaks", "a\r\nb\nc\rd\r\r\ne");
        ok("OK: no-break space", nbsp);
        ok("OK: line and paragraph separators", zeile);
        ok("OK: tabs and umlauts", tabs);
        ok("OK: 35000 characters", lang);
        ok("OK: empty", "");
        QTest::newRow("CR LF: typed at the start") << crlf << "tippen" << 0 << 0 << "X" << "Xeins\r\nzwei\r\ndrei";
        // Memo positions: "eins" is 0..3, the CR LF is the single position 4, and "zwei" starts at
        // 5. Position 6 therefore lies after "z", and the stored result keeps the CR LF.
        QTest::newRow("CR LF: typed in the middle") << crlf << "tippen" << 6 << 6 << "X" << "eins\r\nzXwei\r\ndrei";
        QTest::newRow("CR LF: typed at the end") << crlf << "tippen" << -1 << -1 << "X" << "eins\r\nzwei\r\ndreiX";
        QTest::newRow("CR LF: selection replaced") << crlf << "tippen" << 1 << 3 << "Q" << "eQs\r\nzwei\r\ndrei";
        // Positions 2..7 cover "ns", the break and "zw", leaving "ei" + "ei\r\ndrei".
        QTest::newRow("CR LF: range across a break deleted") << crlf << "entf" << 2 << 7 << "" << "eiei\r\ndrei";
        // Backspace at the start of "zwei" deletes only the first CR LF.
        QTest::newRow("CR LF: backspace joins two lines") << crlf << "rueck" << 5 << 5 << "" << "einszwei\r\ndrei";
        QTest::newRow("CR LF: Enter") << crlf << "enter" << 2 << 2 << "" << "ei\r\nns\r\nzwei\r\ndrei";
        // Shift+Enter is stored exactly like Enter: the text's own break, not a separator
        // character.
        QTest::newRow("CR LF: Shift+Enter") << crlf << "shiftenter" << 2 << 2 << "" << "ei\r\nns\r\nzwei\r\ndrei";
        // Each pasted break, whether LF or CR, takes the form of the text's first break, CR LF.
        QTest::newRow("CR LF: pasted lines") << "x\r\ny" << "einfuegen" << 1 << 1 << "1\n2\r3" << "x1\r\n2\r\n3\r\ny";
        QTest::newRow("LF: Enter") << "eins\nzwei" << "enter" << -1 << -1 << "" << "eins\nzwei\n";
        QTest::newRow("LF: pasted CR LF") << "eins\nzwei" << "einfuegen" << -1 << -1 << "a\r\nb" << "eins\nzweia\nb";
        QTest::newRow("CR: Enter") << "eins\rzwei" << "enter" << 0 << 0 << "" << "\reins\rzwei";
        // The first break is LF, so Enter writes LF even though CR LF and CR follow it.
        QTest::newRow("mixed: the first break decides")
            << "a\nb\r\nc\rd" << "enter" << -1 << -1 << "" << "a\nb\r\nc\rd\n";
        // Positions: "a" 0, break 1, "b" 2, break 3, "c" 4. X goes before "c", and every other
        // break keeps its own form.
        QTest::newRow("mixed: an edit leaves the other breaks") << "a\r\nb\nc\rd\r\r\ne" << "tippen" << 4
                                                               << 4 << "X" << "a\r\nb\nXc\rd\r\r\ne";
        QTest::newRow("no break: Enter writes LF") << "eins zwei" << "enter" << 4 << 4 << "" << "eins\n zwei";
        QTest::newRow("no-break spaces beside an edit") << nbsp << "tippen" << -1 << -1 << "X" << nbsp + "X";
        // A no-break space typed by the operator is stored as a plain blank, while the stored ones
        // beside an edit stay (previous row).
        QTest::newRow("typed no-break space: a blank") << "ab" << "tippen" << -1 << -1 << "\u00a0" << "ab ";
        QTest::newRow("separators beside an edit") << zeile << "tippen" << 0 << 0 << "X" << "X" + zeile;
        // U+2028 is memo position 5. Deleting it leaves U+2029 in place.
        QTest::newRow("separators: one deleted")
            << zeile << "entf" << 5 << 6 << "" << "Zeilezwei\u2029drei";
        QTest::newRow("tabs and umlauts") << tabs << "tippen" << 5 << 5 << "ü" << "Größeü\tÄrger\töde";
        // While the text is over the limit, any key, Enter or paste is refused, so nothing changes
        // and OK writes nothing.
        QTest::newRow("35000: a key at 100 is refused") << lang << "tippen" << 100 << 100 << "X" << Fremd;
        QTest::newRow("35000: a key at the end is refused") << lang << "tippen" << -1 << -1 << "X" << Fremd;
        QTest::newRow("35000: Enter is refused") << lang << "enter" << 100 << 100 << "" << Fremd;
        QTest::newRow("35000: a paste is refused") << lang << "einfuegen" << 100 << 100 << "PQ" << Fremd;
        QTest::newRow("35000: a selection replaced by a key is refused")
            << lang << "tippen" << 100 << 105 << "X" << Fremd;
        QTest::newRow("35000: a range deleted, the rest whole")
            << lang << "entf" << 100 << 110 << "" << lang.left(101) + lang.mid(111);
        QTest::newRow("35000: backspace in the first line")
            << lang << "rueck" << 2 << 2 << "" << "a\r\n" + lang.mid(4);
    }
    void unberuehrtBleibtGespeichert()
    {
        QFETCH(QString, vorher);
        QFETCH(QString, aktion);
        QFETCH(int, von);
        QFETCH(int, bis);
        QFETCH(QString, text);
        QFETCH(QString, erwartet);
        // The value is written and read back first, so the dialog opens on exactly this text.
        speichern(vorher);
        QCOMPARE(gespeichert(), vorher);
        auto d = dialog();
        // Waits until the dialog is active so the keys and input-method events reach it.
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        // The memo already holds vorher; the database now holds Fremd. A dialog that writes
        // replaces Fremd, and one that writes nothing leaves it.
        speichern(Fremd);
        markieren(d->MemoBemerkungen, von, bis);
        handeln(d->MemoBemerkungen, aktion, text);
        d->BitBtnOK->click();
        QCOMPARE(d->result(), int(TFormBemerkungen::mrOk));
        QCOMPARE(m_fehler, QStringList());
        const QString ist = gespeichert();
        if (ist != erwartet) {
            // Long texts: where they part.
            qsizetype i = 0;
            // Finds the first differing index. The 12 characters from there are printed
            // percent-encoded, so CR, LF and no-break spaces stay visible in the failure message.
            while (i < ist.size() && i < erwartet.size() && ist[i] == erwartet[i])
                ++i;
            QFAIL(qPrintable(QString("stored %1 characters, expected %2, first difference at %3: %4 / %5")
                                 .arg(ist.size())
                                 .arg(erwartet.size())
                                 .arg(i)
                                 .arg(QString(ist.mid(i, 12).toUtf8().toPercentEncoding()),
                                      QString(erwartet.mid(i, 12).toUtf8().toPercentEncoding()))));
        }
    }

    // The limit counts the text as it is stored (a CR LF two): a key that does not fit
    // does nothing, a paste and an input method bring what fits, and a text over the
    // limit can be shortened, given back by undo and then filled up to the limit again.
    void grenze_data()
    {
        QTest::addColumn<QString>("vorher");
        // Each step takes four entries. A trailing group with fewer than four is ignored by the
        // loop condition.
        QTest::addColumn<QStringList>("schritte"); // action, from, to, text; four per step
        QTest::addColumn<QString>("erwartet");
        // "x\r\n" + 29996 is 29999 stored characters. Enter would add a CR LF (2) and reach 30001,
        // so it is refused; "Y" fits at 30000, and "Z" is refused.
        const QString crlf29999 = "x\r\n" + langerText(29996);
        const QString crlf29998 = "x\r\n" + langerText(29995);
        // Pasting "12345" at 10 into 29997 characters: only "123" fits, which reaches 30000.
        const QString lf29997 = langerText(29997);
        const QString lang = langMitCrLf(30005);
        QTest::newRow("CR LF text at 29999: Enter refused, a letter fits")
            << crlf29999 << QStringList{"enter", "-1", "-1", "", "tippen", "-1", "-1", "YZ"} << crlf29999 + "Y";
        QTest::newRow("LF text at 29997: a paste brings what fits")
            << lf29997 << QStringList{"einfuegen", "10", "10", "12345"} << lf29997.left(10) + "123" + lf29997.mid(10);
        // 29998 + "a" = 29999. The CR LF that follows would need 2, so the paste stops there, and
        // "b" after it is not taken either.
        QTest::newRow("a CR LF text: a pasted break counts two")
            << crlf29998 << QStringList{"einfuegen", "-1", "-1", "a\r\nb"} << crlf29998 + "a";
        QTest::newRow("an input method brings what fits")
            << lf29997 << QStringList{"eingabemethode", "-1", "-1", "äöüß"} << lf29997 + "äöü";
        // lang is 30005, over the limit, so a committed string brings nothing and OK writes
        // nothing.
        QTest::newRow("over the limit: an input method brings nothing")
            << lang << QStringList{"eingabemethode", "100", "100", "xyz"} << Fremd;
        // Deleting memo 100..110 removes stored 101..111, leaving 29995. At memo 50 (stored 51), 5
        // of "abcdefg" fit, which reaches 30000.
        QTest::newRow("over the limit: shortened, then filled up to it")
            << lang << QStringList{"entf", "100", "110", "", "tippen", "50", "50", "abcdefg"}
            << lang.left(51) + "abcde" + lang.mid(51, 50) + lang.mid(111);
        QTest::newRow("over the limit: shortened, then a paste up to it")
            << lang << QStringList{"entf", "100", "110", "", "einfuegen", "50", "50", "abcdefg"}
            << lang.left(51) + "abcde" + lang.mid(51, 50) + lang.mid(111);
        QTest::newRow("over the limit: shortened, then an input method up to it")
            << lang << QStringList{"entf", "100", "110", "", "eingabemethode", "50", "50", "abcdefg"}
            << lang.left(51) + "abcde" + lang.mid(51, 50) + lang.mid(111);
        // Undo restores the deleted range, so the text is as loaded and OK writes nothing.
        QTest::newRow("over the limit: undo gives back what was deleted")
            << lang << QStringList{"entf", "100", "110", "", "rueckgaengig", "0", "0", ""} << Fremd;
    }
    void grenze()
    {
        QFETCH(QString, vorher);
        QFETCH(QStringList, schritte);
        QFETCH(QString, erwartet);
        speichern(vorher);
        auto d = dialog();
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        speichern(Fremd);
        for (int i = 0; i + 3 < schritte.size(); i += 4) {
            // Undo needs no selection; markieren would move the cursor.
            if (schritte[i] != "rueckgaengig")
                markieren(d->MemoBemerkungen, schritte[i + 1].toInt(), schritte[i + 2].toInt());
            handeln(d->MemoBemerkungen, schritte[i], schritte[i + 3]);
        }
        d->BitBtnOK->click();
        QCOMPARE(m_fehler, QStringList());
        const QString ist = gespeichert();
        // The lengths are compared first, so a mismatch on a 30000-character text reports two
        // sizes instead of printing both texts.
        QCOMPARE(ist.size(), erwartet.size());
        QVERIFY(ist == erwartet);
    }

    // The stored form behind a document that a program changes: a change reported wider
    // than it was (a format set in the same step) keeps the stored form of what it did not
    // touch, and an insert past the limit is cut from its end, a surrogate pair whole.
    void abbildImDokument()
    {
        QTextDocument dokument;
        // The numbers below show the limit is 9 stored characters: 7 + one pair (2 units) = 9.
        TTextAbbild abbild(&dokument, 9);
        // Six stored characters, with the CR LF counting two.
        abbild.Laden("a\r\nb\nc");
        QList<QList<int>> meldungen;
        connect(&dokument, &QTextDocument::contentsChange, this,
                [&](int p, int r, int a) { meldungen.append({p, r, a}); });
        QTextCursor c(&dokument);
        // Inside one edit block, a format over 0..5 and an insert at 4 are reported as one
        // contentsChange starting at 0. That covers more than the insert.
        c.beginEditBlock();
        c.setPosition(0);
        c.setPosition(5, QTextCursor::KeepAnchor);
        QTextCharFormat fett;
        fett.setFontWeight(QFont::Bold);
        c.mergeCharFormat(fett);
        // Document positions: "a" 0, break 1, "b" 2, break 3, "c" 4. X goes before "c", and both
        // breaks keep their stored form.
        c.setPosition(4);
        c.insertText("X");
        c.endEditBlock();
        QCOMPARE(meldungen.size(), 1);
        QCOMPARE(meldungen[0][0], 0); // reported from the start
        QCOMPARE(abbild.Text(), QString("a\r\nb\nXc"));
        QCOMPARE(abbild.Laenge(), 7);

        const QString gesicht = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
        c.movePosition(QTextCursor::End);
        // 7 + 2 + 2 = 11 > 9, so the second pair is cut whole and the first stays.
        c.insertText(gesicht + gesicht);
        QCOMPARE(abbild.Text(), "a\r\nb\nXc" + gesicht);
        c.setPosition(6);
        // Document positions 6..7 hold the pair. Replacing it with "y" gives 8 stored characters.
        c.setPosition(8, QTextCursor::KeepAnchor);
        c.insertText("y");
        // 8 + 2 = 10 > 9, so the pair is cut whole and nothing is inserted.
        c.insertText(gesicht);
        QCOMPARE(abbild.Text(), QString("a\r\nb\nXcy"));
        QCOMPARE(abbild.Laenge(), 8);
        // Typed or pasted: a pair fits whole or not at all.
        QCOMPARE(abbild.Passend(7, 7, gesicht), 0);
        // Replacing the "y" at 6..7 frees one more unit, which makes 2: the pair fits and "z" does
        // not.
        QCOMPARE(abbild.Passend(6, 7, gesicht + "z"), 2);
    }

    void abbrechen()
    {
        auto d = dialog();
        d->MemoBemerkungen->setPlainText("neu");
        d->BitBtnAbbrechen->click();
        // Cancel writes nothing, so the database still holds the 'alt' from init.
        QCOMPARE(d->result(), int(TFormBemerkungen::mrCancel));
        QCOMPARE(gespeichert(), QString("alt"));
    }

    // A match day that is not stored is never created: OK says so and stores nothing.
    void keinSpieltag()
    {
        TAntworter antworter;
        // Whatever the missing match day reads as before must be unchanged afterwards.
        const QString vorher = gespeichert("999");
        auto d = dialog("999");
        QCOMPARE(d->MemoBemerkungen->toPlainText(), QString());
        d->MemoBemerkungen->setPlainText("verloren");
        d->BitBtnOK->click();
        // OK on a match day that does not exist shows exactly one message, and the dialog stays
        // open.
        QCOMPARE(antworter.Dialoge.size(), 1);
        QCOMPARE(antworter.Dialoge[0].Caption, QString("Bemerkungen   ---   Meldung"));
        QVERIFY(d->isVisible());
        QCOMPARE(gespeichert("999"), vorher);
        // The text reached no row at all: OK did not insert a new match day.
        TIBQuery q(m_dm->IBDBTarvel, "select count(*) from spieltage where bemerkungen = 'verloren'");
        q.Open();
        QCOMPARE(q.Int("count"), 0);
        d->close();
    }
};

QTEST_MAIN(TstFormBemerkungen)

#include "tst_formbemerkungen.moc"
