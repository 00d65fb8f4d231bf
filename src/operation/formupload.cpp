#include "formupload.h"

#include "adressen.h"
#include "anwendung.h"
#include "austausch.h"
#include "dmtarvelspiel.h"
#include "fbdirekt.h"
#include "fensterhilfe.h"
#include "formfehler.h"
#include "formloeschabfrage.h"
#include "formwettbewerbimport.h"
#include "wettbewerbsdatei.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

TFormUpload* FormUpload = nullptr;

namespace {
// The message dialog with the upload's caption and an OK button; red text on request.
void meldung(QWidget* owner, const QString& text, bool rot = false)
{
    TFormFehler dialog(owner);
    FormFehler = &dialog;
    dialog.setWindowTitle(QString::fromUtf8(UploadTexte::Caption));
    dialog.SetzeOkKnopf();
    if (rot) {
        QPalette p = dialog.LFehler->palette();
        p.setColor(QPalette::WindowText, QColor(255, 0, 0));
        dialog.LFehler->setPalette(p);
    }
    dialog.LFehler->setText(text);
    dialog.exec();
    FormFehler = nullptr;
}

// The remote connection is closed at every end of an attempt that opened it.
struct ExternSchliessen {
    ~ExternSchliessen()
    {
        if (DMTarvelSpiel)
            DMTarvelSpiel->IBDBExtern.Close();
    }
};
} // namespace

TFormUpload::TFormUpload(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormUpload"));
    setWindowTitle(QStringLiteral("Upload Daten"));
    setProperty(TAnwendung::MeldungstitelEigenschaft, QString::fromUtf8(UploadTexte::Caption));
    setFixedSize(430, 150);

    LToken = new QLabel(QStringLiteral("Code:"), this);
    LToken->setObjectName(QStringLiteral("LToken"));
    LToken->setGeometry(16, 20, 110, 20);
    EToken = new QLineEdit(this);
    EToken->setObjectName(QStringLiteral("EToken"));
    EToken->setMaxLength(50);
    EToken->setFocusPolicy(Qt::ClickFocus);
    EToken->setGeometry(130, 18, 280, 24);
    LToken->setBuddy(EToken);

    LVerantwortlich = new QLabel(QStringLiteral("Verantwortllch:"), this);
    LVerantwortlich->setObjectName(QStringLiteral("LVerantwortlich"));
    LVerantwortlich->setGeometry(16, 56, 110, 20);
    EVerantwortlich = new QLineEdit(this);
    EVerantwortlich->setObjectName(QStringLiteral("EVerantwortlich"));
    EVerantwortlich->setMaxLength(100);
    EVerantwortlich->setFocusPolicy(Qt::ClickFocus);
    EVerantwortlich->setGeometry(130, 54, 280, 24);
    LVerantwortlich->setBuddy(EVerantwortlich);

    BitBtnUpload = new QPushButton(QStringLiteral("&Upload"), this);
    BitBtnUpload->setObjectName(QStringLiteral("BitBtnUpload"));
    BitBtnUpload->setGeometry(150, 105, 120, 27);
    BitBtnUpload->setDefault(true);
    connect(BitBtnUpload, &QPushButton::clicked, this, [this] { BitBtnUploadClick(); });

    BitBtnAbbrechen = new QPushButton(QStringLiteral("&Abbrechen"), this);
    BitBtnAbbrechen->setObjectName(QStringLiteral("BitBtnAbbrechen"));
    BitBtnAbbrechen->setGeometry(290, 105, 120, 27);
    connect(BitBtnAbbrechen, &QPushButton::clicked, this, [this] { done(TFormFehler::mrCancel); });

    FormCreate();
}

void TFormUpload::FormCreate()
{
    EVerantwortlich->clear();
}

void TFormUpload::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    UeberBesitzerZentrieren(this);
    FormActivate();
}

void TFormUpload::FormActivate()
{
    if (!DMTarvelSpiel)
        return;
    if (!IBQVerantwortlich)
        IBQVerantwortlich = m_abfragen.Neu(DMTarvelSpiel->IBDBTarvel,
                                            "select spieltage_id, verantwortlich from spieltage "
                                            "where spieltage_id = :Spieltag");
    IBQVerantwortlich->ParamText(QStringLiteral("Spieltag"), Spieltag);
    IBQVerantwortlich->NeuOeffnen();
    EVerantwortlich->setText(IBQVerantwortlich->Text(QStringLiteral("Verantwortlich")));
}

