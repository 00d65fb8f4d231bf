#pragma once
// A choice list over the rows of a query: shows one field of each row and keeps another
// as the key. The key set from outside selects its row; a key that is not in the list
// shows an empty box but is kept, so reading the key gives it back unchanged until the
// operator chooses a row. Choosing a row moves the query to it.
#include <QComboBox>

class TIBQuery;

class TDBLookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TDBLookupComboBox(QWidget* parent = nullptr);

    // Fills the list from the query's rows (the query's position is kept).
    void SetzeListe(TIBQuery* abfrage, const QString& keyField, const QString& listField);
    TIBQuery* ListSource() const { return m_abfrage; }

    QString KeyValue() const { return m_key; }
    void SetKeyValue(const QString& key);
    // The key held is the key of a row of the list.
    bool KeyInListe() const { return currentIndex() >= 0; }

signals:
    // The operator chose a row.
    void Gewaehlt();

private:
    void zeileGewaehlt(int index);

    TIBQuery* m_abfrage = nullptr;
    QString m_keyField;
    QString m_key;
    bool m_setzeSelbst = false;
};
