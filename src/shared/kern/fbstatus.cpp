#include "fbstatus.h"

#include "fbklient.h"
#include "fehler.h"

#include <QStringList>

#include <vector>

namespace FbStatus {

namespace {

// The codes of a lost attachment.
constexpr ISC_STATUS VerlustCodes[] = {
    isc_network_error,       // no connection to the server
    isc_net_connect_err,     //
    isc_net_read_err,        // the connection broke while reading
    isc_net_write_err,       // ... or writing
    isc_lost_db_connection,  //
    isc_conn_lost,           //
    isc_shutdown,            // the database was shut down
    isc_shutinprog,          //
    isc_att_shutdown,        // the attachment was shut down
    isc_net_server_shutdown, // the server is shutting down
};

// The next argument of a status vector after position i.
int weiter(const ISC_STATUS* status, int i)
{
    return i + (status[i] == isc_arg_cstring ? 3 : 2);
}

} // namespace

QString Text(const ISC_STATUS* status)
{
    QStringList teile;
    char puffer[1024];
    const ISC_STATUS* p = status;
    while (fb_interpret(puffer, sizeof puffer, &p) > 0)
        teile << QString::fromUtf8(puffer);
    return teile.join(QLatin1Char('\n'));
}

bool Fehlgeschlagen(const ISC_STATUS* status)
{
    return status[0] == 1 && status[1] != 0;
}

bool Enthaelt(const ISC_STATUS* status, ISC_STATUS code)
{
    for (int i = 0; i < ISC_STATUS_LENGTH - 1 && status[i] != isc_arg_end; i = weiter(status, i))
        if (status[i] == isc_arg_gds && status[i + 1] == code)
            return true;
    return false;
}

bool VerbindungVerloren(const ISC_STATUS* status)
{
    if (!Fehlgeschlagen(status))
        return false;
    for (const ISC_STATUS code : VerlustCodes)
        if (Enthaelt(status, code))
            return true;
    return false;
}

bool TextVerloren(const QString& text)
{
    // The messages of the codes, each as the fixed pieces between its parameters, worded
    // by the client library once.
    static const std::vector<QStringList> stuecke = [] {
        std::vector<QStringList> alle;
        static const char platzhalter[] = "\x01";
        for (const ISC_STATUS code : VerlustCodes) {
            const ISC_STATUS vektor[] = {isc_arg_gds,    code,
                                         isc_arg_string, reinterpret_cast<ISC_STATUS>(platzhalter),
                                         isc_arg_string, reinterpret_cast<ISC_STATUS>(platzhalter),
                                         isc_arg_end};
            char puffer[512];
            const ISC_STATUS* p = vektor;
            if (fb_interpret(puffer, sizeof puffer, &p) <= 0)
                continue;
            QStringList teile;
            for (const QString& t : QString::fromUtf8(puffer).split(QLatin1Char('\x01')))
                if (t.trimmed().size() >= 3)
                    teile << t;
            if (!teile.isEmpty())
                alle.push_back(teile);
        }
        return alle;
    }();
    for (const QStringList& teile : stuecke) {
        qsizetype ab = 0;
        bool alle = true;
        for (const QString& t : teile) {
            ab = text.indexOf(t, ab, Qt::CaseInsensitive);
            if (ab < 0) {
                alle = false;
                break;
            }
            ab += t.size();
        }
        if (alle)
            return true;
    }
    return false;
}

void Pruefen(const ISC_STATUS* status)
{
    if (!Fehlgeschlagen(status))
        return;
    if (VerbindungVerloren(status))
        throw EVerbindungVerloren(Text(status));
    throw EDatenbankFehler(Meldung(status));
}

void FestschreibenPruefen(const ISC_STATUS* status)
{
    if (Fehlgeschlagen(status) && VerbindungVerloren(status))
        throw EVerbindungVerloren(Text(status), true);
    Pruefen(status);
}

QString Meldung(const ISC_STATUS* status)
{
    const QString satz = Ausnahmesatz(status);
    return satz.isEmpty() ? Text(status) : satz;
}

QString Ausnahmesatz(const ISC_STATUS* status)
{
    if (!Fehlgeschlagen(status))
        return {};
    // "exception <number>", then texts: the exception's name and its message; the place in
    // the database's code follows under another code.
    int i = 0;
    while (i < ISC_STATUS_LENGTH - 1 && status[i] != isc_arg_end &&
           !(status[i] == isc_arg_gds && (status[i + 1] == isc_except || status[i + 1] == isc_except2)))
        i = weiter(status, i);
    if (i >= ISC_STATUS_LENGTH - 1 || status[i] == isc_arg_end)
        return {};
    QString satz;
    for (i = weiter(status, i); i < ISC_STATUS_LENGTH - 1 && status[i] != isc_arg_end; i = weiter(status, i)) {
        if (status[i] == isc_arg_gds && status[i + 1] != isc_random)
            break;
        if (status[i] == isc_arg_string)
            satz = QString::fromUtf8(reinterpret_cast<const char*>(status[i + 1]));
        else if (status[i] == isc_arg_cstring)
            satz = QString::fromUtf8(reinterpret_cast<const char*>(status[i + 2]), int(status[i + 1]));
    }
    return satz.trimmed();
}

bool AnbindungVerloren(const QSqlDatabase& db, QString* text)
{
    isc_db_handle anbindung = FbDirekt::TreiberAnbindung(db);
    if (!anbindung)
        return false;
    // One cheap question to the server about this attachment.
    const char frage[] = {isc_info_attachment_id, isc_info_end};
    char antwort[32];
    ISC_STATUS_ARRAY status;
    isc_database_info(status, &anbindung, short(sizeof frage), frage, short(sizeof antwort), antwort);
    // The client library sends some calls only along with the next one (the opening of a
    // cursor goes with its first fetch) and then may report an earlier call's failure as
    // that of the next: a failure that is no loss is asked about once more.
    if (Fehlgeschlagen(status) && !VerbindungVerloren(status))
        isc_database_info(status, &anbindung, short(sizeof frage), frage, short(sizeof antwort), antwort);
    if (!VerbindungVerloren(status))
        return false;
    if (text)
        *text = Text(status);
    return true;
}

} // namespace FbStatus
