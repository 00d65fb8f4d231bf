/*
 * Builds the competition exchange window and carries out its import and export against the local
 * database. WettbewerbImport hands the file to TWettbewerbImport on the database that datenbank()
 * picks, keeps the outcome in Ergebnis and shows it on request. The import button first refuses a
 * name already stored in table wettbewerb and only then calls WettbewerbImport with the open
 * dialog's file name. WettbewerbExport writes the file through TWettbewerbExport; with
 * Meldungsfenster it then checks the file against the schema and deletes a file that fails the
 * check. The constructor places every control at a fixed position and ends with FormCreate, which
 * disables the import button.
 */
#include "formwettbewerbimport.h"

#include "dmtarvelspiel.h"
#include "fensterhilfe.h"
#include "formfehler.h"
#include "wettbewerbimport.h"
#include "adressen.h"
#include "wettbewerbexport.h"

#include <QFile>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

// Global holder pointer; this file only sets it to null.
TFormWettbewerbImport* FormWettbewerbImport = nullptr;

// Qt::Window makes the widget a window of its own even when it has an owner, so it is not drawn
// inside the owner but is still freed with it.
TFormWettbewerbImport::TFormWettbewerbImport(QWidget* owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("FormWettbewerbImport"));
    setWindowTitle(QStringLiteral("Tarvel-Wettbewerb Importieren"));
    resize(520, 260);

    LDateiname = new QLabel(QStringLiteral("Dateiname:"), this);
    LDateiname->setObjectName(QStringLiteral("LDateiname"));
    LDateiname->setGeometry(16, 16, 100, 20);
    EDateiname = new QLineEdit(this);
    EDateiname->setObjectName(QStringLiteral("EDateiname"));
    EDateiname->setReadOnly(true);
    EDateiname->setGeometry(120, 14, 330, 24);
    BitBtnOpen = new QPushButton(QStringLiteral("..."), this);
    BitBtnOpen->setObjectName(QStringLiteral("BitBtnOpen"));
    BitBtnOpen->setGeometry(460, 14, 40, 24);
    connect(BitBtnOpen, &QPushButton::clicked, this, &TFormWettbewerbImport::BitBtnOpenClick);

    LWettbewerbsname = new QLabel(QStringLiteral("Wettbewerb:"), this);
    LWettbewerbsname->setObjectName(QStringLiteral("LWettbewerbsname"));
    LWettbewerbsname->setGeometry(16, 52, 100, 20);
    EWettbewerbsname = new QLineEdit(this);
    EWettbewerbsname->setObjectName(QStringLiteral("EWettbewerbsname"));
    EWettbewerbsname->setGeometry(120, 50, 380, 24);

    // The overwrite choice is built disabled; in this file only FormActivate touches it, by
    // checking Ja.
    RGImport = new QGroupBox(QStringLiteral("Vorhandene Daten überschreiben"), this);
    RGImport->setObjectName(QStringLiteral("RGImport"));
    RGImport->setGeometry(16, 88, 484, 70);
    RGImportJa = new QRadioButton(QStringLiteral("Ja"), RGImport);
    RGImportNein = new QRadioButton(QStringLiteral("Nein"), RGImport);
    auto* spalte = new QVBoxLayout(RGImport);
    spalte->addWidget(RGImportJa);
    spalte->addWidget(RGImportNein);
    RGImport->setEnabled(false);

    BitBtnImportieren = new QPushButton(QStringLiteral("&Importieren"), this);
    BitBtnImportieren->setObjectName(QStringLiteral("BitBtnImportieren"));
    BitBtnImportieren->setGeometry(250, 172, 120, 27);
    BitBtnImportieren->setDefault(true);
    connect(BitBtnImportieren, &QPushButton::clicked, this, &TFormWettbewerbImport::BitBtnImportierenClick);
    BitBtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    BitBtnAbbrechen->setObjectName(QStringLiteral("BitBtnAbbrechen"));
    BitBtnAbbrechen->setGeometry(380, 172, 120, 27);
    connect(BitBtnAbbrechen, &QPushButton::clicked, this, &QWidget::close);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setGeometry(0, 236, 520, 24);

    FormCreate();
}

// A Datenbank set by the caller wins; otherwise the data module's IBDBTarvel is used. Null comes
// back when the data module does not exist, and every caller checks for that.
TIBDatabase* TFormWettbewerbImport::datenbank() const
{
    if (Datenbank)
        return Datenbank;
    return DMTarvelSpiel ? &DMTarvelSpiel->IBDBTarvel : nullptr;
}

