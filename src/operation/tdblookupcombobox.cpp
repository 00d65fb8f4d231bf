/*
 * Keeps the key in m_key apart from the combo's selection. m_setzeSelbst tells the box's own index
 * changes from the operator's, so only a real choice moves the query and emits Gewaehlt.
 */
#include "tdblookupcombobox.h"

#include "datenbank.h"

TDBLookupComboBox::TDBLookupComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    setMaxVisibleItems(20);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) { zeileGewaehlt(index); });
}

void TDBLookupComboBox::SetzeListe(TIBQuery* abfrage, const QString& keyField, const QString& listField)
{
    m_abfrage = abfrage;
    m_keyField = keyField;
    m_setzeSelbst = true;
    clear();
    if (abfrage) {
        const int gemerkt = abfrage->RecNo();
        for (abfrage->First(); !abfrage->Eof(); abfrage->Next())
            addItem(abfrage->Text(listField), abfrage->Text(keyField));
        // Returns the query to the row the walk started from; then the held key is selected again
        // among the new items.
        abfrage->SetRecNo(gemerkt);
    }
    m_setzeSelbst = false;
    SetKeyValue(m_key);
}

void TDBLookupComboBox::SetKeyValue(const QString& key)
{
    m_key = key;
    m_setzeSelbst = true;
    // An empty key, or one not found, gives index -1, an empty box, while m_key still holds the
    // key.
    const int index = key.isEmpty() ? -1 : findData(key);
    setCurrentIndex(index);
    m_setzeSelbst = false;
    if (index >= 0 && m_abfrage)
        m_abfrage->Locate(m_keyField, key);
}

void TDBLookupComboBox::zeileGewaehlt(int index)
{
    if (m_setzeSelbst || index < 0)
        return;
    m_key = itemData(index).toString();
    if (m_abfrage)
        m_abfrage->Locate(m_keyField, m_key);
    emit Gewaehlt();
}
