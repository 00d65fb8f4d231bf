/*
 * Builds the options dialog in code and ties it to the program-state query. FormActivate reloads
 * that query on the first showing and fills the mode buttons and the address. It keeps the stored
 * address and whether it was null, so that BitBtnOKClick can write an untouched address back
 * unchanged. OK writes the mode and the address through one update and closes with mrOk only when
 * no TFehler escapes. Abbrechen, Esc and the close box end with mrCancel. The test button checks
 * the address exactly as typed, with TestZeiten.
 */
#include "formoptionen.h"

#include "anwendung.h"
#include "dmtarvelspiel.h"
#include "fehler.h"
#include "fensterhilfe.h"
#include "formfehler.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TFormOptionen::TFormOptionen(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormOptionen"));
    setWindowTitle(QStringLiteral("Optionen"));
    // Only a close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* haupt = new QVBoxLayout(this);

    RGLiveUpload = new QGroupBox(QStringLiteral("Live Upload zu Pedalwelt-Zelk"), this);
    RGLiveUpload->setObjectName(QStringLiteral("RGLiveUpload"));
    auto* spalten = new QHBoxLayout(RGLiveUpload);
    RGLiveUploadItems = new QButtonGroup(this);
    // Each radio button's id in RGLiveUploadItems is the stored mode: 0 for no upload, 1 after
    // each game, 2 after each goal. ItemIndex and SetItemIndex rely on this order.
    const auto item = [&](const char* name, const QString& text, int index) {
        auto* r = new QRadioButton(text, RGLiveUpload);
        r->setObjectName(QString::fromLatin1(name));
        RGLiveUploadItems->addButton(r, index);
        spalten->addWidget(r);
        return r;
    };
    RBKeinUpload = item("RBKeinUpload", QStringLiteral("Kein Upload"), 0);
    RBJedesSpiel = item("RBJedesSpiel", QStringLiteral("Upload nach jedem Spiel"), 1);
    RBJedesTor = item("RBJedesTor", QStringLiteral("Upload nach jedem  Tor"), 2);
    haupt->addWidget(RGLiveUpload);

    auto* adresse = new QHBoxLayout;
    LAPILink = new QLabel(QStringLiteral("API-Link:"), this);
    LAPILink->setObjectName(QStringLiteral("LAPILink"));
    EAPILink = new QLineEdit(this);
    EAPILink->setObjectName(QStringLiteral("EAPILink"));
    // The edit takes no more characters than the column holds, so a typed address always fits the
    // update.
    EAPILink->setMaxLength(ApiLinkLaenge);
    EAPILink->setFocusPolicy(Qt::ClickFocus); // not a tab stop
    EAPILink->setMinimumWidth(420);
    LAPILink->setBuddy(EAPILink);
    SBAPITest = new QToolButton(this);
    SBAPITest->setObjectName(QStringLiteral("SBAPITest"));
    SBAPITest->setAutoRaise(true);
    SBAPITest->setToolButtonStyle(Qt::ToolButtonIconOnly);
    SBAPITest->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    SBAPITest->setToolTip(QStringLiteral("Rest-API Test"));
    adresse->addWidget(LAPILink);
    adresse->addWidget(EAPILink, 1);
    adresse->addWidget(SBAPITest);
    haupt->addLayout(adresse);

    auto* knoepfe = new QHBoxLayout;
    const auto knopf = [&](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        knoepfe->addWidget(b);
        return b;
    };
    knoepfe->addStretch();
    BitBtnOK = knopf("BitBtnOK", QStringLiteral("OK"));
    BitBtnAbbrechen = knopf("BitBtnAbbrechen", QStringLiteral("Abbrechen"));
    BitBtnHilfe = knopf("BitBtnHilfe", QStringLiteral("&Hilfe"));
    // Enter presses OK while no other button has the focus.
    BitBtnOK->setDefault(true);
    haupt->addLayout(knoepfe);

    // done(mrOk) is reached only when BitBtnOKClick returns normally, so a failed store never
    // closes the dialog.
    connect(BitBtnOK, &QPushButton::clicked, this, [this] {
        try {
            BitBtnOKClick();
        } catch (const TFehler& e) {
            // Not stored: the dialog stays open, so the operator is not told otherwise.
            TAnwendung::FehlerZeigen(e, QStringLiteral("Die Optionen wurden nicht gespeichert."));
            return;
        }
        done(mrOk);
    });
    connect(BitBtnAbbrechen, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(SBAPITest, &QToolButton::clicked, this, [this] { SBAPITestClick(); });
}

