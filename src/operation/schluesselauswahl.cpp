/*
 * Fills a non-editable combo box from query rows, keeping each row's key as item data, and holds
 * the current key apart in m_schluessel so a key with no matching row survives reloads; the key
 * changes by the operator's choice, SetzeSchluessel or Ctrl+Del.
 */
#include "schluesselauswahl.h"

#include "datenbank.h"

#include <QKeyEvent>

TSchluesselAuswahl::TSchluesselAuswahl(QWidget* eltern) : QComboBox(eltern)
{
    setEditable(false);
    // A choice of the operator (mouse or keys) becomes the key.
    connect(this, &QComboBox::activated, this, [this](int i) { m_schluessel = itemData(i).toString(); });
}

void TSchluesselAuswahl::Laden(const TIBQuery& abfrage, const QString& anzeigeFeld, const QString& schluesselFeld)
{
    clear();
    for (const QSqlRecord& z : abfrage.Zeilen())
        addItem(z.value(anzeigeFeld).toString(), z.value(schluesselFeld).toString());
    // Reapplies the held key to the new rows; the key stays even when the box shows nothing.
    SetzeSchluessel(m_schluessel);
}

void TSchluesselAuswahl::SetzeSchluessel(const QString& schluessel)
{
    m_schluessel = schluessel;
    setCurrentIndex(schluessel.isEmpty() ? -1 : findData(schluessel));
}

void TSchluesselAuswahl::Leeren()
{
    m_schluessel.clear();
    setCurrentIndex(-1);
}

void TSchluesselAuswahl::keyPressEvent(QKeyEvent* e)
{
    // Ctrl+Del is taken here and not passed to the combo box.
    if (e->key() == Qt::Key_Delete && (e->modifiers() & Qt::ControlModifier)) {
        Leeren();
        e->accept();
        return;
    }
    QComboBox::keyPressEvent(e);
}
