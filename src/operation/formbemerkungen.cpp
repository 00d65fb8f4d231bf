#include "formbemerkungen.h"

#include "anwendung.h"
#include "dialograhmen.h"
#include "dmtarvelspiel.h"
#include "formfehler.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

TFormBemerkungen* FormBemerkungen = nullptr;

TFormBemerkungen::TFormBemerkungen(QWidget* owner) : QDialog(owner)
{
    DialogRahmen(this, QStringLiteral("FormBemerkungen"), 15);
    setWindowTitle(QStringLiteral("Bemerkungen"));

    auto* haupt = new QVBoxLayout(this);
    LMemoText = new QLabel(QStringLiteral("Text:"), this);
    LMemoText->setObjectName(QStringLiteral("LMemoText"));
    MemoBemerkungen = new QPlainTextEdit(this);
    MemoBemerkungen->setObjectName(QStringLiteral("MemoBemerkungen"));
    MemoBemerkungen->setTabChangesFocus(true);
    LMemoText->setBuddy(MemoBemerkungen);
    haupt->addWidget(LMemoText);
    haupt->addWidget(MemoBemerkungen, 1);
    connect(MemoBemerkungen, &QPlainTextEdit::textChanged, this, [this] { begrenzen(); });

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    haupt->addLayout(knoepfe);
    BitBtnOK = new QPushButton(QStringLiteral("OK"), this);
    BitBtnOK->setObjectName(QStringLiteral("BitBtnOK"));
    BitBtnOK->setAutoDefault(false);
    BitBtnAbbrechen = new QPushButton(QStringLiteral("&Abbrechen"), this);
    BitBtnAbbrechen->setObjectName(QStringLiteral("BitBtnAbbrechen"));
    BitBtnAbbrechen->setAutoDefault(false);
    knoepfe->addWidget(BitBtnOK);
    knoepfe->addWidget(BitBtnAbbrechen);
    connect(BitBtnOK, &QPushButton::clicked, this, [this] { BitBtnOKClick(); });
    connect(BitBtnAbbrechen, &QPushButton::clicked, this, [this] { done(mrCancel); });

    if (DMTarvelSpiel) {
        TIBDatabase& db = DMTarvelSpiel->IBDBTarvel;
        IBQBemerkungen = m_abfragen.Neu(db, "select spieltage_id, bemerkungen from spieltage "
                                            "where spieltage_id = :Spieltag");
        IBUBemerkungen = m_abfragen.Neu(db, "update spieltage set bemerkungen = :Bemerkungen "
                                            "where spieltage_id = :Old_Spieltage_Id");
    }
    resize(640, 420);
}

void TFormBemerkungen::begrenzen()
{
    if (m_laden)
        return;
    const QString text = MemoBemerkungen->toPlainText();
    const int zuviel = static_cast<int>(text.size()) - MaxZeichen;
    if (zuviel <= 0)
        return;
    // What was just typed or pasted before the cursor is cut back to the limit.
    const int cursor = MemoBemerkungen->textCursor().position();
    const int bis = std::max(0, cursor - zuviel);
    const QString gekuerzt = (text.left(bis) + text.mid(cursor)).left(MaxZeichen);
    const QSignalBlocker sperre(MemoBemerkungen);
    MemoBemerkungen->setPlainText(gekuerzt);
    QTextCursor c = MemoBemerkungen->textCursor();
    c.setPosition(std::min(bis, static_cast<int>(MemoBemerkungen->toPlainText().size())));
    MemoBemerkungen->setTextCursor(c);
}

void TFormBemerkungen::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    UeberBesitzerZentrieren(this);
    TAnwendung::FehlerAbfangen([this] { FormActivate(); });
}

void TFormBemerkungen::FormActivate()
{
    if (!IBQBemerkungen)
        throw TFehler(QStringLiteral("Das Datenmodul ist nicht angelegt."));
    TIBQuery& q = *IBQBemerkungen;
    q.ParamText(QStringLiteral("Spieltag"), Spieltag);
    q.NeuOeffnen();
    // The stored text whole, line breaks included, also one longer than can be typed.
    m_laden = true;
    MemoBemerkungen->setPlainText(q.IsEmpty() ? QString() : q.Text(QStringLiteral("Bemerkungen")));
    m_laden = false;
}

void TFormBemerkungen::BitBtnOKClick()
{
    if (!IBQBemerkungen || !IBQBemerkungen->Active() || IBQBemerkungen->IsEmpty()) {
        TFormFehler::Zeigen(this, QStringLiteral("Bemerkungen   ---   Meldung"),
                            QStringLiteral("Es ist kein Spieltag vorhanden - die Bemerkungen werden nicht "
                                           "gespeichert!"));
        return;
    }
    try {
        TIBQuery& u = *IBUBemerkungen;
        u.Close();
        u.ParamText(QStringLiteral("Bemerkungen"), MemoBemerkungen->toPlainText());
        u.ParamText(QStringLiteral("Old_Spieltage_Id"), IBQBemerkungen->Text(QStringLiteral("Spieltage_Id")));
        u.ExecSQL();
    } catch (const TFehler& f) {
        TAnwendung::FehlerZeigen(f.Text());
        return;
    }
    done(mrOk);
}
