/*
 * Runs a write and, if the answer to its commit is lost, reads the database to decide instead of
 * writing again; ZeileWieGeschrieben is one such read, comparing one row's columns as text.
 */
#include "schreibpruefung.h"

TGewissheit PruefendSchreiben(const std::function<void()>& schreiben, const std::function<bool()>& nachschlagen)
{
    try {
        schreiben();
        return TGewissheit::Gespeichert;
    } catch (const EVerbindungVerloren& e) {
        // A loss not marked uncertain came before the commit, so it is rethrown unchanged.
        if (!e.Ungewiss())
            throw;
    }
    return Nachschlagen(nachschlagen);
}

TGewissheit Nachschlagen(const std::function<bool()>& nachschlagen)
{
    try {
        return nachschlagen() ? TGewissheit::Gespeichert : TGewissheit::NichtGespeichert;
    } catch (const EVerbindungVerloren&) {
        return TGewissheit::Unbekannt;
    }
}

bool ZeileWieGeschrieben(TIBDatabase& db, const QString& sql, const QMap<QString, QString>& parameter,
                         const QMap<QString, QString>& erwartet)
{
    TIBQuery q(db, sql);
    for (auto it = parameter.cbegin(); it != parameter.cend(); ++it)
        q.ParamText(it.key(), it.value());
    q.Open();
    // Both no row and several rows count as not stored.
    if (q.RecordCount() != 1)
        return false;
    for (auto it = erwartet.cbegin(); it != erwartet.cend(); ++it)
        if (q.Text(it.key()) != it.value())
            return false;
    return true;
}
