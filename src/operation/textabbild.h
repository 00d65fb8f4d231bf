#pragma once
// The stored form of a text that a QTextDocument shows and the user edits.
//
// The document holds a text in a form of its own: every line break (CR LF, a lone CR or
// LF, U+2029) becomes a block border, and toPlainText() hands back LF for each border
// and for U+2028 and a blank for a no-break space. Stored texts come from other programs;
// what the user does not edit has to go back as it was read. TTextAbbild follows every
// change of the document and keeps, for each position of the document, the characters of
// the stored text: what was loaded as it was read, what is new as the user sees it (a
// no-break space as a blank), a new line break (also U+2028, Shift+Enter) in the text's
// own convention, that of its first line break: CR LF, LF or CR; LF when it has none, as
// the texts the import reads from the exchange files carry LF.
//
// Lengths are those of the stored form (CR LF counts two). A text may be loaded longer
// than MaxZeichen and may then only be shortened. Passend() tells how much of an input
// fits; whatever a change adds past the limit without asking (a program's own insert) is
// taken out again from the end of what it added. Undo and redo only go back to states the
// text had, so they may reach the loaded length.
#include <QObject>
#include <QString>

#include <vector>

class QTextDocument;

class TTextAbbild : public QObject {
    Q_OBJECT
public:
    TTextAbbild(QTextDocument* dokument, int maxZeichen, QObject* parent = nullptr);

    // Shows `text` in the document (whole, also when longer than the limit).
    void Laden(const QString& text);
    // The text as it is to be stored.
    QString Text() const;
    // The text differs from the one loaded.
    bool Geaendert() const;
    // Length of the stored form.
    int Laenge() const { return m_laenge; }
    // How many characters of `eingabe`, put in place of the document positions
    // [von, bis), keep the text within the limit (a CR LF pair and a surrogate pair are
    // taken whole or not at all).
    int Passend(int von, int bis, const QString& eingabe) const;

private:
    // One document position: the character the document shows and the stored characters
    // behind it (none for the border after the last block).
    struct Zeichen {
        char16_t Dok;
        char16_t Text[2];
        quint8 Anzahl;
    };

    void aendern(int pos, int entfernt, int hinzu);
    void kuerzen();
    // The most a change may leave without being cut back.
    int grenze() const;
    Zeichen neuesZeichen(QChar c) const;
    int umbruchLaenge() const { return static_cast<int>(m_umbruch.size()); }

    QTextDocument* m_dokument;
    const int m_max;
    std::vector<Zeichen> m_zeichen;
    QString m_geladen;
    QString m_umbruch = QStringLiteral("\n");
    int m_laenge = 0;
    bool m_laden = false;
    // Document positions added by the last change, to be cut back when past the limit.
    int m_kuerzenVon = -1;
    int m_kuerzenBis = -1;
};
