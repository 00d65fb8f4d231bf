/*
 * Runs the download window. The constructor prepares two queries on the data module's exchange
 * connection and a handler that looks up an uncertain import when the main connection reconnects.
 * BitBtnDownLoadClick runs herunterladen under FehlerAbfangen: it checks the code, settles any
 * uncertain earlier import, tests internet access, opens the exchange connection, compares the
 * program version, fetches the one matching row, writes its XMLDatei blob to the download file and
 * hands the file to TFormWettbewerbImport. m_ungewiss carries the competition name between
 * attempts while the outcome is unknown; done closes the exchange connection on every exit.
 */
#include "formdownload.h"

#include "adressen.h"
#include "anwendung.h"
#include "austausch.h"
#include "beschnitten.h"
#include "dmtarvelspiel.h"
#include "fensterhilfe.h"
#include "formfehler.h"
#include "formwettbewerbimport.h"
#include "versionen.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString Meldungstitel = QStringLiteral("Download   ---   Meldung");
const QString WirdGeprueft =
    QStringLiteral("Ob der Wettbewerb gespeichert ist, wird geprüft, sobald die Datenbank antwortet.");
const QString NichtGespeichert =
    QStringLiteral("Der Wettbewerb wurde nicht gespeichert: der Download kann wiederholt werden.");

// Used in the member initialisers, so a missing data module stops construction with TFehler before
// any widget exists.
TIBDatabase& externeDatenbank()
{
    if (!DMTarvelSpiel)
        throw TFehler(QStringLiteral("Das Datenmodul ist nicht angelegt."));
    return DMTarvelSpiel->IBDBExtern;
}

} // namespace

// The token row must be of Art 'Spieltag' and not marked expired, where NULL, '0' and empty all
// count as not expired; today must lie between gueltigvon and gueltigbis, and a missing bound is
// open.
TFormDownload::TFormDownload(QWidget* owner)
    : QDialog(owner),
      IBQWettbewerbExtern(externeDatenbank(),
                          QStringLiteral("select * from wettbewerbextern where token = :Token "
                                         "and Art = 'Spieltag' "
                                         "and ((tokenabgelaufen is null) or (tokenabgelaufen = '0') "
                                         "or (tokenabgelaufen = '')) "
                                         "and ((gueltigbis is null) or (current_date <= gueltigbis)) "
                                         "and ((gueltigvon is null) or (current_date >= gueltigvon))")),
      IBQSoftwareVersionExtern(externeDatenbank(),
                               QStringLiteral("select datenbank from softwareversion "
                                              "where application = 'tarvelspiel'"))
{
    setObjectName(QStringLiteral("FormDownload"));
    setWindowTitle(QStringLiteral("Download Daten"));
    setProperty(TAnwendung::MeldungstitelEigenschaft, Meldungstitel);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(433, 171);
    setModal(true);

    LToken = new QLabel(QStringLiteral("Code:"), this);
    LToken->setObjectName(QStringLiteral("LToken"));
    LToken->setGeometry(24, 30, 60, 21);

    EToken = new QLineEdit(this);
    EToken->setObjectName(QStringLiteral("EToken"));
    EToken->setGeometry(88, 27, 321, 25);
    EToken->setMaxLength(40);
    EToken->setFocusPolicy(Qt::ClickFocus); // not a tab stop
    LToken->setBuddy(EToken);

    BitBtnDownLoad = new QPushButton(QStringLiteral("&Download"), this);
    BitBtnDownLoad->setObjectName(QStringLiteral("BitBtnDownLoad"));
    BitBtnDownLoad->setGeometry(88, 88, 120, 27);
    // Default but not autoDefault: keyPressEvent routes Enter itself, so the focused button does
    // not take over.
    BitBtnDownLoad->setDefault(true);
    BitBtnDownLoad->setAutoDefault(false);
    connect(BitBtnDownLoad, &QPushButton::clicked, this, [this] { BitBtnDownLoadClick(); });

    BitBtnAbbrechen = new QPushButton(QStringLiteral("&Abbrechen"), this);
    BitBtnAbbrechen->setObjectName(QStringLiteral("BitBtnAbbrechen"));
    BitBtnAbbrechen->setGeometry(289, 88, 120, 27);
    BitBtnAbbrechen->setAutoDefault(false);
    connect(BitBtnAbbrechen, &QPushButton::clicked, this, [this] { done(mrCancel); });

    LStand = new QLabel(this);
    LStand->setObjectName(QStringLiteral("LStand"));
    LStand->setGeometry(24, 126, 385, 36);
    LStand->setWordWrap(true);

    // The server answers again: an import whose outcome was not known is looked up.
    if (DMTarvelSpiel)
        connect(&DMTarvelSpiel->IBDBTarvel, &TIBDatabase::Wiederverbunden, this, [this] {
            // Only a lookup that finds the import stored closes the window. NichtGespeichert
            // leaves the retry note, and Unbekannt keeps m_ungewiss for the next reconnect or
            // attempt.
            if (!m_ungewiss.isEmpty() && ungewissPruefen() == TGewissheit::Gespeichert)
                abschliessen();
        });

    FormCreate();
}

