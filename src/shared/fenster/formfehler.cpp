/*
 * Builds the fixed-layout warning frame shared by the message dialogs and the TFormFehler dialog
 * on top of it. Zeigen creates the dialog on the stack, publishes it through the global FormFehler
 * for the length of exec and returns the modal result. The single button answers with m_ergebnis,
 * cancel unless SetzeOkKnopf made it OK. showEvent places the text, shows the remote-support
 * button according to TeamViewer and centres the dialog; key and close handling decide which
 * result each way out gives.
 */
#include "formfehler.h"

#include "fensterhilfe.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

TFormFehler* FormFehler = nullptr;

TMeldungsRahmen MeldungsRahmenAnlegen(QDialog* dialog, const QString& name, const QString& caption, QSize groesse,
                                      const QString& textName, QRect textGeometrie, const QString& fernwartung)
{
    dialog->setObjectName(name);
    dialog->setWindowTitle(caption);
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog->setFixedSize(groesse);
    dialog->setModal(true);

    TMeldungsRahmen r;
    r.Panel1 = new QFrame(dialog);
    r.Panel1->setObjectName(QStringLiteral("Panel1"));
    // All geometry is in fixed pixels; the children below are placed relative to Panel1.
    r.Panel1->setGeometry(24, 16, 649, 163);
    r.Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    r.Image1 = new QLabel(r.Panel1);
    r.Image1->setObjectName(QStringLiteral("Image1"));
    r.Image1->setGeometry(24, 56, 48, 48);
    r.Image1->setPixmap(dialog->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));

    r.Text = new QLabel(r.Panel1);
    r.Text->setObjectName(textName);
    r.Text->setGeometry(textGeometrie);
    r.Text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    r.Text->setWordWrap(true);
    r.Text->setFont(Schrift(QStringLiteral("Segoe UI"), 15, true));

    r.SBTeamViewer = new QToolButton(r.Panel1);
    r.SBTeamViewer->setObjectName(QStringLiteral("SBTeamViewer"));
    r.SBTeamViewer->setAutoRaise(true);
    r.SBTeamViewer->setText(fernwartung);
    r.SBTeamViewer->setGeometry(560, 130, 80, 25);
    // Stays hidden here; TFormFehler::showEvent shows it from its TeamViewer flag.
    r.SBTeamViewer->hide();
    return r;
}

int MessBreite(const QString& text)
{
    QFont mass(QStringLiteral("Segoe UI"));
    mass.setPointSize(11);
    // Measures in this font, not in the label's own 15-pixel bold font.
    return QFontMetrics(mass).horizontalAdvance(text);
}

void UeberBesitzerZentrieren(QDialog* dialog)
{
    // A window that was never shown (the exchange import's holder) has no place on the
    // screen: the nearest shown window above it serves, else the screen itself.
    QWidget* besitzer = dialog->parentWidget();
    // Climbs from window to owner window until one is visible.
    while (besitzer && !besitzer->window()->isVisible())
        besitzer = besitzer->window()->parentWidget();
    QRect r;
    if (besitzer)
        r = besitzer->window()->frameGeometry();
    else if (dialog->parentWidget() && dialog->screen())
        r = dialog->screen()->availableGeometry();
    else
        return;
    // E.g. a 698 x 234 dialog has rect().center() (348, 116); over a frame centred at (500, 400)
    // it moves to (152, 284).
    dialog->move(r.center() - dialog->rect().center());
}

TFormFehler::TFormFehler(QWidget* owner, Variante variante) : QDialog(owner), m_variante(variante)
{
    const TMeldungsRahmen r = MeldungsRahmenAnlegen(
        this, QStringLiteral("FormFehler"), QStringLiteral("Fehler-Meldung"), QSize(698, 234), QStringLiteral("LFehler"),
        QRect(72, 67, 569, variante == Variante::Glimmtafel ? 20 : 52),
        variante == Variante::Glimmtafel ? QStringLiteral("TeamViewer") : QStringLiteral("Fernwartung"));
    Panel1 = r.Panel1;
    Image1 = r.Image1;
    LFehler = r.Text;
    SBTeamViewer = r.SBTeamViewer;
    LFehler->setText(QStringLiteral("Diese Funktion ist mit diesen Daten   N I C H T   erlaubt"));
    QPalette p = LFehler->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    LFehler->setPalette(p);

    BitBtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    BitBtnAbbrechen->setObjectName(QStringLiteral("BitBtnAbbrechen"));
    BitBtnAbbrechen->setGeometry(290, 192, 120, 27);
    // Reads m_ergebnis at click time, so SetzeOkKnopf after construction still changes the result.
    connect(BitBtnAbbrechen, &QPushButton::clicked, this, [this] { done(m_ergebnis); });
}

void TFormFehler::SetzeOkKnopf()
{
    m_ergebnis = mrOk;
    BitBtnAbbrechen->setText(QStringLiteral("OK"));
    BitBtnAbbrechen->setDefault(true);
}

int TFormFehler::Zeigen(QWidget* owner, const QString& caption, const QString& text, bool okKnopf)
{
    TFormFehler dialog(owner, Variante::TarvelSpiel);
    // FormFehler is set only while exec runs and is reset before returning.
    FormFehler = &dialog;
    dialog.setWindowTitle(caption);
    dialog.LFehler->setText(text);
    if (okKnopf)
        dialog.SetzeOkKnopf();
    const int ergebnis = dialog.exec();
    FormFehler = nullptr;
    return ergebnis;
}

void TFormFehler::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_variante == Variante::TarvelSpiel) {
        // A message that wraps to two lines starts a little higher.
        LFehler->move(LFehler->x(), MessBreite(LFehler->text()) > 548 ? 60 : 67);
    }
    // Evaluated on every show, so TeamViewer must be set before exec.
    SBTeamViewer->setVisible(TeamViewer);
    UeberBesitzerZentrieren(this);
    update();
    BitBtnAbbrechen->setFocus();
}

void TFormFehler::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        // Only the cancel button answers Esc.
        if (m_ergebnis == mrCancel)
            done(mrCancel);
        // With the OK button Esc is swallowed here and never reaches QDialog, which would reject.
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        done(m_ergebnis);
        return;
    }
    QDialog::keyPressEvent(e);
}

void TFormFehler::closeEvent(QCloseEvent* e)
{
    // The close box gives the cancel result, as for every modal window.
    done(mrCancel);
    e->accept();
}
