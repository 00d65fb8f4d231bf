/*
 * Edits the remarks of one match day in a plain-text memo bound to a TTextAbbild, which holds the
 * stored text and limits what can be typed to MaxZeichen characters. The constructor builds the
 * layout, links memo and Abbild, and prepares a select and an update on the data module's main
 * connection when the data module exists. Each showing runs FormActivate through FehlerAbfangen,
 * which reopens the select for Spieltag and loads the column into the Abbild. OK writes the
 * Abbild's text back through the update only when the Abbild reports a change, keyed by the
 * spieltage_id the select returned.
 */
#include "formbemerkungen.h"

#include "anwendung.h"
#include "dialograhmen.h"
#include "dmtarvelspiel.h"
#include "formfehler.h"
#include "textabbild.h"

#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

TFormBemerkungen* FormBemerkungen = nullptr;

namespace {

// The memo refuses what the operator types or drops in past the length limit before it
// reaches the text: a key that does not fit does nothing, a paste or an input method
// brings what fits. Nothing of the text is cut, and undo keeps its steps.
class TBemerkungsMemo : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    // Set by the dialog right after construction; while it is null, passend lets every input
    // through whole.
    TTextAbbild* Abbild = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // The key is reduced to the text it would insert: a line break for Enter, or the key's
        // printable text or tab character. Tab and Backtab keys are left out because
        // setTabChangesFocus makes them move the focus. Keys that insert nothing (arrows,
        // Backspace, shortcuts) leave eingabe empty and pass through unchanged.
        QString eingabe;
        if (e->matches(QKeySequence::InsertParagraphSeparator) || e->matches(QKeySequence::InsertLineSeparator))
            eingabe = QStringLiteral("\n");
        else if (!e->text().isEmpty() && (e->text().at(0).isPrint() || e->text().at(0) == u'\t') &&
                 e->key() != Qt::Key_Tab && e->key() != Qt::Key_Backtab)
            eingabe = e->text();
        // A key whose text would be cut is swallowed whole rather than inserted in part; accepting
        // it keeps it from the base class. A read-only memo skips the check because the base class
        // inserts nothing then.
        if (!eingabe.isEmpty() && !isReadOnly() && passend(eingabe) < eingabe.size()) {
            e->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(e);
    }
    void insertFromMimeData(const QMimeData* quelle) override
    {
        // A null source counts as empty text, so passend returns its size 0 and the source goes to
        // the base class unchanged.
        const QString text = quelle ? quelle->text() : QString();
        const int n = passend(text);
        if (n >= text.size()) {
            QPlainTextEdit::insertFromMimeData(quelle);
        } else if (n > 0) {
            QMimeData teil;
            teil.setText(text.left(n));
            QPlainTextEdit::insertFromMimeData(&teil);
        }
    }
    void inputMethodEvent(QInputMethodEvent* e) override
    {
        const QString text = e->commitString();
        const int n = passend(text);
        if (n >= text.size()) {
            QPlainTextEdit::inputMethodEvent(e);
            return;
        }
        // The preedit string and its attributes are kept so composing goes on as before; only the
        // committed part is cut to n, with the original replacement range.
        QInputMethodEvent teil(e->preeditString(), e->attributes());
        teil.setCommitString(text.left(n), e->replacementStart(), e->replacementLength());
        QPlainTextEdit::inputMethodEvent(&teil);
        // The base class handled the copy, so the original event is accepted by hand.
        e->accept();
    }

private:
    // Counts how many leading characters of eingabe can go in when the current selection is
    // replaced by them; the Abbild gets the selection bounds, so selected text that is replaced
    // frees its room.
    int passend(const QString& eingabe) const
    {
        if (!Abbild || eingabe.isEmpty())
            return static_cast<int>(eingabe.size());
        const QTextCursor c = textCursor();
        return Abbild->Passend(c.selectionStart(), c.selectionEnd(), eingabe);
    }
};

} // namespace

