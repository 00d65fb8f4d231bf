#pragma once
// A drop-down list of persons that shows one column (the full name) and holds another
// as its key (the person's key). It is not bound to a data field: the window sets and
// reads the key itself. A key that is not among the rows shows an empty box and stays
// the key until the operator chooses a row or clears the box with Ctrl+Del.
#include <QComboBox>

class TIBQuery;

class TSchluesselAuswahl : public QComboBox {
public:
    explicit TSchluesselAuswahl(QWidget* eltern = nullptr);

    // Takes the rows of an open query: shown text from anzeigeFeld, key from schluesselFeld.
    void Laden(const TIBQuery& abfrage, const QString& anzeigeFeld, const QString& schluesselFeld);
    // Selects the first row with that key; with none the box shows nothing.
    void SetzeSchluessel(const QString& schluessel);
    // The key chosen or set; empty text after clearing.
    QString Schluessel() const { return m_schluessel; }
    // Ctrl+Del: no choice.
    void Leeren();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString m_schluessel;
};
