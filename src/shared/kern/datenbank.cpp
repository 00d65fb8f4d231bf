#include "datenbank.h"

#include "fbklient.h"
#include "fbstatus.h"
#include "plattform.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

#include <optional>

QString DatenbankFehlertext(const QSqlError& e)
{
    QString t = e.databaseText().trimmed();
    const QString d = e.driverText().trimmed();
    if (t.isEmpty())
        return d;
    if (!d.isEmpty() && !t.contains(d))
        t = d + "\n" + t;
    return t;
}

int PrivaterServerPort(const QString& programmordner)
{
    QFile f(programmordner + "firebird/firebird.conf");
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    static const QRegularExpression zeile(QStringLiteral("^\\s*RemoteServicePort\\s*=\\s*(\\d+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    while (!f.atEnd()) {
        const auto m = zeile.match(QString::fromUtf8(f.readLine()));
        if (m.hasMatch())
            return m.captured(1).toInt();
    }
    return 0;
}

QString LokaleDatenbankAdresse(const QString& programmordner, const QString& datei)
{
    const int port = PrivaterServerPort(programmordner);
    return port > 0 ? QStringLiteral("localhost/%1:%2").arg(port).arg(datei)
                    : QStringLiteral("localhost:%1").arg(datei);
}

void LokalAnmelden(TIBDatabase& db, const QString& adresse)
{
    db.DatabaseName = adresse;
    db.UserName = QStringLiteral("sysdba");
    db.Password = QString::fromLatin1(LokalesPasswort);
}

QString LokaleDatenbankRegel()
{
    const QString ordner = Plattform::ProgrammOrdner();
    return LokaleDatenbankAdresse(ordner, ordner + QStringLiteral("tarvelspiel.gdb"));
}

// The read transaction of a TLeseTransaktion. It is let go before the driver lets its
// attachment go, so a handle held belongs to the attachment that stands.
struct TIBDatabase::TLesen {
    isc_tr_handle tr = 0;
};

namespace {

// A failure that is known to have lost the attachment: its status says so, or the watchdog
// cut the call. Judged without asking the server.
class EAnbindungWeg : public EDatenbankFehler {
public:
    using EDatenbankFehler::EDatenbankFehler;
};

// The text of a failed call of the client library as the driver words it: its sentence,
// then the engine's messages.
QString treiberText(const char* was, const ISC_STATUS* status)
{
    QStringList teile;
    char puffer[512];
    const ISC_STATUS* p = status;
    while (fb_interpret(puffer, sizeof puffer, &p) > 0)
        teile << QString::fromUtf8(puffer);
    const QString satz = QString::fromLatin1(was);
    const QString text = teile.join(QStringLiteral(" - ")).trimmed();
    if (text.isEmpty())
        return satz;
    return text.contains(satz) ? text : satz + QLatin1Char('\n') + text;
}

} // namespace

TIBDatabase::TIBDatabase(const QString& verbindungsname) : m_lesen(std::make_unique<TLesen>())
{
    // Each component has a connection of its own, even when two carry the same name.
    static int laufendeNummer = 0;
    m_name = verbindungsname + QLatin1Char('#') + QString::number(++laufendeNummer);
    QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_name);
    m_wiederholung = new QTimer(this);
    m_wiederholung->setSingleShot(true);
    connect(m_wiederholung, &QTimer::timeout, this, [this] {
        if (m_verloren)
            Wiederverbinden();
    });
}

TIBDatabase::~TIBDatabase()
{
    leseTransaktionLoslassen();
    treiberTrennen();
    QSqlDatabase::removeDatabase(m_name);
}

