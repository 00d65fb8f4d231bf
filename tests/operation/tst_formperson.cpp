// The add-referee dialog against the sample match day: persons 1 to 10 are players
// (no referees), 11 to 14 referees; 11, 12 and 13 are on site for competition 1.
#include "anwendung.h"
#include "datenmodulhilfe.h"
#include "dialoghilfe.h"
#include "dmtarvelspiel.h"
#include "formperson.h"
#include "testhilfe.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using Testhilfe::TAntworter;
using Testhilfe::Inhalt;
using Testhilfe::TestOrdner;

// Tests the add-referee dialog against a sample database that is reopened for every test, because
// tests add persons, exceptions and triggers. dialog() builds a shown dialog for competition 1,
// and eingeben fills in surname and first name, presses OK and returns the dialog's result.
// personen and vorOrt read back the persons of a name and the on-site rows of a person as
// slash-joined strings for whole-list comparison. Errors the application reports go into m_fehler,
// which init installs and individual tests check.
class TstFormPerson : public QObject {
    Q_OBJECT

    std::unique_ptr<TestOrdner> m_ordner;
    std::unique_ptr<TDMTarvelSpiel> m_dm;
    QStringList m_fehler;

    // Runs a query on the shared connection; callers compare its result as one string per row.
    QStringList werte(const QString& sql) { return Testhilfe::Werte(m_dm->IBDBTarvel, sql); }
    void sql(const QString& anweisung)
    {
        TIBQuery q(m_dm->IBDBTarvel, anweisung);
        q.ExecSQL();
    }
    // Persons of that name: key, first name and referee mark, in key order.
    QStringList personen(const QString& name)
    {
        // Sorting by length first puts keys stored as text in numeric order, e.g. 99 before 500
        // before 501, where plain text order would put 500 first; a NULL first name shows as
        // "<null>".
        return werte(QString("select person_id || '/' || coalesce(vorname, '<null>') || '/' || "
                             "coalesce(istkampfrichter, '') from person where name = '%1' "
                             "order by char_length(person_id), person_id")
                         .arg(name));
    }
    // Rows on site of a person: competition and role.
    QStringList vorOrt(const QString& person)
    {
        // Each row reads "competition/role", e.g. "1/2" for competition 1 in role 2.
        return werte(QString("select wettbewerb_id || '/' || kommissaer_id from tarvelspiel_spielleiter "
                             "where person_id = '%1' order by wettbewerb_id")
                         .arg(person));
    }
    std::unique_ptr<TFormPerson> dialog()
    {
        auto d = std::make_unique<TFormPerson>();
        // Competition 1 is the one the expected "1/2" rows refer to.
        d->Wettbew = "1";
        d->show();
        return d;
    }
    int eingeben(TFormPerson& d, const QString& name, const QString& vorname)
    {
        // Typed (within the edits' length); umlauts are not keys of the test's keyboard.
        d.EditName->clear();
        d.EditVorname->clear();
        // insert places umlauts that keyClicks could not type.
        d.EditName->insert(name);
        d.EditVorname->insert(vorname);
        d.BitBtnOK->click();
        // mrOk after an accepted OK; 0 when OK was refused and the dialog stayed open.
        return d.result();
    }

private slots:
    // A fresh database per test, since scheitertBeimVerknuepfen creates an exception and a trigger
    // and other tests add persons.
    void init()
    {
        Testhilfe::DatenmodulOeffnen(m_ordner, m_dm, Inhalt::Beispiel);
        m_fehler.clear();
        TAnwendung::SetzeFehlerProtokoll(&m_fehler);
    }
    void cleanup()
    {
        TAnwendung::SetzeFehlerProtokoll(nullptr);
        // The log is not checked here: einfuegen checks it itself and scheitertBeimVerknuepfen
        // expects two entries.
        Testhilfe::DatenmodulSchliessen(m_ordner, m_dm);
    }

