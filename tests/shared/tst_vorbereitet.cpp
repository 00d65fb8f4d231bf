// The database component's kept selects (TIBQuery::VorbereitetBehalten) against the
// driver's way of reading: the same rows for every column type, with NULLs, empty texts,
// CHAR's filling blanks, umlauts and blobs; parameters bound as the driver binds them; one
// preparation for many runs and a new one on a new attachment; the reads of a
// TLeseTransaktion in one read-only snapshot, and the driver's way inside a TDbTransaktion.
#include "datenbank.h"
#include "fehler.h"
#include "testhilfe.h"

#include <QRandomGenerator>
#include <QSqlField>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

namespace {

// A stored value: a column of table "typen" and its value as an SQL literal, or the bytes
// of a blob given as a parameter; `text` is what Text() reads of it (a null QString: not
// compared, a binary blob).
struct Fall {
    const char* name;
    QString spalte;
    QString sql;
    QByteArray bytes;
    QString text;
};

QByteArray zufallsBytes(int anzahl, quint32 saat)
{
    QRandomGenerator zufall(saat);
    QByteArray b(anzahl, Qt::Uninitialized);
    for (char& c : b)
        c = char(zufall.bounded(256));
    return b;
}

QByteArray alleBytes()
{
    QByteArray b;
    for (int i = 0; i < 256; ++i)
        b.append(char(i));
    return b;
}

QString langerText()
{
    QString t;
    for (int i = 0; t.size() < 100000; ++i)
        t += QStringLiteral("Zeile %1 mit Umlauten äöü ÄÖÜ ß €\n").arg(i);
    return t;
}

QList<Fall> faelle()
{
    const QString b20 = QString(20, QLatin1Char(' '));
    return {
        {"varchar", "vc", "'Großweier'", {}, "Großweier"},
        {"varchar leer", "vc", "''", {}, ""},
        {"varchar NULL", "vc", "null", {}, ""},
        {"varchar mit Blanks am Ende", "vc", "'a  '", {}, "a  "},
        {"varchar Umlaute", "vc", "'ÄÖÜäöüß€ Möhringen'", {}, "ÄÖÜäöüß€ Möhringen"},
        // CHAR in UTF8 is filled with blanks to its length in bytes (four a character).
        {"char", "ch", "'ab'", {}, "ab" + b20.left(18)},
        {"char leer", "ch", "''", {}, b20},
        {"char NULL", "ch", "null", {}, ""},
        {"char Umlaute", "ch", "'äö'", {}, "äö" + b20.left(16)},
        {"char(1)", "ch1", "'j'", {}, "j   "},
        {"smallint", "si", "-32768", {}, "-32768"},
        {"smallint 0", "si", "0", {}, "0"},
        {"smallint NULL", "si", "null", {}, ""},
        {"integer", "i", "2147483647", {}, "2147483647"},
        {"integer negativ", "i", "-1", {}, "-1"},
        {"integer NULL", "i", "null", {}, ""},
        {"bigint", "bi", "9223372036854775807", {}, "9223372036854775807"},
        {"bigint negativ", "bi", "-9000000000000", {}, "-9000000000000"},
        {"bigint NULL", "bi", "null", {}, ""},
        {"numeric(9,2)", "nu", "12.34", {}, "12.34"},
        {"numeric(9,2) negativ", "nu", "-0.05", {}, "-0.05"},
        {"numeric(9,2) NULL", "nu", "null", {}, ""},
        {"numeric(18,4)", "nb", "12345678901234.5678", {}, "12345678901234.568"},
        {"double precision", "dp", "3.14159", {}, "3.14159"},
        {"float", "fl", "2.5", {}, "2.5"},
        {"boolean wahr", "bo", "true", {}, "true"},
        {"boolean falsch", "bo", "false", {}, "false"},
        {"boolean NULL", "bo", "null", {}, ""},
        {"timestamp", "ts", "'2026-12-13 10:15:00.1230'", {}, "2026-12-13T10:15:00.123"},
        {"timestamp NULL", "ts", "null", {}, ""},
        {"date", "da", "'2026-02-28'", {}, "2026-02-28"},
        {"date Anfang der Tageszählung", "da", "'1858-11-17'", {}, "1858-11-17"},
        {"time", "ti", "'23:59:59.9990'", {}, "23:59:59.999"},
        {"time NULL", "ti", "null", {}, ""},
        {"blob binär, alle Bytes", "bb", {}, alleBytes(), {}},
        {"blob binär, 200 KB", "bb", {}, zufallsBytes(200 * 1024, 7), {}},
        {"blob binär leer", "bb", {}, QByteArray(""), ""},
        {"blob binär NULL", "bb", "null", {}, ""},
        {"blob Text", "bt", {}, QStringLiteral("Umläute € Text").toUtf8(), "Umläute € Text"},
        {"blob Text, 100 KB", "bt", {}, langerText().toUtf8(), langerText()},
        {"blob Text NULL", "bt", "null", {}, ""},
        {"char octets", "oc", "x'00FF4142'", {}, {}},
    };
}

// What a call on the query gives: its value, or that it raised.
QString ausgang(const std::function<QString()>& lesen)
{
    try {
        return lesen();
    } catch (const TFehler& e) {
        return QStringLiteral("Fehler: ") + e.Text();
    }
}

QString beschreiben(const QVariant& v)
{
    return QStringLiteral("%1%2 '%3'")
        .arg(QString::fromLatin1(v.metaType().name()), v.isNull() ? QStringLiteral(" NULL") : QString(),
             v.typeId() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray().left(16).toHex())
                                                 : v.toString());
}