void TIBDatabase::treiberTrennen(bool fragen) noexcept
{
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.isOpen())
        return;
    // Without a guard (aufrufwache.h): made sure first that it needs no answer that may not come.
    const bool verloren = !fragen && (m_verloren || m_weg);
    isc_db_handle griff = FbDirekt::TreiberAnbindung(db);
    if (!Aufrufwache::VorDemTrennen(griff, DatabaseName, AntwortfristMs, verloren) && m_nummer != 0)
        m_ungeklaert.append({db.databaseName(), m_nummer});
    // Detached here first: the client library ends its event thread in the detach, and only
    // then may the driver free the buffers that thread writes an alert into (it frees them
    // before it detaches, and an alert on its way to a lost attachment is never cancelled).
    // The driver's own detach then finds the handle gone.
    FbDirekt::Trennen(griff);
    db.close();
    m_nummer = 0;
    m_weg = false;
}

Aufrufwache::TWache TIBDatabase::Wache() const
{
    return Aufrufwache::TWache(FbDirekt::TreiberAnbindung(Db()), DatabaseName, AntwortfristMs);
}

bool TIBDatabase::anmelden(QString* fehler, int wartenMs)
{
    if (BeforeConnect)
        BeforeConnect(*this);
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.isValid()) {
        *fehler = QStringLiteral("Der Datenbanktreiber QIBASE ist nicht verfügbar.");
        return false;
    }
    leseTransaktionLoslassen();
    treiberTrennen();
    db.setDatabaseName(DatabaseName);
    db.setUserName(UserName);
    db.setPassword(Password);
    // The driver's attachment is made here, on the caller's thread: only once a probe has
    // found the server answering.
    if (!Aufrufwache::AnmeldungMoeglich(DatabaseName, UserName, Password, wartenMs, fehler))
        return false;
    if (!db.open()) {
        *fehler = DatenbankFehlertext(db.lastError());
        return false;
    }
    ++m_anmeldungen;
    m_weg = false;
    Plattform::BeendenSignaleZurueckholen();
    const isc_db_handle griff = FbDirekt::TreiberAnbindung(db);
    m_nummer = Aufrufwache::Angemeldet(griff, DatabaseName, AntwortfristMs);
    // A write whose commit's answer was lost may still go through on the attachment that
    // sent it: whatever looks it up must not read before that one has ended.
    while (!m_ungeklaert.isEmpty()) {
        const auto [adresse, nummer] = m_ungeklaert.first();
        if (adresse == DatabaseName && !Aufrufwache::AnbindungBeendet(griff, DatabaseName, nummer, AntwortfristMs)) {
            *fehler = Aufrufwache::Texte::AntwortetNicht;
            treiberTrennen(true);
            return false;
        }
        m_ungeklaert.removeFirst();
    }
    return true;
}

void TIBDatabase::leseTransaktionLoslassen() noexcept
{
    if (!m_lesen->tr)
        return;
    const auto wache = Wache();
    FbDirekt::Zuruecknehmen(m_lesen->tr);
}

void TIBDatabase::LesenBeenden() noexcept
{
    if (m_leseTiefe <= 0 || --m_leseTiefe > 0)
        return;
    if (!m_lesen->tr)
        return;
    // It wrote nothing: a failed commit loses nothing, and the handle is let go.
    const auto wache = Wache();
    ISC_STATUS_ARRAY status;
    FbDirekt::Festschreiben(status, m_lesen->tr);
    if (FbDirekt::Fehlgeschlagen(status))
        FbDirekt::Zuruecknehmen(m_lesen->tr);
    m_lesen->tr = 0;
}

void TIBDatabase::Open()
{
    m_wiederholung->stop();
    m_verloren = false;
    m_transaktion = false;
    m_geoeffnet = false;
    // Asked for by its owner (the program's start, a command): a slow server gets time to
    // answer.
    QString fehler;
    if (!anmelden(&fehler, std::max(AntwortfristMs, AnmeldefristMs)))
        throw EDatenbankFehler(fehler);
    m_geoeffnet = true;
}

void TIBDatabase::Close()
{
    leseTransaktionLoslassen();
    m_wiederholung->stop();
    m_geoeffnet = false;
    m_weg = m_weg || m_verloren;
    m_verloren = false;
    m_transaktion = false;
    treiberTrennen();
}