int TFormOptionen::ItemIndex() const
{
    return RGLiveUploadItems->checkedId();
}

void TFormOptionen::SetItemIndex(int index)
{
    // An index without a button, such as -1 or 3, leaves the current selection as it is.
    if (QAbstractButton* b = RGLiveUploadItems->button(index))
        b->setChecked(true);
}

void TFormOptionen::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    UeberBesitzerZentrieren(this);
    // The dialog is centred on every showing but loaded only once, so showing a kept dialog again
    // keeps what was typed.
    if (m_geladen)
        return;
    // The flag is set before loading, so a load that fails is not tried again on the next showing.
    m_geladen = true;
    TAnwendung::FehlerAbfangen([this] { FormActivate(); }, QStringLiteral("Die Optionen wurden nicht geladen."));
}

void TFormOptionen::FormActivate()
{
    TIBQuery& q = DMTarvelSpiel->IBQTarvelSpiel;
    q.NeuOeffnen();
    // Item 0 comes first, so an empty table or a mode other than exactly "0", "1" or "2" (for
    // example "3" or " 1") shows "Kein Upload".
    SetItemIndex(0);
    if (!q.IsEmpty()) {
        const QString modus = q.Text(QStringLiteral("LiveUpload"));
        if (modus == QLatin1String("0") || modus == QLatin1String("1") || modus == QLatin1String("2"))
            SetItemIndex(modus.toInt());
        m_apiLink = q.Text(QStringLiteral("APILink"));
        // Null is kept apart from the text, because the text alone cannot tell a null address from
        // an empty one.
        m_apiLinkNull = q.IstNull(QStringLiteral("APILink"));
    } else {
        m_apiLink.clear();
        m_apiLinkNull = true;
    }
    EAPILink->setText(m_apiLink);
}

void TFormOptionen::BitBtnOKClick()
{
    // Every row of the table, which holds one; without a row nothing is stored.
    TIBQuery q(DMTarvelSpiel->IBDBTarvel,
               QStringLiteral("update tarvelspiel set APILink=:APILink, LiveUpload=:LiveUpload"));
    // An address the operator left as it was goes back as stored; a typed one without the
    // blanks around it.
    const QString link = EAPILink->text();
    // Example: the stored value is null and the field is left empty; the text equals m_apiLink, so
    // NULL is written again. A stored "a " left alone goes back as "a ", while a typed "  b  "
    // becomes "b".
    if (link != m_apiLink)
        q.ParamText(QStringLiteral("APILink"), link.trimmed());
    else if (m_apiLinkNull)
        q.ParamNull(QStringLiteral("APILink"));
    else
        q.ParamText(QStringLiteral("APILink"), m_apiLink);
    // std::max turns -1 (no button checked) into mode 0.
    q.ParamText(QStringLiteral("LiveUpload"), QString::number(std::max(0, ItemIndex())));
    q.ExecSQL();
}

void TFormOptionen::SBAPITestClick()
{
    // The address as typed, neither trimmed nor stored first.
    TSanduhr sanduhr;
    const QString text = TLivePost::Pruefen(EAPILink->text(), TestZeiten);
    // The hourglass object is switched off before the modal message, so it does not last while the
    // message waits.
    sanduhr.Aus();
    StandardMeldung(this, text);
}

// The dialog ends with the same result as Abbrechen, 2.
void TFormOptionen::reject()
{
    // Esc and the close box store nothing.
    done(mrCancel);
}