// The differences between the rows of the driver's way and those of the kept select, one
// line each: fields (name, type, table, nullability, engine type), values (type, NULL,
// value), and what Text, Int, Blob and IstNull read of every row.
QStringList unterschiede(TIBQuery& alt, TIBQuery& neu)
{
    QStringList u;
    if (alt.RecordCount() != neu.RecordCount())
        return {QStringLiteral("Zeilen: %1 gegen %2").arg(alt.RecordCount()).arg(neu.RecordCount())};
    for (int r = 0; r < alt.RecordCount(); ++r) {
        const QSqlRecord a = alt.Zeilen()[r];
        const QSqlRecord n = neu.Zeilen()[r];
        if (a.count() != n.count()) {
            u << QStringLiteral("Zeile %1: %2 gegen %3 Felder").arg(r).arg(a.count()).arg(n.count());
            continue;
        }
        alt.SetRecNo(r);
        neu.SetRecNo(r);
        for (int i = 0; i < a.count(); ++i) {
            const QSqlField fa = a.field(i);
            const QSqlField fn = n.field(i);
            const QString wo = QStringLiteral("Zeile %1, %2: ").arg(r).arg(fa.name());
            if (fa.name() != fn.name() || fa.metaType() != fn.metaType() || fa.tableName() != fn.tableName() ||
                fa.requiredStatus() != fn.requiredStatus() || fa.typeID() != fn.typeID())
                u << wo + QStringLiteral("Feld %1 %2 %3 gegen %4 %5 %6")
                              .arg(fa.name(), QString::fromLatin1(fa.metaType().name()), fa.tableName(), fn.name(),
                                   QString::fromLatin1(fn.metaType().name()), fn.tableName());
            const QVariant va = a.value(i);
            const QVariant vn = n.value(i);
            if (va.metaType() != vn.metaType() || va.isNull() != vn.isNull() || va != vn)
                u << wo + beschreiben(va) + QStringLiteral(" gegen ") + beschreiben(vn);
            const QString name = fa.name();
            for (const auto& [was, lesen] : std::initializer_list<std::pair<const char*, std::function<QString(TIBQuery&)>>>{
                     {"Text", [&](TIBQuery& q) { return q.Text(name); }},
                     {"Int", [&](TIBQuery& q) { return QString::number(q.Int(name)); }},
                     {"Blob", [&](TIBQuery& q) { return QString::fromLatin1(q.Blob(name).toHex()); }},
                     {"IstNull", [&](TIBQuery& q) { return QString::number(q.IstNull(name)); }}}) {
                const QString wa = ausgang([&] { return lesen(alt); });
                const QString wn = ausgang([&] { return lesen(neu); });
                if (wa != wn)
                    u << wo + QString::fromLatin1(was) + QStringLiteral(": ") + wa.left(60) + QStringLiteral(" gegen ") +
                             wn.left(60);
            }
        }
    }
    return u;
}

} // namespace