bool TIBDatabase::Connected() const
{
    return m_geoeffnet || QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase TIBDatabase::Db() const
{
    return QSqlDatabase::database(m_name, false);
}

void TIBDatabase::verlorenSetzen(const QString& text)
{
    const bool neu = !m_verloren;
    m_verloren = true;
    m_transaktion = false;
    m_verlustText = text;
    if (WiederverbindenMs > 0)
        m_wiederholung->start(WiederverbindenMs);
    if (neu)
        emit Verbindungsverlust();
}

bool TIBDatabase::VerlustPruefen(bool sicher)
{
    if (m_verloren)
        return true;
    QString text = Aufrufwache::Texte::AntwortetNicht;
    if (!sicher) {
        // The failure does not tell: the server is asked, within the time of a call.
        const auto wache = Wache();
        if (!FbStatus::AnbindungVerloren(Db(), &text) && !wache.Abgebrochen())
            return false;
    }
    // Whoever lets it go need not ask the server any more: nothing more goes to it on this
    // attachment (a request on an attachment the server shut down may never be answered).
    m_weg = true;
    QSqlDatabase db = Db();
    Aufrufwache::Kappen(FbDirekt::TreiberAnbindung(db));
    if (!Wiederherstellen)
        return true;
    // The dead attachment is let go; its transaction is gone with it on the server, and the
    // driver must forget it too, or it would refuse to begin the next one.
    leseTransaktionLoslassen();
    db.rollback();
    treiberTrennen();
    verlorenSetzen(text);
    return true;
}

bool TIBDatabase::Wiederverbinden()
{
    if (!m_geoeffnet)
        return false;
    QString fehler;
    if (!anmelden(&fehler, AntwortfristMs)) {
        verlorenSetzen(fehler);
        return false;
    }
    m_wiederholung->stop();
    m_verloren = false;
    m_transaktion = false;
    // From the event loop: whoever reads again must not run inside the statement that
    // found the loss.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_verloren && m_geoeffnet)
                emit Wiederverbunden();
        },
        Qt::QueuedConnection);
    return true;
}

void TIBDatabase::Bereitstellen()
{
    if (!m_verloren)
        return;
    if (!Wiederherstellen || !Wiederverbinden())
        throw EVerbindungVerloren(m_verlustText);
}

void TIBDatabase::TransaktionBeginnen()
{
    if (!Connected())
        throw EDatenbankFehler(QStringLiteral("Die Datenbank ist nicht geöffnet."));
    Bereitstellen();
    if (m_transaktion)
        throw EDatenbankFehler(QStringLiteral("Die Transaktion startet nicht.\nEs läuft bereits eine."));
    for (int versuch = 0;; ++versuch) {
        QSqlDatabase db = Db();
        bool abgebrochen = false;
        {
            const auto wache = Wache();
            if (db.transaction()) {
                m_transaktion = true;
                return;
            }
            abgebrochen = wache.Abgebrochen();
        }
        const QString text = QStringLiteral("Die Transaktion startet nicht.\n") + DatenbankFehlertext(db.lastError());
        if (!VerlustPruefen(abgebrochen || FbStatus::TextVerloren(text)))
            throw EDatenbankFehler(text);
        // Nothing has run yet: on a new attachment it can begin.
        if (versuch > 0 || !Wiederherstellen || !Wiederverbinden())
            throw EVerbindungVerloren(text);
    }
}

void TIBDatabase::TransaktionFestschreiben()
{
    if (!m_transaktion)
        throw EVerbindungVerloren(QStringLiteral("Die Änderungen konnten nicht gespeichert werden.\n") +
                                  m_verlustText);
    m_transaktion = false;
    QSqlDatabase db = Db();
    bool abgebrochen = false;
    QString text;
    {
        const auto wache = Wache();
        const bool festgeschrieben = db.commit();
        if (!festgeschrieben) {
            text = QStringLiteral("Die Änderungen konnten nicht gespeichert werden.\n") +
                   DatenbankFehlertext(db.lastError());
            abgebrochen = wache.Abgebrochen() || FbStatus::TextVerloren(text);
            if (abgebrochen)
                Aufrufwache::Kappen(FbDirekt::TreiberAnbindung(db));
            db.rollback();
        }
    }
    if (text.isEmpty()) {
        if (NachDemFestschreiben)
            NachDemFestschreiben(*this);
        return;
    }
    if (VerlustPruefen(abgebrochen))
        throw EVerbindungVerloren(text, true);
    throw EDatenbankFehler(text);
}