void TFormDownload::FormCreate()
{
    EToken->clear();
}

void TFormDownload::FormActivate()
{
    EToken->setFocus();
}

void TFormDownload::FormDeactivate()
{
    // The queries are closed before their connection; done calls this on every way out, Escape and
    // the close box included.
    IBQWettbewerbExtern.Close();
    IBQSoftwareVersionExtern.Close();
    externeDatenbank().Close();
}

void TFormDownload::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    UeberBesitzerZentrieren(this);
    FormActivate();
}

void TFormDownload::done(int r)
{
    FormDeactivate();
    // A cancel while m_ungewiss holds a name reports mrUngewiss so the caller knows it has to look
    // the import up itself; other results pass unchanged. Example: the import's commit answer was
    // lost and the operator presses Escape, so exec returns 3.
    QDialog::done(r == mrCancel && !m_ungewiss.isEmpty() ? mrUngewiss : r);
}

void TFormDownload::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        // "&Abbrechen" is the cancel button.
        done(mrCancel);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter presses the default button, wherever the focus is.
        if (auto* knopf = qobject_cast<QPushButton*>(focusWidget()); knopf == BitBtnAbbrechen)
            knopf->click();
        else
            BitBtnDownLoad->click();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

void TFormDownload::closeEvent(QCloseEvent* e)
{
    // The close box cancels, as for every modal window.
    done(mrCancel);
    // done has already set the result; accepting lets the window close.
    e->accept();
}

void TFormDownload::meldung(const QString& caption, const QString& text)
{
    TFormFehler::Zeigen(this, caption, text);
}

void TFormDownload::BitBtnDownLoadClick()
{
    // An error of the database or the file system ends the attempt where it stands; its
    // text is shown and the window stays open.
    TAnwendung::FehlerAbfangen([this] { herunterladen(); }, QStringLiteral("Der Download wurde nicht ausgeführt."),
                               Meldungstitel);
}

TGewissheit TFormDownload::ungewissPruefen()
{
    // The main connection is asked for a stored competition of the kept name; a non-empty answer
    // counts as stored.
    const TGewissheit stand = Nachschlagen([this] {
        return !TWettbewerbImport::GespeicherterWettbewerb(DMTarvelSpiel->IBDBTarvel, m_ungewiss).isEmpty();
    });
    // Any certain answer ends the uncertain state. Both callers close the window on Gespeichert,
    // so the note is only cleared then.
    if (stand != TGewissheit::Unbekannt) {
        m_ungewiss.clear();
        LStand->setText(stand == TGewissheit::NichtGespeichert ? NichtGespeichert : QString());
    }
    return stand;
}

void TFormDownload::abschliessen()
{
    // The main window reads the row again with what follows the download.
    try {
        // A lost connection during the reread is swallowed: the competition is stored, so the
        // window still closes with mrOk.
        DMTarvelSpiel->TarvelSpielNeuLesen();
    } catch (const EVerbindungVerloren&) {
    }
    done(mrOk);
}

