/*
 * A read-only grid over a query. The model copies the query's rows as text when it is loaded, and
 * the view keeps the selected row and the query's record number in step in both directions.
 * m_setzeSelbst marks selection changes the grid makes itself, so they are not fed back into the
 * query. A nesting count from DisableControls holds back showing the query's row until the
 * matching EnableControls.
 */
#include "tscrolldbgrid.h"

#include "datenbank.h"

#include <QHeaderView>
#include <QMouseEvent>

TScrollDBGridModell::TScrollDBGridModell(QObject* parent) : QAbstractTableModel(parent) {}

void TScrollDBGridModell::SetzeSpalten(const QVector<TSpalte>& spalten)
{
    // A change of columns makes the rows loaded for the old columns useless, so they are dropped
    // and need a new Laden.
    beginResetModel();
    m_spalten = spalten;
    m_zeilen.clear();
    m_aktuell = -1;
    endResetModel();
}

void TScrollDBGridModell::Laden(const TIBQuery* abfrage)
{
    beginResetModel();
    m_zeilen.clear();
    m_aktuell = -1;
    if (abfrage && abfrage->Active()) {
        for (const QSqlRecord& satz : abfrage->Zeilen()) {
            QStringList zeile;
            for (const TSpalte& s : m_spalten) {
                const int i = satz.indexOf(s.Feld);
                // A column whose field the record lacks, or a null value, shows as empty text.
                const QVariant v = i >= 0 ? satz.value(i) : QVariant();
                zeile << (v.isNull() ? QString() : v.toString());
            }
            m_zeilen.append(zeile);
        }
    }
    endResetModel();
}

void TScrollDBGridModell::SetzeAktuelleZeile(int zeile)
{
    // Only the headers of the old and the new row are redrawn; an index outside the rows is stored
    // but signals nothing.
    if (zeile == m_aktuell)
        return;
    const int alt = m_aktuell;
    m_aktuell = zeile;
    if (alt >= 0 && alt < m_zeilen.size())
        emit headerDataChanged(Qt::Vertical, alt, alt);
    if (zeile >= 0 && zeile < m_zeilen.size())
        emit headerDataChanged(Qt::Vertical, zeile, zeile);
}

int TScrollDBGridModell::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_zeilen.size();
}

int TScrollDBGridModell::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_spalten.size();
}

QVariant TScrollDBGridModell::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_zeilen.size() || index.column() >= m_spalten.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_zeilen[index.row()][index.column()];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_spalten[index.column()].Ausrichtung | Qt::AlignVCenter);
    return {};
}

QVariant TScrollDBGridModell::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= m_spalten.size())
            return {};
        if (role == Qt::DisplayRole)
            return m_spalten[section].Titel;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(m_spalten[section].Ausrichtung | Qt::AlignVCenter);
        return {};
    }
    // The row indicator marks the current row.
    if (role == Qt::DisplayRole)
        return section == m_aktuell ? QStringLiteral("\u25B8") : QString();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags TScrollDBGridModell::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

TScrollDBGrid::TScrollDBGrid(QWidget* parent) : QTableView(parent), m_modell(new TScrollDBGridModell(this))
{
    setModel(m_modell);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of 22 pixels, and the vertical header is a 12-pixel strip that
    // holds only the current-row marker.
    verticalHeader()->setDefaultSectionSize(22);
    verticalHeader()->setFixedWidth(12);
    verticalHeader()->setHighlightSections(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The selection stays visible when the grid loses the focus.
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
    // Every change of the current row, by mouse, keyboard or code, arrives here; zeileGewaehlt
    // filters out the grid's own changes.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& aktuell, const QModelIndex&) { zeileGewaehlt(aktuell); });
}

void TScrollDBGrid::SetAlwaysShowVScroll(bool an)
{
    m_immerV = an;
    setVerticalScrollBarPolicy(an ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
}

void TScrollDBGrid::SetAlwaysShowHScroll(bool an)
{
    m_immerH = an;
    setHorizontalScrollBarPolicy(an ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
}

void TScrollDBGrid::SetzeSpalten(const QVector<TSpalte>& spalten)
{
    m_modell->SetzeSpalten(spalten);
    // Widths are set by column index, so they are applied once the model holds the new columns.
    for (int i = 0; i < spalten.size(); ++i)
        setColumnWidth(i, spalten[i].Breite);
}

void TScrollDBGrid::SetzeDatenQuelle(TIBQuery* abfrage)
{
    m_abfrage = abfrage;
    DatenNeuLaden();
}

void TScrollDBGrid::DatenNeuLaden()
{
    // m_setzeSelbst covers the reload, so selection changes caused by the model reset do not move
    // the query.
    m_setzeSelbst = true;
    m_modell->Laden(m_abfrage);
    const QVector<TSpalte> spalten = m_modell->Spalten();
    for (int i = 0; i < spalten.size(); ++i)
        setColumnWidth(i, spalten[i].Breite);
    m_setzeSelbst = false;
    // While controls are disabled, the row is shown later by the last EnableControls.
    if (!ControlsDisabled())
        zeigeAktuelleZeile();
}

void TScrollDBGrid::DisableControls()
{
    ++m_ausgesetzt;
}

void TScrollDBGrid::EnableControls()
{
    // Unbalanced EnableControls calls are ignored: the count never drops below 0, and only
    // reaching 0 shows the query's row.
    if (m_ausgesetzt > 0 && --m_ausgesetzt == 0)
        zeigeAktuelleZeile();
}

void TScrollDBGrid::zeigeAktuelleZeile()
{
    const int zeilen = m_modell->rowCount();
    // Example: RecNo 12 with 10 rows selects row 9; no query, or no rows, gives -1, which clears
    // the selection.
    const int zeile = m_abfrage && zeilen > 0 ? qBound(0, m_abfrage->RecNo(), zeilen - 1) : -1;
    m_setzeSelbst = true;
    if (zeile >= 0) {
        // Keeps the current column, so a row change does not move the focus to the first column;
        // -1, before any selection, becomes 0.
        const QModelIndex i = m_modell->index(zeile, qMax(0, currentIndex().column()));
        selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(i);
    } else {
        selectionModel()->clear();
    }
    m_modell->SetzeAktuelleZeile(zeile);
    m_setzeSelbst = false;
}

void TScrollDBGrid::zeileGewaehlt(const QModelIndex& aktuell)
{
    if (m_setzeSelbst || !aktuell.isValid())
        return;
    // While controls are disabled the query is not moved, but the marker still follows the
    // operator's row.
    if (m_abfrage && !ControlsDisabled())
        m_abfrage->SetRecNo(aktuell.row());
    m_modell->SetzeAktuelleZeile(aktuell.row());
}

void TScrollDBGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The view's own double-click handling runs before Doppelklick is emitted, and the signal is
    // emitted only for the left button.
    QTableView::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton)
        emit Doppelklick();
}