bool TFormWettbewerbImport::WettbewerbImport(const QString& Dateiname, const QString& Wettbewerbsname,
                                             bool Meldungsfenster)
{
    TImportErgebnis ergebnis;
    {
        // TSanduhr lives only in this inner block, so it ends before the message dialog below
        // opens.
        TSanduhr sanduhr;
        if (TIBDatabase* db = datenbank()) {
            TWettbewerbImport import(*db);
            import.Abschluss = Abschluss;
            ergebnis = import.Importieren(Dateiname, Wettbewerbsname);
        } else {
            // Without a database the outcome is built here as a database error, so Ergebnis and
            // the optional message report it like any other failed import.
            ergebnis.ausgang = TImportErgebnis::Ausgang::DatenbankFehler;
            ergebnis.Meldung = QStringLiteral("Der Wettbewerb wurde NICHT importiert: keine Datenbank.");
        }
    }
    // Overwritten on every call, failures included, so Ergebnis always describes the last attempt.
    Ergebnis = ergebnis;
    if (Meldungsfenster)
        TFormFehler::Zeigen(this, QString::fromUtf8(WettbewerbImportTexte::Caption), ergebnis.Meldung,
                            ergebnis.Gespeichert());
    return ergebnis.Gespeichert();
}

void TFormWettbewerbImport::FormCreate()
{
    BitBtnImportieren->setEnabled(false);
}

void TFormWettbewerbImport::FormActivate()
{
    StatusBar->clearMessage();
    EWettbewerbsname->clear();
    RGImportJa->setChecked(true);
    EDateiname->setFocus();
}

// Leaving the window and its open button do nothing: the window only serves the export and
// the import as their holder and is never shown.
void TFormWettbewerbImport::FormDeactivate() {}

void TFormWettbewerbImport::BitBtnOpenClick() {}

// The name is trimmed before the duplicate check and the import, so " Cup " is checked and
// imported as "Cup".
void TFormWettbewerbImport::BitBtnImportierenClick()
{
    const QString name = EWettbewerbsname->text().trimmed();
    TIBDatabase* db = datenbank();
    if (!db)
        return;
    TIBQuery vorhanden(*db, QStringLiteral("select * from wettbewerb"));
    vorhanden.Open();
    // A competition already stored under the name stops the click with a message, and nothing is
    // imported.
    if (vorhanden.Locate(QStringLiteral("wettbewerbsname"), name)) {
        TFormFehler::Zeigen(this, QString::fromUtf8(WettbewerbImportTexte::Caption),
                            QStringLiteral("Wettbewerb ist bereits vorhanden!"));
        return;
    }
    // The file name comes from OpenDialogImportFileName, which the caller has to set, because
    // BitBtnOpenClick does nothing.
    WettbewerbImport(OpenDialogImportFileName, name, true);
}

void TFormWettbewerbImport::WettbewerbExport(const QString& Dateiname, bool Meldungsfenster)
{
    TIBDatabase* db = datenbank();
    // Unlike the import, a missing database here is an exception, not a reported outcome.
    if (!db)
        throw TFehler(QStringLiteral("Das Datenmodul ist nicht angelegt."));
    {
        // Without a competition row nothing is written and nothing is said.
        TSanduhr sanduhr;
        // The schema location written into the file is the server address followed by the schema
        // file name.
        const QString schemaOrt = Adressen::XsdServerAdresse() + QString::fromLatin1(Wettbewerbsdatei::SchemaDateiname);
        if (!TWettbewerbExport(*db).Schreiben(Dateiname, Wettbewerb, Verantwortlich, schemaOrt))
            return;
    }
    // Without Meldungsfenster the written file is kept unchecked.
    if (!Meldungsfenster)
        return;
    // The file is kept only when the data module exists and XMLCheck accepts it. Otherwise it is
    // deleted, even when the data module is missing, so no unchecked file is left behind.
    if (DMTarvelSpiel && DMTarvelSpiel->XMLCheck(Dateiname, QString::fromLatin1(Wettbewerbsdatei::SchemaDateiname))) {
        TFormFehler::Zeigen(this, QStringLiteral("Wettbewerb Exportieren   -   Meldung"),
                            QStringLiteral("Spieltag wurde erfolgreich exportiert!"), true);
    } else if (QFile::exists(Dateiname)) {
        QFile::remove(Dateiname);
    }
}