void TIBDatabase::TransaktionZuruecknehmen() noexcept
{
    if (!m_transaktion)
        return;
    m_transaktion = false;
    const auto wache = Wache();
    Db().rollback();
}

QStringList ParameterNamen(const QString& sql, QString* positionell)
{
    QStringList namen;
    QString text;
    bool inText = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c == '\'') {
            inText = !inText;
        } else if (!inText && c == ':' && i + 1 < sql.size() &&
                   (sql[i + 1].isLetter() || sql[i + 1] == '_') && (i == 0 || sql[i - 1] != ':')) {
            qsizetype j = i + 1;
            while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == '_'))
                ++j;
            namen << sql.mid(i + 1, j - i - 1);
            if (positionell)
                text += QLatin1Char('?');
            i = j - 1;
            continue;
        }
        if (positionell)
            text += c;
    }
    if (positionell)
        *positionell = text;
    return namen;
}

std::function<void(TIBQuery&)> TIBQuery::VorDemAusfuehren;
std::function<void(TIBQuery&)> TIBQuery::VorDemFestschreiben;
std::function<void(TIBQuery&)> TIBQuery::NachDemFestschreiben;
std::function<void(TIBDatabase&)> TIBDatabase::NachDemFestschreiben;

// The select kept prepared, with the attachment it belongs to and its result's fields. The
// attachment is known by the connection's count of attachments, not by the client
// library's handle: a handle number tells nothing of the attachment behind it.
struct TIBQuery::TBehalten {
    std::unique_ptr<FbDirekt::TAnweisung> anweisung;
    quint64 anmeldung = 0;
    QSqlRecord felder;
    bool unmoeglich = false; // the driver's way cannot be kept for it: it runs as without
};

TIBQuery::TIBQuery(TIBDatabase& db, const QString& sql) : m_db(db), m_sql(sql) {}

TIBQuery::~TIBQuery()
{
    behaltenFreigeben();
}

void TIBQuery::behaltenFreigeben() noexcept
{
    if (!m_behalten || !m_behalten->anweisung)
        return;
    // Dropped on its attachment while that stands; with an attachment gone, it went along.
    if (m_behalten->anmeldung != m_db.Anmeldungen() || !FbDirekt::TreiberAnbindung(m_db.Db()))
        m_behalten->anweisung->Loslassen();
    const auto wache = m_db.Wache();
    m_behalten->anweisung.reset();
}

void TIBQuery::SetSQL(const QString& sql)
{
    Close();
    behaltenFreigeben();
    m_behalten.reset();
    m_sql = sql;
    m_parameter.clear();
}

void TIBQuery::ParamText(const QString& name, const QString& wert)
{
    m_parameter[name.toLower()] = wert.isNull() ? QString("") : wert;
}

void TIBQuery::ParamInt(const QString& name, qint64 wert)
{
    m_parameter[name.toLower()] = wert;
}

void TIBQuery::ParamSchluessel(const QString& name, const QString& wert)
{
    const QString t = wert.trimmed();
    if (t.isEmpty()) {
        ParamNull(name);
        return;
    }
    static const QRegularExpression zahl(QStringLiteral("^[+-]?\\d{1,18}$"));
    if (!zahl.match(t).hasMatch())
        throw EKonvertierungsFehler(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(wert));
    m_parameter[name.toLower()] = t.toLongLong();
}

void TIBQuery::ParamNull(const QString& name)
{
    m_parameter[name.toLower()] = QVariant(QMetaType(QMetaType::QString));
}

