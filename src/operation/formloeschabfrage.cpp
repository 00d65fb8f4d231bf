/*
 * Asks a yes/no question in a fixed-size message frame and returns mrYes, mrNo or mrCancel. Fragen
 * builds the dialog on the stack, sets the caption and question, and runs it modally. showEvent
 * places the text by its measured width and puts the focus on Nein. Esc gives No, Enter clicks the
 * focused answer button, and the close box gives Cancel.
 */
#include "formloeschabfrage.h"

#include "formfehler.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

TFormLoeschAbfrage* FormLoeschAbfrage = nullptr;


TFormLoeschAbfrage::TFormLoeschAbfrage(QWidget* owner) : QDialog(owner)
{
    const TMeldungsRahmen r =
        MeldungsRahmenAnlegen(this, QStringLiteral("FormLoeschAbfrage"), QStringLiteral(" "), QSize(698, 237),
                              QStringLiteral("LLoeschAbfrage"), QRect(72, 67, 577, 49), QStringLiteral("Fernwartung"));
    Panel1 = r.Panel1;
    Image1 = r.Image1;
    LLoeschAbfrage = r.Text;
    SBTeamViewer = r.SBTeamViewer;

    BitBtnJa = new QPushButton(QStringLiteral("&Ja"), this);
    BitBtnJa->setObjectName(QStringLiteral("BitBtnJa"));
    BitBtnJa->setGeometry(216, 192, 120, 25);
    BitBtnJa->setDefault(true);
    connect(BitBtnJa, &QPushButton::clicked, this, [this] { done(mrYes); });

    BitBtnNein = new QPushButton(QStringLiteral("&Nein"), this);
    BitBtnNein->setObjectName(QStringLiteral("BitBtnNein"));
    BitBtnNein->setGeometry(366, 192, 120, 27);
    connect(BitBtnNein, &QPushButton::clicked, this, [this] { done(mrNo); });
}

int TFormLoeschAbfrage::FrageOben(int textbreite)
{
    // A text wider than 527 moves up a little: a width of 600 gives 62, and a width of 527 gives
    // 67.
    return textbreite > 527 ? 62 : 67;
}

int TFormLoeschAbfrage::TextBreite(const QString& text)
{
    return MessBreite(text);
}

int TFormLoeschAbfrage::Fragen(QWidget* owner, const QString& caption, const QString& frage)
{
    TFormLoeschAbfrage dialog(owner);
    // The global points at the stack dialog only while it runs modally.
    FormLoeschAbfrage = &dialog;
    dialog.setWindowTitle(caption);
    dialog.LLoeschAbfrage->setText(frage);
    const int ergebnis = dialog.exec();
    FormLoeschAbfrage = nullptr;
    return ergebnis;
}

void TFormLoeschAbfrage::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    LLoeschAbfrage->move(LLoeschAbfrage->x(), FrageOben(TextBreite(LLoeschAbfrage->text())));
    SBTeamViewer->setVisible(TeamViewer);
    UeberBesitzerZentrieren(this);
    // With the focus on Nein, a plain Enter answers No, since keyPressEvent clicks the focused
    // button.
    BitBtnNein->setFocus();
}

void TFormLoeschAbfrage::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        // "&Nein" is the cancel button.
        done(mrNo);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Enter presses the button that has the focus, else the default button "&Ja".
        auto* knopf = qobject_cast<QPushButton*>(focusWidget());
        // A focused widget that is not one of the two answer buttons falls back to Ja.
        if (knopf == BitBtnNein || knopf == BitBtnJa)
            knopf->click();
        else
            BitBtnJa->click();
        return;
    }
    default:
        QDialog::keyPressEvent(e);
    }
}

void TFormLoeschAbfrage::closeEvent(QCloseEvent* e)
{
    // The close box gives the cancel result, as for every modal window.
    done(mrCancel);
    // done has already set mrCancel, so accepting the event only lets the window close.
    e->accept();
}
