#include "formloeschabfrage.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

TFormLoeschAbfrage* FormLoeschAbfrage = nullptr;

namespace {
QFont FrageSchrift()
{
    QFont f(QStringLiteral("Segoe UI"));
    f.setPixelSize(15);
    f.setBold(true);
    return f;
}

QFont MessSchrift()
{
    QFont f(QStringLiteral("Segoe UI"));
    f.setPointSize(11);
    return f;
}
} // namespace

TFormLoeschAbfrage::TFormLoeschAbfrage(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormLoeschAbfrage"));
    setWindowTitle(QStringLiteral(" "));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(698, 237);
    setModal(true);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(24, 16, 649, 163);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(24, 56, 48, 48);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));

    LLoeschAbfrage = new QLabel(Panel1);
    LLoeschAbfrage->setObjectName(QStringLiteral("LLoeschAbfrage"));
    LLoeschAbfrage->setGeometry(72, 67, 577, 49);
    LLoeschAbfrage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LLoeschAbfrage->setWordWrap(true);
    LLoeschAbfrage->setFont(FrageSchrift());

    SBTeamViewer = new QToolButton(Panel1);
    SBTeamViewer->setObjectName(QStringLiteral("SBTeamViewer"));
    SBTeamViewer->setAutoRaise(true);
    SBTeamViewer->setText(QStringLiteral("Fernwartung"));
    SBTeamViewer->setGeometry(560, 130, 80, 25);
    SBTeamViewer->hide();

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
    return textbreite > 527 ? 62 : 67;
}

int TFormLoeschAbfrage::TextBreite(const QString& text)
{
    return QFontMetrics(MessSchrift()).horizontalAdvance(text);
}

int TFormLoeschAbfrage::Fragen(QWidget* owner, const QString& caption, const QString& frage)
{
    TFormLoeschAbfrage dialog(owner);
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
    if (parentWidget()) {
        const QRect r = parentWidget()->window()->frameGeometry();
        move(r.center() - rect().center());
    }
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
    e->accept();
}
