/*
 * Shows a fixed-size modal error dialog with a warning icon, a bold centred message, a
 * remote-support button that starts hidden and one button whose result is whatever m_ergebnis
 * holds (mrOk after SetzeOkKnopf). Zeigen builds the dialog on the stack and publishes it in
 * FormFehler while exec runs. showEvent adjusts the message position for TarvelSpiel, shows the
 * remote-support button by the TeamViewer flag and centres the dialog over its owner's window.
 * Esc, Enter and the close box each end it with a fixed result.
 */
#include "formfehler.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

// Points at a dialog only while Zeigen's exec runs; nullptr otherwise.
TFormFehler* FormFehler = nullptr;

namespace {
QFont DialogSchrift()
{
    QFont f(QStringLiteral("Segoe UI"));
    f.setPixelSize(15);
    f.setBold(true);
    return f;
}
} // namespace

TFormFehler::TFormFehler(QWidget* owner, Variante variante) : QDialog(owner), m_variante(variante)
{
    setObjectName(QStringLiteral("FormFehler"));
    setWindowTitle(QStringLiteral("Fehler-Meldung"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(698, 234);
    setModal(true);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(24, 16, 649, 163);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(24, 56, 48, 48);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));

    LFehler = new QLabel(Panel1);
    LFehler->setObjectName(QStringLiteral("LFehler"));
    // Glimmtafel gets a one-line label 20 pixels high; the other variant has 52 pixels for wrapped
    // text.
    LFehler->setGeometry(72, 67, 569, variante == Variante::Glimmtafel ? 20 : 52);
    LFehler->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LFehler->setWordWrap(true);
    LFehler->setFont(DialogSchrift());
    LFehler->setText(QStringLiteral("Diese Funktion ist mit diesen Daten   N I C H T   erlaubt"));
    QPalette p = LFehler->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    LFehler->setPalette(p);

    SBTeamViewer = new QToolButton(Panel1);
    SBTeamViewer->setObjectName(QStringLiteral("SBTeamViewer"));
    SBTeamViewer->setAutoRaise(true);
    SBTeamViewer->setText(variante == Variante::Glimmtafel ? QStringLiteral("TeamViewer")
                                                           : QStringLiteral("Fernwartung"));
    SBTeamViewer->setGeometry(560, 130, 80, 25);
    SBTeamViewer->hide();

    BitBtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    BitBtnAbbrechen->setObjectName(QStringLiteral("BitBtnAbbrechen"));
    BitBtnAbbrechen->setGeometry(290, 192, 120, 27);
    // The click returns m_ergebnis as it stands then, so SetzeOkKnopf changes the button's result
    // as well as its text.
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
    // Zeigen always uses the TarvelSpiel variant.
    TFormFehler dialog(owner, Variante::TarvelSpiel);
    FormFehler = &dialog;
    dialog.setWindowTitle(caption);
    dialog.LFehler->setText(text);
    if (okKnopf)
        dialog.SetzeOkKnopf();
    const int ergebnis = dialog.exec();
    // Cleared before returning, so the global never points at the destroyed stack dialog.
    FormFehler = nullptr;
    return ergebnis;
}

void TFormFehler::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_variante == Variante::TarvelSpiel) {
        // A message that wraps to two lines starts a little higher.
        QFont mass(QStringLiteral("Segoe UI"));
        mass.setPointSize(11);
        // Measured in an 11-point font, not the label's bold 15-pixel font: text wider than 548
        // pixels is taken to wrap, moving the label from y 67 up to 60.
        const int breite = QFontMetrics(mass).horizontalAdvance(LFehler->text());
        LFehler->move(LFehler->x(), breite > 548 ? 60 : 67);
    }
    SBTeamViewer->setVisible(TeamViewer);
    if (parentWidget()) {
        const QRect r = parentWidget()->window()->frameGeometry();
        // Centres the dialog on the frame of the owner's top-level window.
        move(r.center() - rect().center());
    }
    update();
    BitBtnAbbrechen->setFocus();
}

void TFormFehler::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        // Only the cancel button answers Esc.
        if (m_ergebnis == mrCancel)
            done(mrCancel);
        // Esc is consumed even when it does nothing, so QDialog's own handling of it never runs.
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