    void aufbau()
    {
        auto d = dialog();
        QCOMPARE(d->windowTitle(), QString("Spielleiter Einfügen"));
        QCOMPARE(d->LName->text(), QString("Name:"));
        QCOMPARE(d->LVorname->text(), QString("Vorname:"));
        QCOMPARE(d->EditName->maxLength(), 30);
        QCOMPARE(d->EditVorname->maxLength(), 30);
        // Focus starts in the surname edit.
        QCOMPARE(d->focusWidget(), static_cast<QWidget*>(d->EditName));
        QCOMPARE(d->BitBtnAbbrechen->text(), QString("&Abbrechen"));
        d->close();
    }

    // Found or created, marked as referee, linked once to the competition with role 2.
    void einfuegen_data()
    {
        // vorher holds setup statements separated by ';'. In personen and person, "N" stands for
        // the key a newly created person receives.
        QTest::addColumn<QString>("vorher");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("vorname");
        QTest::addColumn<QStringList>("personen");
        QTest::addColumn<QString>("person");
        QTest::addColumn<QStringList>("vorOrt");
        QTest::newRow("new person") << "" << "Neumann" << "Klaus" << QStringList{"N/Klaus/1"} << "N"
                                    << QStringList{"1/2"};
        // Person 1 is a player whose mark is 0 before; the same row becomes a referee and no
        // person is added.
        QTest::newRow("player becomes referee") << "" << "Müller" << "Lukas" << QStringList{"1/Lukas/1"} << "1"
                                                << QStringList{"1/2"};
        // Of two matching persons the one with key 500 is chosen; 501 keeps mark 0.
        QTest::newRow("two of one name: the first")
            << "insert into person (person_id, name, vorname, istkampfrichter) values ('500', 'Doppel', 'Hans', '0');"
               "insert into person (person_id, name, vorname, istkampfrichter) values ('501', 'Doppel', 'Hans', '0')"
            << "Doppel" << "Hans" << QStringList{"500/Hans/1", "501/Hans/0"} << "500" << QStringList{"1/2"};
        // Person 11 is already on site for competition 1, so the link is not doubled.
        QTest::newRow("already on site") << "" << "Kößler" << "Günter" << QStringList{"11/Günter/1"} << "11"
                                         << QStringList{"1/2"};
        // The existing row for competition 7 in role 1 stays beside the new "1/2".
        QTest::newRow("on site for another competition")
            << "insert into tarvelspiel_spielleiter (wettbewerb_id, person_id, kommissaer_id) values ('7', '14', '1')"
            << "Strähle" << "Jörg" << QStringList{"14/Jörg/1"} << "14" << QStringList{"1/2", "7/1"};
        QTest::newRow("names trimmed") << "" << "  Neumann " << " Klaus  " << QStringList{"N/Klaus/1"} << "N"
                                       << QStringList{"1/2"};
        // The lower-case "müller" does not match "Müller", so a new person is created.
        QTest::newRow("other letter case is another person")
            << "" << "müller" << "Lukas" << QStringList{"N/Lukas/1"} << "N" << QStringList{"1/2"};
        // An empty first name matches the stored NULL first name, and the NULL is kept.
        QTest::newRow("no first name stored")
            << "insert into person (person_id, name, vorname, istkampfrichter) values ('600', 'Solo', null, '0')"
            << "Solo" << "" << QStringList{"600/<null>/1"} << "600" << QStringList{"1/2"};
    }
    void einfuegen()
    {
        QFETCH(QString, vorher);
        QFETCH(QString, name);
        QFETCH(QString, vorname);
        QFETCH(QStringList, personen);
        QFETCH(QString, person);
        QFETCH(QStringList, vorOrt);
        for (const QString& s : vorher.split(';', Qt::SkipEmptyParts))
            sql(s);
        const int anzahl = werte("select count(*) from person").value(0).toInt();
        // N: the key the database gives a new person.
        const QString neu =
            QString::number(werte("select gen_id(g_person, 0) from rdb$database").value(0).toLongLong() + 1);
        personen.replaceInStrings(QRegularExpression("^N/"), neu + "/");
        if (person == "N")
            person = neu;
        auto d = dialog();
        QCOMPARE(eingeben(*d, name, vorname), int(TFormPerson::mrOk));
        QCOMPARE(m_fehler, QStringList());
        QCOMPARE(this->personen(name.trimmed()), personen);
        QCOMPARE(this->vorOrt(person), vorOrt);
        // One more person only when a new one was created; otherwise the count is unchanged.
        QCOMPARE(werte("select count(*) from person").value(0).toInt(),
                 anzahl + (person == neu ? 1 : 0));
    }

