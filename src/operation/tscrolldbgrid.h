#pragma once
// The data grid of TarvelSpiel: a read-only table over the rows of a query, whole rows
// selected, the row indicator in front. With AlwaysShowVScroll (AlwaysShowHScroll) the
// vertical (horizontal) scroll bar shows even when every row fits.
//
// The grid follows its query: DatenNeuLaden takes the query's rows after each open, and
// the row the operator selects becomes the query's current row. Between DisableControls
// and EnableControls the query may be moved about without the grid following; EnableControls
// shows the query's current row again.
#include <QAbstractTableModel>
#include <QTableView>
#include <QVector>

class TIBQuery;

class TScrollDBGridModell : public QAbstractTableModel {
    Q_OBJECT
public:
    struct TSpalte {
        QString Feld;
        QString Titel;
        int Breite = 64;
        Qt::Alignment Ausrichtung = Qt::AlignLeft;
    };

    explicit TScrollDBGridModell(QObject* parent = nullptr);

    void SetzeSpalten(const QVector<TSpalte>& spalten);
    const QVector<TSpalte>& Spalten() const { return m_spalten; }
    // Takes a copy of the query's rows (empty for none).
    void Laden(const TIBQuery* abfrage);
    void SetzeAktuelleZeile(int zeile);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QVector<TSpalte> m_spalten;
    QVector<QStringList> m_zeilen;
    int m_aktuell = -1;
};

class TScrollDBGrid : public QTableView {
    Q_OBJECT
    Q_PROPERTY(bool AlwaysShowVScroll READ AlwaysShowVScroll WRITE SetAlwaysShowVScroll)
    Q_PROPERTY(bool AlwaysShowHScroll READ AlwaysShowHScroll WRITE SetAlwaysShowHScroll)
public:
    using TSpalte = TScrollDBGridModell::TSpalte;

    explicit TScrollDBGrid(QWidget* parent = nullptr);

    bool AlwaysShowVScroll() const { return m_immerV; }
    bool AlwaysShowHScroll() const { return m_immerH; }
    void SetAlwaysShowVScroll(bool an);
    void SetAlwaysShowHScroll(bool an);

    void SetzeSpalten(const QVector<TSpalte>& spalten);
    void SetzeDatenQuelle(TIBQuery* abfrage);
    TIBQuery* DatenQuelle() const { return m_abfrage; }
    TScrollDBGridModell* Modell() const { return m_modell; }

    // Shows the query's rows anew and selects its current row.
    void DatenNeuLaden();
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_ausgesetzt > 0; }

signals:
    void Doppelklick();

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void zeigeAktuelleZeile();
    void zeileGewaehlt(const QModelIndex& aktuell);

    TScrollDBGridModell* m_modell;
    TIBQuery* m_abfrage = nullptr;
    bool m_immerV = false;
    bool m_immerH = false;
    int m_ausgesetzt = 0;
    bool m_setzeSelbst = false;
};