void TIBQuery::ParamDatumZeit(const QString& name, const QDateTime& wert)
{
    m_parameter[name.toLower()] = wert;
}

void TIBQuery::ParamBlob(const QString& name, const QByteArray& wert)
{
    m_parameter[name.toLower()] = wert;
}

void TIBQuery::ClearParams()
{
    m_parameter.clear();
}

void TIBQuery::Open()
{
    ausfuehren(true);
}

void TIBQuery::ExecSQL()
{
    ausfuehren(false);
}

void TIBQuery::Close()
{
    m_zeilen.clear();
    m_felder = QSqlRecord();
    m_pos = 0;
    m_aktiv = false;
}

void TIBQuery::ausfuehren(bool auswahl)
{
    // A list read anew while the server is away keeps showing what it had: the rows come
    // back when the server does, and nobody sees an empty list meanwhile.
    const QVector<QSqlRecord> zeilen = m_zeilen;
    const QSqlRecord felder = m_felder;
    const int pos = m_pos;
    const bool aktiv = m_aktiv;
    const auto verloren = [&] {
        // Rows read with other parameters would answer another question.
        if (!auswahl || m_parameter != m_parameterGelesen)
            return;
        m_zeilen = zeilen;
        m_felder = felder;
        m_pos = pos;
        m_aktiv = aktiv;
    };
    Close();
    if (!m_db.Connected())
        throw EDatenbankFehler(QStringLiteral("Die Datenbank ist nicht geöffnet."));
    // Inside a TDbTransaktion the statement belongs to it; otherwise it has a transaction of
    // its own, committed when it is finished.
    const bool eigene = !m_db.InTransaktion();
    for (int versuch = 0;; ++versuch) {
        TStufe stufe = TStufe::Bereit;
        try {
            einmal(auswahl, eigene, stufe);
            return;
        } catch (const EVerbindungVerloren&) {
            Close();
            verloren();
            throw;
        } catch (const EDatenbankFehler& e) {
            Close();
            if (!m_db.VerlustPruefen(dynamic_cast<const EAnbindungWeg*>(&e) != nullptr))
                throw;
            // The attachment is gone. Run again only what surely never committed: a read,
            // or a write that failed before its commit, and only in a transaction of its own.
            const bool wiederholbar = eigene && (auswahl || stufe != TStufe::Festschreiben);
            if (versuch == 0 && wiederholbar && m_db.Wiederherstellen && m_db.Wiederverbinden())
                continue;
            verloren();
            throw EVerbindungVerloren(e.Text(), eigene && !auswahl && stufe == TStufe::Festschreiben);
        }
    }
}