    // The same person twice: one person, one row on site.
    void zweimal()
    {
        // A new dialog each time; the second run finds the person the first one created.
        for (int i = 0; i < 2; ++i) {
            auto d = dialog();
            QCOMPARE(eingeben(*d, "Neumann", "Klaus"), int(TFormPerson::mrOk));
        }
        const QStringList neumann = personen("Neumann");
        QCOMPARE(neumann.size(), 1);
        QVERIFY(neumann[0].endsWith("/Klaus/1"));
        // section takes the key before the first '/'.
        QCOMPARE(vorOrt(neumann[0].section('/', 0, 0)), QStringList{"1/2"});
    }

    // No surname: a message, the dialog stays open, nothing is stored.
    void ohneNamen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "   ";
    }
    void ohneNamen()
    {
        QFETCH(QString, name);
        // Captures the message box the dialog raises, whose caption is checked below.
        TAntworter antworter;
        const QStringList vorher = werte("select count(*) from person union all "
                                         "select count(*) from tarvelspiel_spielleiter");
        auto d = dialog();
        // Result 0: OK was refused without accepting or rejecting the dialog.
        QCOMPARE(eingeben(*d, name, "Klaus"), 0);
        QCOMPARE(antworter.Dialoge.size(), 1);
        QCOMPARE(antworter.Dialoge[0].Caption, QString("Spielleiter Einfügen   ---   Meldung"));
        QVERIFY(d->isVisible());
        // Both the person count and the on-site count are unchanged.
        QCOMPARE(werte("select count(*) from person union all select count(*) from tarvelspiel_spielleiter"),
                 vorher);
        d->close();
    }

    // A refused link leaves no person behind: the steps stand or fall together.
    void scheitertBeimVerknuepfen()
    {
        // The trigger raises the exception on every insert into tarvelspiel_spielleiter, so each
        // link fails after the person step has run.
        sql("create exception kein_spielleiter 'Spielleiter gesperrt'");
        sql("create trigger spielleiter_sperre for tarvelspiel_spielleiter active before insert position 0 as "
            "begin exception kein_spielleiter; end");
        auto d = dialog();
        QCOMPARE(eingeben(*d, "Neumann", "Klaus"), 0);
        // A second attempt in the same dialog, with an existing player: his referee mark must roll
        // back too and stay 0.
        QCOMPARE(eingeben(*d, "Müller", "Lukas"), 0);
        QVERIFY(d->isVisible());
        // One logged error per attempt.
        QCOMPARE(m_fehler.size(), 2);
        QVERIFY2(m_fehler[0].contains("Spielleiter gesperrt"), qPrintable(m_fehler[0]));
        QCOMPARE(personen("Neumann"), QStringList());
        QCOMPARE(personen("Müller"), QStringList{"1/Lukas/0"});
        d->close();
    }

    void abbrechen()
    {
        auto d = dialog();
        // Plain ASCII text, so keyClicks can type it.
        QTest::keyClicks(d->EditName, "Neumann");
        d->BitBtnAbbrechen->click();
        QCOMPARE(d->result(), int(TFormPerson::mrCancel));
        QCOMPARE(personen("Neumann"), QStringList());
    }
};

QTEST_MAIN(TstFormPerson)

#include "tst_formperson.moc"
