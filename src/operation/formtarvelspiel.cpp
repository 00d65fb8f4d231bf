#include "formtarvelspiel.h"

#include "dmtarvelspiel.h"

#include <QLabel>
#include <QMessageBox>

TFormTarvelSpiel::TFormTarvelSpiel(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Tarvel Kalvoro"));
    m_status = new QLabel(this);
    m_status->setAlignment(Qt::AlignCenter);
    setCentralWidget(m_status);
    resize(1024, 700);
}

void TFormTarvelSpiel::FormActivate()
{
    if (m_aktiviert)
        return;
    m_aktiviert = true;
    try {
        DMTarvelSpiel->IBDBTarvel.Open();
        TIBQuery q(DMTarvelSpiel->IBDBTarvel, QStringLiteral("select wettbewerbsname from wettbewerb"));
        q.Open();
        m_status->setText(q.IsEmpty() ? QString() : q.Text(QStringLiteral("wettbewerbsname")));
    } catch (const TFehler& e) {
        QMessageBox::critical(this, QStringLiteral("Tarvel Kalvoro"), e.Text());
    }
}