void TIBQuery::einmal(bool auswahl, bool eigeneTransaktion, TStufe& stufe)
{
    m_db.Bereitstellen();
    if (VorDemAusfuehren)
        VorDemAusfuehren(*this);
    if (auswahl && eigeneTransaktion && VorbereitetBehalten && behaltenLesen(stufe))
        return;
    QSqlDatabase db = m_db.Db();
    std::optional<Aufrufwache::TWache> wache;
    wache.emplace(FbDirekt::TreiberAnbindung(db), m_db.DatabaseName, m_db.AntwortfristMs);
    // A call the watchdog cut has lost the attachment, whatever the driver makes of it, as
    // has one whose message says so.
    const auto werfen = [&wache](const QString& text) {
        if (wache->Abgebrochen() || FbStatus::TextVerloren(text))
            throw EAnbindungWeg(text);
        throw EDatenbankFehler(text);
    };
    if (eigeneTransaktion && !db.transaction())
        werfen(DatenbankFehlertext(db.lastError()));
    stufe = TStufe::Ausfuehren;
    try {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        ++m_vorbereitungen;
        if (!q.prepare(m_sql))
            werfen(DatenbankFehlertext(q.lastError()));
        for (const QString& name : ParameterNamen(m_sql)) {
            const QVariant wert = m_parameter.value(name.toLower(), QVariant(QMetaType(QMetaType::QString)));
            q.bindValue(QLatin1Char(':') + name, wert);
        }
        if (!q.exec())
            werfen(DatenbankFehlertext(q.lastError()));
        if (auswahl) {
            m_felder = q.record();
            m_felder.clearValues();
            while (q.next()) {
                m_zeilen.append(q.record());
                wache->Weiter();
            }
            // A fetch that failed ends the rows as well: the list would be cut short.
            if (q.lastError().isValid())
                werfen(DatenbankFehlertext(q.lastError()));
            m_aktiv = true;
            m_parameterGelesen = m_parameter;
        }
        m_betroffen = q.numRowsAffected();
    } catch (const EAnbindungWeg&) {
        // Nothing more to the server on it, not even the rollback.
        Aufrufwache::Kappen(FbDirekt::TreiberAnbindung(db));
        if (eigeneTransaktion)
            db.rollback();
        throw;
    } catch (...) {
        if (eigeneTransaktion)
            db.rollback();
        throw;
    }
    if (eigeneTransaktion) {
        stufe = TStufe::Festschreiben;
        if (VorDemFestschreiben) {
            VorDemFestschreiben(*this);
            wache->Weiter();
        }
        if (!db.commit()) {
            const QString text = DatenbankFehlertext(db.lastError());
            if (wache->Abgebrochen() || FbStatus::TextVerloren(text))
                Aufrufwache::Kappen(FbDirekt::TreiberAnbindung(db));
            db.rollback();
            werfen(text);
        }
        wache.reset();
        if (NachDemFestschreiben)
            NachDemFestschreiben(*this);
    }
    m_pos = 0;
}

bool TIBQuery::behaltenLesen(TStufe& stufe)
{
    using namespace FbDirekt;
    if (!m_behalten)
        m_behalten = std::make_unique<TBehalten>();
    TBehalten& b = *m_behalten;
    if (b.unmoeglich)
        return false;
    isc_db_handle db = TreiberAnbindung(m_db.Db());
    if (!db)
        throw EDatenbankFehler(QStringLiteral("Die Datenbank ist nicht geöffnet."));
    Aufrufwache::TWache wache(db, m_db.DatabaseName, m_db.AntwortfristMs);
    if (b.anweisung && b.anmeldung != m_db.Anmeldungen()) {
        // Prepared on an attachment that is gone: it went along.
        b.anweisung->Loslassen();
        b.anweisung.reset();
    }

    // A failure whose status says the attachment is gone, or a call the watchdog cut, is a
    // lost attachment: nothing needs to be asked.
    ISC_STATUS_ARRAY status;
    const auto werfen = [&](const char* was) {
        const QString text = treiberText(was, status);
        if (VerbindungVerloren(status) || wache.Abgebrochen())
            throw EAnbindungWeg(text);
        throw EDatenbankFehler(text);
    };

    // The read transaction that is open, begun by the first kept select in it; else one of
    // its own.
    isc_tr_handle eigene = 0;
    isc_tr_handle* tr = m_db.InLesetransaktion() ? &m_db.m_lesen->tr : &eigene;
    if (!*tr) {
        Starten(status, db, *tr, LeseTpb());
        if (Fehlgeschlagen(status)) {
            *tr = 0;
            werfen("Could not start transaction");
        }
    }

    stufe = TStufe::Ausfuehren;
    try {
        if (!b.anweisung) {
            auto anweisung = std::make_unique<TAnweisung>(db, *tr, m_sql);
            if (!anweisung->AlsAuswahlLesbar()) {
                b.unmoeglich = true;
                if (eigene)
                    Zuruecknehmen(eigene);
                return false;
            }
            ++m_vorbereitungen;
            b.felder = anweisung->Felder();
            b.anweisung = std::move(anweisung);
            b.anmeldung = m_db.Anmeldungen();
        }
        TAnweisung& a = *b.anweisung;
        for (int i = 0; i < a.Parameterzahl(); ++i)
            a.Wert(i, m_parameter.value(a.Name(i), QVariant(QMetaType(QMetaType::QString))));
        a.Ausfuehren(status, *tr);
        if (Fehlgeschlagen(status))
            werfen("Unable to execute query");
        QSqlRecord zeile = b.felder;
        while (a.Holen(status, db, *tr, zeile)) {
            m_zeilen.append(zeile);
            wache.Weiter();
        }
        // A fetch that failed ends the rows as well: the list would be cut short.
        if (Fehlgeschlagen(status))
            werfen("Could not fetch next item");
        a.Schliessen();
        m_felder = b.felder;
        m_aktiv = true;
        m_parameterGelesen = m_parameter;
        m_betroffen = int(m_zeilen.size());
    } catch (const EDatenbankFehler& e) {
        const bool weg = dynamic_cast<const EVerbindungVerloren*>(&e) || dynamic_cast<const EAnbindungWeg*>(&e) ||
                         wache.Abgebrochen();
        // A lost attachment gets nothing more, not even the statement's release.
        if (weg)
            Aufrufwache::Kappen(db);
        // After a failure the cursor may or may not be open: the statement is dropped and
        // prepared anew at the next run. (Closing a cursor that never opened would fail
        // later, inside the next call on the attachment, which the client library sends
        // along with it, and blur that call's answer.)
        b.anweisung.reset();
        if (eigene)
            Zuruecknehmen(eigene);
        // A lost attachment stays one; any other failure is judged by the caller, as the
        // driver's errors are.
        if (weg)
            throw EAnbindungWeg(e.Text());
        throw EDatenbankFehler(e.Text());
    }
    if (eigene) {
        stufe = TStufe::Festschreiben;
        if (VorDemFestschreiben)
            VorDemFestschreiben(*this);
        Festschreiben(status, eigene);
        if (Fehlgeschlagen(status)) {
            const QString text = treiberText("Unable to commit transaction", status);
            const bool weg = VerbindungVerloren(status) || wache.Abgebrochen();
            if (weg)
                Aufrufwache::Kappen(db);
            Zuruecknehmen(eigene);
            if (weg)
                throw EAnbindungWeg(text);
            throw EDatenbankFehler(text);
        }
    }
    m_pos = 0;
    return true;
}

