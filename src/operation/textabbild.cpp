#include "textabbild.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

constexpr char16_t AnfangRahmen = 0xfdd0; // QTextBeginningOfFrame
constexpr char16_t EndeRahmen = 0xfdd1;   // QTextEndOfFrame

// A character that the document turns into a block border when it is inserted.
bool istBlockGrenze(QChar c)
{
    return c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator || c.unicode() == AnfangRahmen ||
           c.unicode() == EndeRahmen;
}

// The first line break of a text; LF when it has none.
QString ersterUmbruch(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n')
            return QStringLiteral("\n");
        if (text[i] == u'\r')
            return i + 1 < text.size() && text[i + 1] == u'\n' ? QStringLiteral("\r\n") : QStringLiteral("\r");
    }
    return QStringLiteral("\n");
}

} // namespace

TTextAbbild::TTextAbbild(QTextDocument* dokument, int maxZeichen, QObject* parent)
    : QObject(parent), m_dokument(dokument), m_max(maxZeichen)
{
    // A document reports its changes only once it has a layout (an editor gives it one).
    m_dokument->documentLayout();
    connect(m_dokument, &QTextDocument::contentsChange, this, &TTextAbbild::aendern);
    // Cutting back changes the document again, which it reports only once this change is
    // done.
    connect(m_dokument, &QTextDocument::contentsChanged, this, &TTextAbbild::kuerzen);
    Laden(QString());
}

void TTextAbbild::Laden(const QString& text)
{
    m_laden = true;
    m_dokument->setPlainText(text);
    m_laden = false;
    m_geladen = text;
    m_umbruch = ersterUmbruch(text);
    m_kuerzenVon = m_kuerzenBis = -1;

    // Each document position takes the stored characters it came from: a block border
    // one line break (CR LF both), any other position one character.
    const int anzahl = m_dokument->characterCount();
    m_zeichen.assign(anzahl, Zeichen{QChar::ParagraphSeparator, {0, 0}, 0});
    qsizetype i = 0;
    for (int pos = 0; pos + 1 < anzahl && i < text.size(); ++pos) {
        Zeichen& z = m_zeichen[pos];
        z.Dok = m_dokument->characterAt(pos).unicode();
        z.Text[0] = text[i].unicode();
        z.Anzahl = 1;
        if (z.Dok == QChar::ParagraphSeparator && text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            z.Text[1] = u'\n';
            z.Anzahl = 2;
        }
        i += z.Anzahl;
    }
    m_laenge = 0;
    for (const Zeichen& z : m_zeichen)
        m_laenge += z.Anzahl;
}

QString TTextAbbild::Text() const
{
    QString t;
    t.reserve(m_laenge);
    for (const Zeichen& z : m_zeichen)
        for (int k = 0; k < z.Anzahl; ++k)
            t += QChar(z.Text[k]);
    return t;
}

bool TTextAbbild::Geaendert() const
{
    return Text() != m_geladen;
}

TTextAbbild::Zeichen TTextAbbild::neuesZeichen(QChar c) const
{
    Zeichen z{c.unicode(), {c.unicode(), 0}, 1};
    if (istBlockGrenze(c) || c == QChar::LineSeparator) {
        z.Anzahl = static_cast<quint8>(m_umbruch.size());
        for (int k = 0; k < z.Anzahl; ++k)
            z.Text[k] = m_umbruch[k].unicode();
    } else if (c == QChar::Nbsp) {
        z.Text[0] = u' ';
    }
    return z;
}

void TTextAbbild::aendern(int pos, int entfernt, int hinzu)
{
    if (m_laden)
        return;
    const int alt = static_cast<int>(m_zeichen.size());
    const int neu = m_dokument->characterCount();
    pos = std::clamp(pos, 0, std::min(alt, neu));
    entfernt = std::clamp(entfernt, 0, alt - pos);
    hinzu = std::clamp(hinzu, 0, neu - pos);
    // The document counts the border after the last block in some changes (a new
    // plain text, for one); then everything from the position on is compared.
    if (alt - entfernt + hinzu != neu) {
        entfernt = alt - pos;
        hinzu = neu - pos;
    }
    // A change may report more than it changed (a format set on the neighbours): what is
    // the same at both ends keeps its stored form.
    while (entfernt > 0 && hinzu > 0 &&
           m_zeichen[pos + entfernt - 1].Dok == m_dokument->characterAt(pos + hinzu - 1).unicode()) {
        --entfernt;
        --hinzu;
    }
    while (entfernt > 0 && hinzu > 0 && m_zeichen[pos].Dok == m_dokument->characterAt(pos).unicode()) {
        ++pos;
        --entfernt;
        --hinzu;
    }

    for (int k = pos; k < pos + entfernt; ++k)
        m_laenge -= m_zeichen[k].Anzahl;
    std::vector<Zeichen> neue;
    neue.reserve(hinzu);
    for (int k = 0; k < hinzu; ++k) {
        neue.push_back(neuesZeichen(m_dokument->characterAt(pos + k)));
        m_laenge += neue.back().Anzahl;
    }
    m_zeichen.erase(m_zeichen.begin() + pos, m_zeichen.begin() + pos + entfernt);
    m_zeichen.insert(m_zeichen.begin() + pos, neue.begin(), neue.end());

    if (hinzu > 0 && m_laenge > grenze()) {
        m_kuerzenVon = pos;
        m_kuerzenBis = pos + hinzu;
    }
}

int TTextAbbild::grenze() const
{
    // Undo may give back a loaded text longer than the limit.
    return std::max(m_max, static_cast<int>(m_geladen.size()));
}

void TTextAbbild::kuerzen()
{
    if (m_kuerzenBis < 0)
        return;
    const int von = m_kuerzenVon;
    const int bis = std::min(m_kuerzenBis, static_cast<int>(m_zeichen.size()) - 1);
    m_kuerzenVon = m_kuerzenBis = -1;
    int ab = bis;
    int laenge = m_laenge;
    while (ab > von && laenge > grenze()) {
        --ab;
        laenge -= m_zeichen[ab].Anzahl;
    }
    if (ab > von && QChar::isHighSurrogate(m_zeichen[ab - 1].Dok))
        --ab;
    if (ab >= bis)
        return;
    QTextCursor c(m_dokument);
    c.setPosition(ab);
    c.setPosition(bis, QTextCursor::KeepAnchor);
    c.removeSelectedText();
}

int TTextAbbild::Passend(int von, int bis, const QString& eingabe) const
{
    const int letzte = static_cast<int>(m_zeichen.size()) - 1;
    von = std::clamp(von, 0, letzte);
    bis = std::clamp(bis, von, letzte);
    int laenge = m_laenge;
    for (int k = von; k < bis; ++k)
        laenge -= m_zeichen[k].Anzahl;
    qsizetype i = 0;
    while (i < eingabe.size()) {
        const QChar c = eingabe[i];
        qsizetype schritt = 1;
        int plus = 1;
        if (c == u'\r' && i + 1 < eingabe.size() && eingabe[i + 1] == u'\n') {
            schritt = 2;
            plus = umbruchLaenge();
        } else if (istBlockGrenze(c) || c == QChar::LineSeparator) {
            plus = umbruchLaenge();
        } else if (c.isHighSurrogate() && i + 1 < eingabe.size() && eingabe[i + 1].isLowSurrogate()) {
            schritt = 2;
            plus = 2;
        }
        if (laenge + plus > m_max)
            break;
        laenge += plus;
        i += schritt;
    }
    return static_cast<int>(i);
}
