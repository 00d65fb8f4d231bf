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
#include "schreibpruefung.h"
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

    Schreiben = MitSperrfristAusfuehren;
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
    // Without the responsible person the window still uploads: it stays open.
    TAnwendung::FehlerAbfangen([this] { FormActivate(); },
                               QStringLiteral("Der Verantwortliche wurde nicht gelesen, er kann eingetragen werden."),
                               QString::fromUtf8(UploadTexte::Caption));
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
    TAnwendung::FehlerAbfangen([this] { hochladen(); }, QStringLiteral("Die Ergebnisse wurden nicht hochgeladen."),
                               QString::fromUtf8(UploadTexte::Caption));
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

    const QString erfolg =
        QStringLiteral("Ergebnisse/Protokolle zu ") + Wettbewerbsname + QStringLiteral(" erfolgreich hochgeladen!");
    const QString unbekannt = Fehlertexte::NochNichtBekannt(QStringLiteral("die Ergebnisse hochgeladen sind"),
                                                            QStringLiteral("Bitte später erneut hochladen."));
    // An upload of this code whose outcome was not known: the exchange's row decides first;
    // stored, it is not sent again.
    if (m_offen && m_offen->Token.trimmed() == EToken->text().trimmed()) {
        const TOffen offen = *m_offen;
        ExternSchliessen schliessen;
        const TGewissheit stand = Nachschlagen([&] { return hochgeladen(offen.Token, offen.Daten, offen.Zeit); });
        if (stand == TGewissheit::Unbekannt) {
            meldung(this, unbekannt);
            return;
        }
        m_offen.reset();
        if (stand == TGewissheit::Gespeichert) {
            meldung(this, erfolg);
            return;
        }
    }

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
    try {
        dm.IBDBExtern.Open();
    } catch (const EDatenbankFehler& e) {
        TAnwendung::FehlerZeigen(e,
                                 QStringLiteral("Die Austauschdatenbank ist nicht erreichbar. Das Hochladen kann "
                                                "wiederholt werden, sobald sie wieder antwortet."),
                                 QString::fromUtf8(UploadTexte::Caption));
        return;
    }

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

    const QString token = q.Text(QStringLiteral("Token"));
    m_offen.reset();
    // The write waits a few seconds at most for a row that another user of the exchange
    // holds; then nothing is written and the operator may try again. Anything but exactly
    // one changed row is rolled back and reported like the lookup. When the answer to its
    // commit is lost, the row tells whether it holds the file.
    const QDateTime zeit = QDateTime::currentDateTime();
    int geaendert = 0;
    bool beantwortet = false; // the write's commit was answered
    bool belegt = false;
    TGewissheit stand = TGewissheit::Gespeichert;
    {
        TSanduhr sanduhr;
        try {
            stand = PruefendSchreiben(
                [&] {
                    geaendert = Schreiben(dm.IBDBExtern, SperrfristSekunden, dm.IBUSpieltagExternVorhanden.SQL(),
                                          {{QStringLiteral("XMLDATEIERGEBNIS"), daten},
                                           {QStringLiteral("UPLOADZEITPUNKT"), zeit},
                                           {QStringLiteral("OLD_TOKEN"), token},
                                           {QStringLiteral("OLD_ART"), q.Text(QStringLiteral("Art"))}},
                                          [](int zeilen) { return zeilen == 1; });
                    beantwortet = true;
                },
                [&] { return hochgeladen(token, daten, zeit); });
        } catch (const ESperreBelegt&) {
            belegt = true;
        }
    }
    if (stand == TGewissheit::Gespeichert && !beantwortet && !belegt)
        geaendert = 1; // found stored after the answer was lost
    if (stand == TGewissheit::NichtGespeichert) {
        meldung(this, QStringLiteral("Die Ergebnisse wurden NICHT hochgeladen: die Verbindung brach ab. "
                                     "Bitte erneut hochladen."));
        return;
    }
    if (stand == TGewissheit::Unbekannt) {
        m_offen = TOffen{token, daten, zeit};
        meldung(this, unbekannt);
        return;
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
    meldung(this, erfolg);
}

bool TFormUpload::hochgeladen(const QString& token, const QByteArray& daten, const QDateTime& zeit)
{
    TDMTarvelSpiel& dm = *DMTarvelSpiel;
    // The connection the write lost is made anew; failing that, the exchange does not answer.
    dm.IBDBExtern.Close();
    try {
        dm.IBDBExtern.Open();
    } catch (const EDatenbankFehler& e) {
        throw EVerbindungVerloren(e.Text());
    }
    TIBQuery q(dm.IBDBExtern, QStringLiteral("select xmldateiergebnis, uploadzeitpunkt from wettbewerbextern "
                                             "where token = :Token and art = 'Spieltag'"));
    q.ParamText(QStringLiteral("Token"), token);
    q.Open();
    const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz");
    return q.RecordCount() == 1 && q.Blob(QStringLiteral("xmldateiergebnis")) == daten &&
           q.Wert(QStringLiteral("uploadzeitpunkt")).toDateTime().toString(format) == zeit.toString(format);
}