bool TIBQuery::Locate(const QString& feld, const QString& wert)
{
    for (int i = 0; i < m_zeilen.size(); ++i) {
        const QVariant v = m_zeilen[i].value(feld);
        if (!v.isNull() && v.toString() == wert) {
            m_pos = i;
            return true;
        }
    }
    return false;
}

const QSqlRecord& TIBQuery::zeile() const
{
    return m_pos >= 0 && m_pos < m_zeilen.size() ? m_zeilen[m_pos] : m_felder;
}

QVariant TIBQuery::Wert(const QString& feld) const
{
    const QSqlRecord& z = zeile();
    const int i = z.indexOf(feld);
    if (i < 0)
        throw EDatenbankFehler(QStringLiteral("Feld '%1' nicht gefunden").arg(feld));
    return z.value(i);
}

QString TIBQuery::Text(const QString& feld) const
{
    const QVariant v = Wert(feld);
    if (v.isNull())
        return QString("");
    if (v.metaType().id() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return v.toString();
}

QString Feld(const TIBQuery& q, const QString& feld)
{
    return q.IsEmpty() || q.Eof() ? QString() : q.Text(feld);
}

qint64 TIBQuery::Int(const QString& feld) const
{
    const QVariant v = Wert(feld);
    if (v.isNull())
        return 0;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (!ok)
        throw EKonvertierungsFehler(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(v.toString()));
    return n;
}

QByteArray TIBQuery::Blob(const QString& feld) const
{
    return Wert(feld).toByteArray();
}

bool TIBQuery::IstNull(const QString& feld) const
{
    return Wert(feld).isNull();
}

void TIBStoredProc::ExecProc()
{
    TIBQuery q(m_db, QStringLiteral("execute procedure ") + m_name);
    q.ExecSQL();
}