void TFormUpload::BitBtnUploadClick()
{
    // An error of the database or the file ends the attempt where it stands; the remote row
    // is changed only by the final commit.
    TAnwendung::FehlerAbfangen([this] { hochladen(); }, QStringLiteral("Die Ergebnisse wurden nicht hochgeladen."));
}

void TFormUpload::hochladen()
{
    TDMTarvelSpiel& dm = *DMTarvelSpiel;
    if (!dm.InternetOK(QString::fromLatin1(Adressen::InternetZiel))) {
        TFormFehler::Zeigen(this, QStringLiteral("TarvelSpiel   ---   Meldung"),
                            QStringLiteral("Keine Internetverbindung vorhanden!!!"));
        return;
    }
    if (TFormLoeschAbfrage::Fragen(this, QStringLiteral("TarvelSpiel-Meldung"),
                                   QStringLiteral("Wollen Sie die Ergebnisse von \"") + Wettbewerbsname +
                                       QStringLiteral("\" wirklich hochladen?")) != TFormLoeschAbfrage::mrYes)
        return;

    // Only a file written by this export is ever checked and sent: the one of an earlier
    // upload goes first, and an export that writes nothing leaves no file.
    const QString datei = Austausch::Pfad(Austausch::ExportDatei);
    if (QFile::exists(datei) && !QFile::remove(datei))
        throw TFehler(QStringLiteral("Die Datei %1 einer früheren Übertragung kann nicht gelöscht werden.").arg(datei));
    {
        TFormWettbewerbImport holder(this);
        holder.Wettbewerb = Wettbewerb;
        holder.Verantwortlich = EVerantwortlich->text();
        holder.WettbewerbExport(datei, false);
    }

    ExternSchliessen schliessen;
    dm.IBDBExtern.Close();
    dm.IBDBExtern.Open();

    // Exactly the bytes that were found valid are sent, whatever happens to the file after.
    QByteArray daten;
    if (!dm.XMLCheck(datei, QString::fromLatin1(Wettbewerbsdatei::SchemaDateiname), &daten))
        return;

    TIBQuery& q = dm.IBQSpieltagExternVorhanden;
    q.ParamText(QStringLiteral("Token"), EToken->text().trimmed());
    q.NeuOeffnen();
    if (q.RecordCount() == 0) {
        meldung(this, QString::fromUtf8(UploadTexte::KeinWettbewerb));
        return;
    }
    if (q.RecordCount() > 1) {
        meldung(this, QString::fromUtf8(UploadTexte::CodeMehrmals), true);
        return;
    }
    if (q.Text(QStringLiteral("Tokenabgelaufen")) == QLatin1String("1")) {
        meldung(this, QString::fromUtf8(UploadTexte::Abgelaufen));
        return;
    }

    // The write waits a few seconds at most for a row that another user of the exchange
    // holds; then nothing is written and the operator may try again. Anything but exactly
    // one changed row is rolled back and reported like the lookup.
    int geaendert = 0;
    bool belegt = false;
    {
        TSanduhr sanduhr;
        try {
            geaendert = MitSperrfristAusfuehren(dm.IBDBExtern, SperrfristSekunden, dm.IBUSpieltagExternVorhanden.SQL(),
                                               {{QStringLiteral("XMLDATEIERGEBNIS"), daten},
                                                {QStringLiteral("UPLOADZEITPUNKT"), QDateTime::currentDateTime()},
                                                {QStringLiteral("OLD_TOKEN"), q.Text(QStringLiteral("Token"))},
                                                {QStringLiteral("OLD_ART"), q.Text(QStringLiteral("Art"))}},
                                               [](int zeilen) { return zeilen == 1; });
        } catch (const ESperreBelegt&) {
            belegt = true;
        }
    }
    if (belegt) {
        meldung(this, QString::fromUtf8(UploadTexte::Belegt));
        return;
    }
    if (geaendert == 0) {
        meldung(this, QString::fromUtf8(UploadTexte::KeinWettbewerb));
        return;
    }
    if (geaendert > 1) {
        meldung(this, QString::fromUtf8(UploadTexte::CodeMehrmals), true);
        return;
    }
    meldung(this, QStringLiteral("Ergebnisse/Protokolle zu ") + Wettbewerbsname +
                      QStringLiteral(" erfolgreich hochgeladen!"));
}