TFormBemerkungen::TFormBemerkungen(QWidget* owner) : QDialog(owner)
{
    DialogRahmen(this, QStringLiteral("FormBemerkungen"), 15);
    setWindowTitle(QStringLiteral("Bemerkungen"));

    auto* haupt = new QVBoxLayout(this);
    LMemoText = new QLabel(QStringLiteral("Text:"), this);
    LMemoText->setObjectName(QStringLiteral("LMemoText"));
    auto* memo = new TBemerkungsMemo(this);
    MemoBemerkungen = memo;
    MemoBemerkungen->setObjectName(QStringLiteral("MemoBemerkungen"));
    MemoBemerkungen->setTabChangesFocus(true);
    LMemoText->setBuddy(MemoBemerkungen);
    haupt->addWidget(LMemoText);
    haupt->addWidget(MemoBemerkungen, 1);
    // The stored text behind the memo: what the operator does not edit is written back
    // as it was read.
    m_abbild = new TTextAbbild(MemoBemerkungen->document(), MaxZeichen, this);
    memo->Abbild = m_abbild;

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

    // Without the data module both queries stay null: FormActivate then throws, and OK on a
    // changed text reports that no match day is present.
    if (DMTarvelSpiel) {
        TIBDatabase& db = DMTarvelSpiel->IBDBTarvel;
        IBQBemerkungen = m_abfragen.Neu(db, "select spieltage_id, bemerkungen from spieltage "
                                            "where spieltage_id = :Spieltag");
        // The update's key is not Spieltag itself but the spieltage_id read by the select, so only
        // a row that was found and shown can be written.
        IBUBemerkungen = m_abfragen.Neu(db, "update spieltage set bemerkungen = :Bemerkungen "
                                            "where spieltage_id = :Old_Spieltage_Id");
    }
    resize(640, 420);
}

void TFormBemerkungen::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    UeberBesitzerZentrieren(this);
    // A failed load shows the given text; the dialog is not closed here.
    TAnwendung::FehlerAbfangen([this] { FormActivate(); }, QStringLiteral("Die Bemerkungen wurden nicht geladen."));
}

void TFormBemerkungen::FormActivate()
{
    if (!IBQBemerkungen)
        throw TFehler(QStringLiteral("Das Datenmodul ist nicht angelegt."));
    TIBQuery& q = *IBQBemerkungen;
    q.ParamText(QStringLiteral("Spieltag"), Spieltag);
    q.NeuOeffnen();
    // The stored text whole, line breaks included, also one longer than can be typed.
    m_abbild->Laden(Feld(q, QStringLiteral("Bemerkungen")));
    // The cursor goes to the start so that a long text shows its beginning.
    MemoBemerkungen->moveCursor(QTextCursor::Start);
}

void TFormBemerkungen::BitBtnOKClick()
{
    // Nothing changed: nothing is written.
    if (!m_abbild->Geaendert()) {
        done(mrOk);
        return;
    }
    // An unknown Spieltag leaves the select empty, and the update would then have no key to write
    // to.
    if (!IBQBemerkungen || !IBQBemerkungen->Active() || IBQBemerkungen->IsEmpty()) {
        TFormFehler::Zeigen(this, QStringLiteral("Bemerkungen   ---   Meldung"),
                            QStringLiteral("Es ist kein Spieltag vorhanden - die Bemerkungen werden nicht "
                                           "gespeichert!"));
        return;
    }
    try {
        TIBQuery& u = *IBUBemerkungen;
        u.Close();
        u.ParamText(QStringLiteral("Bemerkungen"), m_abbild->Text());
        u.ParamText(QStringLiteral("Old_Spieltage_Id"), IBQBemerkungen->Text(QStringLiteral("Spieltage_Id")));
        u.ExecSQL();
    } catch (const TFehler& f) {
        // A failed write leaves the dialog open with the edited text, so OK can be pressed again.
        TAnwendung::FehlerZeigen(f, QStringLiteral("Die Bemerkungen wurden nicht gespeichert."));
        return;
    }
    done(mrOk);
}