Q_DECLARE_METATYPE(Fall)

class TstVorbereitet : public QObject {
    Q_OBJECT

    std::unique_ptr<Testhilfe::TestOrdner> m_ordner;
    std::unique_ptr<TIBDatabase> m_db;      // the connection under test
    std::unique_ptr<TIBDatabase> m_anderer; // another program's

    void oeffnen(TIBDatabase& db) { m_ordner->Oeffnen(db); }
    static void ausfuehren(TIBDatabase& db, const QString& sql) { Testhilfe::Ausfuehren(db, sql); }

    // The same select both ways, with the same parameters.
    static void beideOeffnen(TIBQuery& alt, TIBQuery& neu, const std::function<void(TIBQuery&)>& parameter = {})
    {
        neu.VorbereitetBehalten = true;
        for (TIBQuery* q : {&alt, &neu}) {
            if (parameter)
                parameter(*q);
            q->Open();
        }
    }

private slots:
    void initTestCase()
    {
        Testhilfe::ServerStarten();
        m_ordner = std::make_unique<Testhilfe::TestOrdner>(Testhilfe::Inhalt::Leer);
        QVERIFY(m_ordner->Ok());
        Testhilfe::Sql(m_ordner->Datenbank(),
                       "create table typen (id integer not null primary key, vc varchar(100), ch char(5), "
                       "ch1 char(1), si smallint, i integer, bi bigint, nu numeric(9,2), nb numeric(18,4), "
                       "dp double precision, fl float, bo boolean, ts timestamp, da date, ti time, "
                       "bb blob sub_type binary, bt blob sub_type text, oc char(4) character set octets);");
        m_db = std::make_unique<TIBDatabase>(QStringLiteral("Pruefling"));
        m_anderer = std::make_unique<TIBDatabase>(QStringLiteral("Anderer"));
        oeffnen(*m_db);
        oeffnen(*m_anderer);
        // One row a case, stored through the driver.
        const QList<Fall> liste = faelle();
        for (int id = 1; id <= liste.size(); ++id) {
            const Fall& f = liste[id - 1];
            TIBQuery q(*m_anderer, QStringLiteral("insert into typen (id, %1) values (%2, %3)")
                                       .arg(f.spalte)
                                       .arg(id)
                                       .arg(f.sql.isNull() ? QStringLiteral(":bytes") : f.sql));
            if (f.sql.isNull())
                q.ParamBlob(QStringLiteral("bytes"), f.bytes);
            q.ExecSQL();
        }
    }

    void cleanupTestCase()
    {
        m_db.reset();
        m_anderer.reset();
        m_ordner.reset();
    }

