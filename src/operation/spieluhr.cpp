/*
 * Implements the clock and scoreboard helpers that need no window. The countdown functions get
 * ticks from the caller: Laenge fixes a countdown's length, and each Abwaerts call derives M and S
 * afresh from Rest against the current tick instead of counting them down.
 */
#include "spieluhr.h"

#include "fehler.h"

#include <QLocale>
#include <QRegularExpression>

namespace Spieluhr {

QString Zeittext(int M, int S)
{
    return QString::number(M) + (S < 10 ? QStringLiteral(":0") : QStringLiteral(":")) + QString::number(S);
}

uint32_t Laenge(int M, int S)
{
    return static_cast<uint32_t>(M) * 60000u + static_cast<uint32_t>(S) * 1000u;
}

uint32_t Rest(uint32_t startzeit, uint32_t laenge, uint32_t jetzt)
{
    const uint32_t vergangen = jetzt - startzeit; // modulo 2^32: right across the wrap
    return vergangen >= laenge ? 0u : laenge - vergangen;
}

QString Abwaerts(int& M, int& S, uint32_t startzeit, uint32_t laenge, uint32_t jetzt)
{
    if (M > 0 || S > 0) {
        const uint32_t rest = Rest(startzeit, laenge, jetzt);
        // Example: a rest of 125500 ms gives M = 2 and S = 5; taking the rest modulo one hour
        // drops whole hours.
        M = static_cast<int>((rest % 3600000u) / 60000u);
        S = static_cast<int>((rest % 60000u) / 1000u);
    }
    return Zeittext(M, S);
}

void SekundeZugeben(int& M, int& S)
{
    ++S;
    if (S >= 60) {
        M += S / 60;
        S %= 60;
    }
}

int Ganzzahl(const QString& text)
{
    // At most nine digits keep toInt within int range, and the pattern rejects everything else
    // before toInt could quietly return 0.
    static const QRegularExpression zahl(QStringLiteral("^\\s*[+-]?\\d{1,9}\\s*$"));
    if (!zahl.match(text).hasMatch())
        throw EKonvertierungsFehler(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(text));
    return text.trimmed().toInt();
}

int Tore(const QString& text)
{
    if (text.isEmpty() || text == QLatin1String("*"))
        return 0;
    return Ganzzahl(text);
}

TOrientierung Orientierung(int gedreht, bool seitenTausch)
{
    const bool gespiegelt = gedreht != 0;
    // Team 1 sits on the left when the mirroring and the side swap agree, either both off or both
    // on.
    return {gespiegelt == seitenTausch, gespiegelt};
}

TErgebnis ToreNachMannschaft(const QString& links, const QString& rechts, bool seitenTausch)
{
    return seitenTausch ? TErgebnis{rechts, links} : TErgebnis{links, rechts};
}

QString HalbzeitKennung(const QString& halbzeitLabel)
{
    return halbzeitLabel.left(1);
}

QString Uhrzeit(const QTime& zeit)
{
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    // The zone ("t", "tttt") is no part of a time of day on the match-day sheet.
    static const QRegularExpression zone(QStringLiteral("\\s*\\(?t+\\)?"));
    // Takes out the zone letters with any brackets and the blanks before them; if nothing is left,
    // the fixed 24-hour format takes over.
    format.remove(zone);
    format = format.trimmed();
    if (format.isEmpty())
        format = QStringLiteral("HH:mm:ss");
    return QLocale::system().toString(zeit, format);
}

} // namespace Spieluhr