void TFormDownload::herunterladen()
{
    setResult(mrNone);

    // Beschnitten serves only this test, so a code of blanks alone is refused here.
    if (Beschnitten(EToken->text()).isEmpty()) {
        meldung(QStringLiteral("TarvelSpiel   ---   Meldung"), QStringLiteral("Code darf NICHT leer sein!!!"));
        return;
    }
    // An import whose outcome was not known: looked up before anything is imported again.
    if (!m_ungewiss.isEmpty()) {
        // Gespeichert means the earlier import landed, so the window closes without downloading
        // again. Unbekannt means the server still gives no answer, so nothing is imported that
        // could store the competition twice. NichtGespeichert lets the download go on.
        switch (ungewissPruefen()) {
        case TGewissheit::Gespeichert:
            abschliessen();
            return;
        case TGewissheit::Unbekannt:
            meldung(Meldungstitel, WettbewerbImportTexte::Ungewiss());
            return;
        case TGewissheit::NichtGespeichert:
            break;
        }
    }
    TDMTarvelSpiel& dm = *DMTarvelSpiel;
    if (!dm.InternetOK(QString::fromLatin1(Adressen::InternetZiel))) {
        meldung(QStringLiteral("TarvelSpiel   ---   Meldung"),
                QStringLiteral("Keine Internetverbindung vorhanden!!!"));
        return;
    }

    // Aus is called before every message and before the import, so no message appears under this
    // busy cursor.
    TSanduhr sanduhr;
    // Closed first so that Open starts a fresh attachment even when an earlier attempt left one
    // open.
    dm.IBDBExtern.Close();
    try {
        dm.IBDBExtern.Open();
    } catch (const EDatenbankFehler& e) {
        sanduhr.Aus();
        TAnwendung::FehlerZeigen(e, DownloadTexte::NichtErreichbar, Meldungstitel);
        return;
    }

    // Only the program version the exchange names may download; no row fits no version.
    IBQSoftwareVersionExtern.NeuOeffnen();
    const QString verlangt = Feld(IBQSoftwareVersionExtern, QStringLiteral("Datenbank"));
    // The comparison is exact text equality with the short version of the running executable.
    if (verlangt != DateiVersionKurz(QCoreApplication::applicationFilePath())) {
        sanduhr.Aus();
        meldung(QStringLiteral("Tarvelspiel   ---   Meldung"),
                QStringLiteral("Die Version des Programms passt NICHT, bitte downloaden Sie zuerst Tarvel-Spiel neu!"));
        return;
    }

    // The code as typed, blanks and all.
    const QString code = EToken->text();
    IBQWettbewerbExtern.ParamText(QStringLiteral("Token"), code);
    IBQWettbewerbExtern.NeuOeffnen();
    // Zero rows (unknown, expired or out of its date range) and several rows are refused alike.
    if (IBQWettbewerbExtern.RecordCount() != 1) {
        sanduhr.Aus();
        meldung(QStringLiteral("Download   ---   Meldung"),
                QStringLiteral("Der eingegebene Code ist NICHT eindeutig oder Gültigkeit ist abgelaufen, "
                               "kein Download möglich!"));
        return;
    }

    const QString datei = Austausch::Pfad(Austausch::DownloadDatei);
    // A file that cannot be removed stops the attempt, so an earlier download is never imported in
    // its place.
    if (QFile::exists(datei) && !QFile::remove(datei))
        throw TFehler(QStringLiteral("Die Datei %1 kann nicht gelöscht werden.").arg(datei));
    QFile f(datei);
    if (!f.open(QIODevice::WriteOnly))
        throw TFehler(QStringLiteral("Die Datei %1 kann nicht angelegt werden: %2").arg(datei, f.errorString()));
    const QByteArray inhalt = IBQWettbewerbExtern.Blob(QStringLiteral("XMLDatei"));
    // A short write or a failed flush throws, so a partial file is never imported.
    if (f.write(inhalt) != inhalt.size() || !f.flush())
        throw TFehler(QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2").arg(datei, f.errorString()));
    f.close();
    // An empty XMLDatei blob leaves a zero-length file, which is reported as a failed download
    // rather than imported.
    if (QFile(datei).size() == 0) {
        sanduhr.Aus();
        meldung(QStringLiteral("TarvelSpiel   ---   Meldung"),
                QStringLiteral("Download konnte NICHT durchgeführt werden!!!"));
        return;
    }

    // The import shows its own busy cursor and its own message. A refused or failed import
    // is no download: the window stays open and no program-state row is written.
    // The program-state row with the access code is written in the import's transaction:
    // the competition and its code are stored together, before the import reports its
    // success, or neither is. A competition stored already is not imported again.
    sanduhr.Aus();
    // Abschluss captures code and apilink by reference; both live in this scope until the import
    // window is destroyed at the end of the block.
    const QString apilink = IBQWettbewerbExtern.Text(QStringLiteral("apilink"));
    const QString name = IBQWettbewerbExtern.Text(QStringLiteral("Wettbewerbsname"));
    TImportErgebnis::Ausgang ausgang;
    LStand->clear();
    {
        // The import window lives only in this block; its outcome is copied out before it is
        // destroyed.
        TFormWettbewerbImport import(this);
        import.Abschluss = [&dm, &code, &apilink] {
            TIBQuery& einfueg = dm.IBQTarvelSpielEinfueg;
            einfueg.Close();
            einfueg.ParamText(QStringLiteral("Token"), code);
            einfueg.ParamText(QStringLiteral("apilink"), apilink);
            einfueg.ExecSQL();
        };
        import.WettbewerbImport(datei, name, true);
        ausgang = import.Ergebnis.ausgang;
    }
    // The commit's answer was lost: the name is kept so that the next attempt or a reconnect looks
    // it up, and the window stays open.
    if (ausgang == TImportErgebnis::Ausgang::Ungewiss) {
        m_ungewiss = name;
        LStand->setText(WirdGeprueft);
        return;
    }
    // Vorhanden also counts as done. Any other outcome leaves the window open without a message
    // here.
    if (ausgang == TImportErgebnis::Ausgang::Importiert || ausgang == TImportErgebnis::Ausgang::Vorhanden)
        abschliessen();
}

int DownloadFensterOeffnen(QWidget* owner)
{
    // A stack object, released when exec returns.
    TFormDownload fenster(owner);
    return fenster.exec();
}