    // Every column type with the values it may hold: the kept select gives the same rows
    // as the driver, and Text reads what the programs always read.
    void gleicheWerte_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<Fall>("fall");
        const QList<Fall> liste = faelle();
        for (int id = 1; id <= liste.size(); ++id)
            QTest::newRow(liste[id - 1].name) << id << liste[id - 1];
    }

    void gleicheWerte()
    {
        QFETCH(int, id);
        QFETCH(Fall, fall);
        const QString sql = QStringLiteral("select id, %1 from typen where id = :id").arg(fall.spalte);
        TIBQuery alt(*m_db, sql);
        TIBQuery neu(*m_db, sql);
        // The key as text, converted by the driver's rule.
        beideOeffnen(alt, neu, [&](TIBQuery& q) { q.ParamText(QStringLiteral("id"), QString::number(id)); });
        QCOMPARE(neu.Vorbereitungen(), 1);
        QCOMPARE(alt.RecordCount(), 1);
        const QStringList u = unterschiede(alt, neu);
        QVERIFY2(u.isEmpty(), qPrintable(u.join('\n')));
        if (!fall.text.isNull()) {
            QCOMPARE(alt.Text(fall.spalte), fall.text);
            QCOMPARE(neu.Text(fall.spalte), fall.text);
        }
        if (!fall.bytes.isNull())
            QCOMPARE(neu.Blob(fall.spalte), fall.bytes);
        QCOMPARE(neu.IstNull(fall.spalte), fall.sql == QLatin1String("null"));
    }

    // All rows and columns at once, in order; Locate finds the same row both ways; without
    // a row, the fields read empty alike.
    void alleZeilen()
    {
        const QString sql = QStringLiteral("select * from typen where id >= :ab order by id");
        TIBQuery alt(*m_db, sql);
        TIBQuery neu(*m_db, sql);
        beideOeffnen(alt, neu, [](TIBQuery& q) { q.ParamInt(QStringLiteral("ab"), 1); });
        QCOMPARE(neu.RecordCount(), int(faelle().size()));
        QCOMPARE(neu.RowsAffected(), alt.RowsAffected());
        const QStringList u = unterschiede(alt, neu);
        QVERIFY2(u.isEmpty(), qPrintable(u.join('\n')));
        for (const auto& [feld, wert] : QList<QPair<QString, QString>>{{"vc", "Großweier"},
                                                                         {"i", "-1"},
                                                                         {"ch1", "j   "},
                                                                         {"vc", "gibt es nicht"}}) {
            alt.First();
            neu.First();
            QCOMPARE(neu.Locate(feld, wert), alt.Locate(feld, wert));
            QCOMPARE(neu.RecNo(), alt.RecNo());
        }

        beideOeffnen(alt, neu, [](TIBQuery& q) { q.ParamInt(QStringLiteral("ab"), 100000); });
        QVERIFY(neu.IsEmpty());
        QVERIFY(neu.Active());
        QCOMPARE(Feld(neu, QStringLiteral("vc")), Feld(alt, QStringLiteral("vc")));
        QCOMPARE(neu.IstNull(QStringLiteral("bb")), alt.IstNull(QStringLiteral("bb")));
        QCOMPARE(neu.Text(QStringLiteral("ts")), alt.Text(QStringLiteral("ts")));
    }

    // Parameters as the driver binds them: converted by the parameter's type, texts that
    // are no numbers become 0, texts cut to their length, NULL for a null value.
    void parameterWieTreiber_data()
    {
        QTest::addColumn<QString>("ausdruck"); // the parameter :p in a cast or a condition
        QTest::addColumn<QVariant>("wert");    // a text, a number, a date-time, or null

        const QVariant null(QMetaType(QMetaType::QString));
        QTest::newRow("integer aus Text") << "cast(:p as integer)" << QVariant("42");
        QTest::newRow("integer aus Text mit Buchstaben") << "cast(:p as integer)" << QVariant("4x");
        QTest::newRow("integer aus leerem Text") << "cast(:p as integer)" << QVariant("");
        QTest::newRow("integer aus Dezimaltext") << "cast(:p as integer)" << QVariant("12.7");
        QTest::newRow("integer aus Text mit Blank") << "cast(:p as integer)" << QVariant(" 5");
        QTest::newRow("integer aus Zahl") << "cast(:p as integer)" << QVariant(qint64(7));
        QTest::newRow("integer NULL") << "coalesce(cast(:p as integer), -99)" << null;
        QTest::newRow("smallint übergelaufen") << "cast(:p as smallint)" << QVariant("40000");
        QTest::newRow("bigint") << "cast(:p as bigint)" << QVariant("9223372036854775807");
        QTest::newRow("numeric gerundet") << "cast(:p as numeric(9,2))" << QVariant("12.345");
        QTest::newRow("double") << "cast(:p as double precision)" << QVariant("1e3");
        QTest::newRow("varchar zu lang") << "cast(:p as varchar(3))" << QVariant("abcdef");
        // Cut to the parameter's 8 bytes inside the second character.
        QTest::newRow("varchar mitten im Zeichen gekürzt") << "cast(:p as varchar(2))" << QVariant("a😀😀");
        QTest::newRow("varchar leer") << "coalesce(cast(:p as varchar(10)), 'NULL')" << QVariant("");
        QTest::newRow("varchar NULL") << "coalesce(cast(:p as varchar(10)), 'NULL')" << null;
        QTest::newRow("char aufgefüllt") << "cast(:p as char(4))" << QVariant("ab");
        QTest::newRow("boolean") << "cast(:p as boolean)" << QVariant("true");
        QTest::newRow("timestamp") << "cast(:p as timestamp)" << QVariant(QDateTime(QDate(2026, 12, 13), QTime(10, 15, 0, 123)));
        QTest::newRow("date aus timestamp") << "cast(:p as date)" << QVariant(QDateTime(QDate(2026, 2, 28), QTime(23, 0)));
        QTest::newRow("Vergleich mit Umlauten") << "(select count(*) from typen where vc = :p)"
                                                << QVariant("ÄÖÜäöüß€ Möhringen");
    }

    void parameterWieTreiber()
    {
        QFETCH(QString, ausdruck);
        QFETCH(QVariant, wert);
        const QString sql = QStringLiteral("select %1 as w from rdb$database").arg(ausdruck);
        TIBQuery alt(*m_db, sql);
        TIBQuery neu(*m_db, sql);
        neu.VorbereitetBehalten = true;
        QString ausgaenge[2];
        int k = 0;
        for (TIBQuery* q : {&alt, &neu}) {
            const QString p = QStringLiteral("p");
            if (wert.isNull())
                q->ParamNull(p);
            else if (wert.typeId() == QMetaType::LongLong)
                q->ParamInt(p, wert.toLongLong());
            else if (wert.typeId() == QMetaType::QDateTime)
                q->ParamDatumZeit(p, wert.toDateTime());
            else
                q->ParamText(p, wert.toString());
            ausgaenge[k++] = ausgang([&] {
                q->Open();
                return beschreiben(q->Zeilen().value(0).value(0));
            });
        }
        // A failure both ways is alike when it is the same failure.
        QCOMPARE(ausgaenge[1], ausgaenge[0]);
        if (!ausgaenge[0].startsWith(QLatin1String("Fehler")))
            QVERIFY(unterschiede(alt, neu).isEmpty());
        // Neither way leaves a transaction open, also after a failure.
        const QString anbindung = Testhilfe::Werte(*m_db, "select current_connection from rdb$database").value(0);
        QCOMPARE(Testhilfe::Werte(*m_anderer, "select count(*) from mon$transactions where mon$attachment_id = " +
                                                  anbindung),
                 QStringList{"0"});
    }

    // Kept, the select is prepared once for many runs; each run sees what another
    // connection committed before it, not the first run's state.
    void einmalVorbereitet_data()
    {
        QTest::addColumn<bool>("behalten");
        QTest::addColumn<int>("vorbereitungen");
        QTest::newRow("behalten") << true << 1;
        QTest::newRow("Weg des Treibers") << false << 20;
    }

    void einmalVorbereitet()
    {
        QFETCH(bool, behalten);
        QFETCH(int, vorbereitungen);
        ausfuehren(*m_anderer, "insert into typen (id, vc) values (1000, 'Runde 0')");
        TIBQuery q(*m_db, QStringLiteral("select vc from typen where id = :id"));
        q.VorbereitetBehalten = behalten;
        for (int runde = 1; runde <= 20; ++runde) {
            ausfuehren(*m_anderer, QStringLiteral("update typen set vc = 'Runde %1' where id = 1000").arg(runde));
            q.ParamText(QStringLiteral("id"), QStringLiteral("1000"));
            q.Open();
            QCOMPARE(q.Text(QStringLiteral("vc")), QStringLiteral("Runde %1").arg(runde));
        }
        QCOMPARE(q.Vorbereitungen(), vorbereitungen);
        ausfuehren(*m_anderer, "delete from typen where id = 1000");
    }

    // A new attachment (the connection closed and opened, or attached anew) counts, and a
    // kept select is prepared anew on it, also inside a read transaction begun on the old
    // one; the old attachment is let go, not kept alive by that transaction.
    void neueAnmeldung()
    {
        const auto anbindungen = [this] {
            return Testhilfe::Werte(*m_anderer, "select count(*) from mon$attachments where mon$system_flag = 0").value(0);
        };
        const QString vorherAnbindungen = anbindungen();
        TIBQuery q(*m_db, QStringLiteral("select vc from typen where id = 1"));
        q.VorbereitetBehalten = true;
        q.Open();
        QCOMPARE(q.Vorbereitungen(), 1);
        const quint64 anmeldungen = m_db->Anmeldungen();
        m_db->Close();
        m_db->Open();
        QCOMPARE(m_db->Anmeldungen(), anmeldungen + 1);
        q.Open();
        QCOMPARE(q.Vorbereitungen(), 2);
        QCOMPARE(q.Text(QStringLiteral("vc")), QString("Großweier"));
        {
            TLeseTransaktion lesen(*m_db);
            q.Open();
            m_db->Close();
            m_db->Open();
            q.Open();
            QCOMPARE(q.Text(QStringLiteral("vc")), QString("Großweier"));
        }
        QCOMPARE(q.Vorbereitungen(), 3);
        QCOMPARE(anbindungen(), vorherAnbindungen);
    }

    // The reads of a TLeseTransaktion: the kept selects in one read-only snapshot
    // transaction; a select of the driver's way, and a kept one outside, in one of its own.
    void eineTransaktion_data()
    {
        QTest::addColumn<bool>("lesetransaktion");
        QTest::addColumn<bool>("behalten");
        QTest::addColumn<bool>("eine");
        QTest::newRow("Lesetransaktion, behalten") << true << true << true;
        QTest::newRow("Lesetransaktion, Weg des Treibers") << true << false << false;
        QTest::newRow("ohne Lesetransaktion, behalten") << false << true << false;
    }

    void eineTransaktion()
    {
        QFETCH(bool, lesetransaktion);
        QFETCH(bool, behalten);
        QFETCH(bool, eine);
        std::optional<TLeseTransaktion> lesen;
        if (lesetransaktion)
            lesen.emplace(*m_db);
        TIBQuery erste(*m_db, QStringLiteral("select current_transaction as t from rdb$database"));
        TIBQuery zweite(*m_db, QStringLiteral("select current_transaction as t, mon$read_only as nurlesen, "
                                              "mon$isolation_mode as art from mon$transactions "
                                              "where mon$transaction_id = current_transaction"));
        erste.VorbereitetBehalten = behalten;
        zweite.VorbereitetBehalten = behalten;
        erste.Open();
        zweite.Open();
        QCOMPARE(erste.Text("t") == zweite.Text("t"), eine);
        if (behalten) {
            // Read-only, snapshot (isolation 1: concurrency).
            QCOMPARE(zweite.Text("nurlesen"), QString("1"));
            QCOMPARE(zweite.Text("art"), QString("1"));
        }
        // A nested one ends with the outer.
        if (lesetransaktion) {
            { TLeseTransaktion innen(*m_db); }
            erste.Open();
            QCOMPARE(erste.Text("t") == zweite.Text("t"), eine);
        }
    }

    // A kept select that fails inside a TLeseTransaktion ends with its error alone: the
    // transaction goes on, and the select runs again (prepared anew) in it.
    void fehlerInDerLesetransaktion()
    {
        TLeseTransaktion lesen(*m_db);
        TIBQuery q(*m_db, QStringLiteral("select current_transaction as t, cast(:p as varchar(3)) as v "
                                         "from rdb$database"));
        q.VorbereitetBehalten = true;
        q.ParamText(QStringLiteral("p"), QStringLiteral("abc"));
        q.Open();
        const QString transaktion = q.Text("t");
        q.ParamText(QStringLiteral("p"), QStringLiteral("abcdef"));
        QVERIFY(ausgang([&] {
                    q.Open();
                    return QString();
                }).contains(QLatin1String("string right truncation")));
        q.ParamText(QStringLiteral("p"), QStringLiteral("xyz"));
        q.Open();
        QCOMPARE(q.Text("v"), QString("xyz"));
        QCOMPARE(q.Text("t"), transaktion);
        QCOMPARE(q.Vorbereitungen(), 2);
    }

    // One state of the database for all reads of a TLeseTransaktion: a change committed
    // meanwhile shows in the next one.
    void schnappschuss()
    {
        ausfuehren(*m_anderer, "insert into typen (id, vc) values (1001, 'vorher')");
        TIBQuery q(*m_db, QStringLiteral("select vc from typen where id = 1001"));
        q.VorbereitetBehalten = true;
        {
            TLeseTransaktion lesen(*m_db);
            q.Open();
            ausfuehren(*m_anderer, "update typen set vc = 'nachher' where id = 1001");
            q.Open();
            QCOMPARE(q.Text("vc"), QString("vorher"));
        }
        q.Open();
        QCOMPARE(q.Text("vc"), QString("nachher"));
        ausfuehren(*m_anderer, "delete from typen where id = 1001");
    }

    // Inside a TDbTransaktion a kept select reads the driver's way, in that transaction: it
    // sees the transaction's own changes.
    void inEinerSchreibtransaktion()
    {
        TIBQuery q(*m_db, QStringLiteral("select count(*) as n from typen where id = 1002"));
        q.VorbereitetBehalten = true;
        q.Open();
        QCOMPARE(q.Text("n"), QString("0"));
        {
            TDbTransaktion t(*m_db);
            ausfuehren(*m_db, "insert into typen (id, vc) values (1002, 'neu')");
            q.Open();
            QCOMPARE(q.Text("n"), QString("1"));
        }
        q.Open();
        QCOMPARE(q.Text("n"), QString("0"));
        QCOMPARE(q.Vorbereitungen(), 2);
    }

    // A statement that cannot be kept runs the driver's way: an insert through Open
    // (no select) does not count as kept.
    void nichtBehaltbar()
    {
        TIBQuery q(*m_db, QStringLiteral("select vc from typen where bb = :b"));
        q.VorbereitetBehalten = true;
        q.ParamBlob(QStringLiteral("b"), QByteArray("x"));
        TIBQuery alt(*m_db, q.SQL());
        alt.ParamBlob(QStringLiteral("b"), QByteArray("x"));
        QCOMPARE(ausgang([&] {
                     q.Open();
                     return QString::number(q.RecordCount());
                 }),
                 ausgang([&] {
                     alt.Open();
                     return QString::number(alt.RecordCount());
                 }));
        QCOMPARE(q.Vorbereitungen(), alt.Vorbereitungen());
    }
};

QTEST_GUILESS_MAIN(TstVorbereitet)
#include "tst_vorbereitet.moc"
