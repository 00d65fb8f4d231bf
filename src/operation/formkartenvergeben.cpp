/*
 * Edits the card rows of one team in one game and stores the changed rows in a single transaction.
 * Vergeben creates the dialog on the stack, counts the team's active players through
 * AktiveSpieler, sets Spielid and runs it modally. FormActivate fills the hidden grid rows from
 * the card rows. It keeps a TDaten snapshot per row so that BitBtnOKClick can write only the rows
 * whose werte differ from what was read. After a stored OK, RoteKarteGesetzt tells Vergeben
 * whether to offer the forfeit score.
 */
#include "formkartenvergeben.h"

#include "anwendung.h"
#include "datenbank.h"
#include "dialograhmen.h"
#include "dmtarvelspiel.h"
#include "formfehler.h"
#include "formloeschabfrage.h"
#include "spielablauf.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Vergeben points this at its stack dialog, and the destructor clears it when it still points
// there, so it is null again on every way out of Vergeben.
TFormKartenVergeben* FormKartenVergeben = nullptr;

namespace {

// Columns of a card row in the order of TDaten: the three flags, the three reasons, the
// three times.
const std::array<const char*, 9> Spalten{"gelb",         "gelbrot",         "rot",
                                         "grundgelb_id", "grundgelbrot_id", "grundrot_id",
                                         "zeitgelb",     "zeitgelbrot",     "zeitrot"};
// These are the kartetyp.typ values in the same order as the card columns, so reason query k and
// reason list k belong to Karte[k].
const std::array<const char*, 3> Kartentypen{"gelb", "gelb-rot", "rot"};

// Only the exact text "1" ticks a box; "0", an empty value or any other text leaves it unticked.
bool gesetzt(const QString& flagge)
{
    return flagge == QLatin1String("1");
}

} // namespace

TFormKartenVergeben::TFormKartenVergeben(QWidget* owner) : QDialog(owner)
{
    aufbauen();
    // Without the data module the controls exist but no query is created, so every query pointer
    // stays null.
    if (!DMTarvelSpiel)
        return;
    TIBDatabase& db = DMTarvelSpiel->IBDBTarvel;
    // Every query is created on the local connection through m_abfragen.
    const auto neu = [this, &db](const char* sql) { return m_abfragen.Neu(db, sql); };
    IBQSpiel = neu("select * from spiele where spiel_id = :Spiel");
    // Sorting by full name fixes the row order: grid row n shows the nth card row of the team in
    // this game, and m_daten[n] keeps its key kartevergeben_id.
    IBQPersonenSpiel = neu(
        "select kartevergeben.mannschaft_id, kartevergeben.person_id, person.vollname, kartevergeben.spiel_id, "
        "kartevergeben.wettbewerb_id, mannschaften.name, kartevergeben.kartevergeben_id, "
        "kartevergeben.gelb, kartevergeben.gelbrot, kartevergeben.rot, kartevergeben.grundgelb_id, "
        "kartevergeben.grundgelbrot_id, kartevergeben.grundrot_id, kartevergeben.zeitgelb, "
        "kartevergeben.zeitgelbrot, kartevergeben.zeitrot "
        "from kartevergeben join person on kartevergeben.person_id = person.person_id "
        "join mannschaften on kartevergeben.mannschaft_id = mannschaften.mannschaften_id "
        "where kartevergeben.mannschaft_id = :Mannschaft and kartevergeben.spiel_id = :Spiel "
        "order by person.vollname");
    // The row is found by OLD_KARTEVERGEBEN_ID, which BitBtnOKClick takes from TDaten::Id; all
    // nine card columns are written at once.
    IBUKarten = neu("update kartevergeben set GELB = :GELB, GELBROT = :GELBROT, ROT = :ROT, "
                    "GRUNDGELB_ID = :GRUNDGELB_ID, GRUNDGELBROT_ID = :GRUNDGELBROT_ID, GRUNDROT_ID = :GRUNDROT_ID, "
                    "ZEITGELB = :ZEITGELB, ZEITGELBROT = :ZEITGELBROT, ZEITROT = :ZEITROT "
                    "where KARTEVERGEBEN_ID = :OLD_KARTEVERGEBEN_ID");
    // There are three separate queries so that each one keeps its own Typ parameter and result
    // set.
    for (auto& q : IBQKartenGrund)
        q = neu("select kartegrund.grund, kartegrund.kartegrund_id "
                "from kartegrund join kartetyp on kartegrund.kartetyp_id = kartetyp.kartetyp_id "
                "where kartetyp.typ = :Typ order by kartegrund.grund");
    // This counts active team members, not card rows, so a team with active players but no card
    // rows for this game passes the check in Vergeben and shows an empty grid.
    IBQPersonenMannschaft = neu("select person.vollname, mannschaft_person.person_id "
                                "from mannschaft_person join person on mannschaft_person.person_id = person.person_id "
                                "where mannschaft_person.mannschaft_id = :Mannschaft "
                                "and mannschaft_person.aktiv = 'ja' order by person.vollname");
}

TFormKartenVergeben::~TFormKartenVergeben()
{
    if (FormKartenVergeben == this)
        FormKartenVergeben = nullptr;
}

void TFormKartenVergeben::aufbauen()
{
    setObjectName(QStringLiteral("FormKartenVergeben"));
    setWindowTitle(QStringLiteral("Karten Vergeben"));
    setFont([] {
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(13);
        return f;
    }());

    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(16, 12, 16, 12);
    haupt->setSpacing(10);

    DBTMannschaft = new QLabel(this);
    DBTMannschaft->setObjectName(QStringLiteral("DBTMannschaft"));
    QFont gross = font();
    gross.setPixelSize(22);
    gross.setBold(true);
    DBTMannschaft->setFont(gross);
    haupt->addWidget(DBTMannschaft);

    auto* raster = new QGridLayout;
    raster->setHorizontalSpacing(6);
    raster->setVerticalSpacing(4);
    const std::array<const char*, 3> art{"Gelb", "GelbRot", "Rot"};
    const std::array<QString, 3> beschriftung{QStringLiteral("Gelbe Karte"), QStringLiteral("Gelb-Rote Karte"),
                                              QStringLiteral("Rote Karte")};
    for (int n = 0; n < Zeilen; ++n) {
        const QString nr = QString::number(n + 1);
        TZeile& z = Zeile[n];
        z.DBTSpieler = new QLabel(this);
        z.DBTSpieler->setObjectName(QStringLiteral("DBTSpieler") + nr);
        z.DBTSpieler->setMinimumWidth(180);
        // Each player takes two grid rows. Row 2n holds the three boxes, each spanning two
        // columns, and row 2n+1 holds each reason under the left half and each time under the
        // right. For n = 1 the red box sits at row 2, columns 5 to 6, its reason at (3,5) and its
        // time at (3,6).
        raster->addWidget(z.DBTSpieler, 2 * n, 0, 2, 1);
        for (int k = 0; k < 3; ++k) {
            const QString a = QString::fromLatin1(art[k]);
            z.Karte[k] = new QCheckBox(beschriftung[k], this);
            z.Karte[k]->setObjectName(QStringLiteral("DBCB") + a + nr);
            z.Grund[k] = new QComboBox(this);
            z.Grund[k]->setObjectName(QStringLiteral("DBLB") + a + nr);
            z.Grund[k]->setMinimumWidth(170);
            z.Zeit[k] = new QLineEdit(this);
            z.Zeit[k]->setObjectName(QStringLiteral("DBEZeit") + a + nr);
            z.Zeit[k]->setMaxLength(5);
            z.Zeit[k]->setFixedWidth(56);
            raster->addWidget(z.Karte[k], 2 * n, 1 + 2 * k, 1, 2);
            raster->addWidget(z.Grund[k], 2 * n + 1, 1 + 2 * k);
            raster->addWidget(z.Zeit[k], 2 * n + 1, 2 + 2 * k);
        }
    }
    haupt->addLayout(raster);
    haupt->addStretch(1);

    auto* knopfZeile = new QHBoxLayout;
    knopfZeile->addStretch(1);
    const auto knopf = [this, knopfZeile](const char* name, const QString& text) {
        auto* b = DialogKnopf(this, knopfZeile, name, text);
        b->setMinimumSize(110, 32);
        return b;
    };
    BitBtnOK = knopf("BitBtnOK", QStringLiteral("OK"));
    BitBtnOK->setDefault(true);
    BitBtnAbbrechen = knopf("BitBtnAbbrechen", QStringLiteral("Abbrechen"));
    BitBtnHilfe = knopf("BitBtnHilfe", QStringLiteral("&Hilfe"));
    haupt->addLayout(knopfZeile);

    connect(BitBtnOK, &QPushButton::clicked, this, [this] { BitBtnOKClick(); });
    // Abbrechen ends the dialog with mrCancel and touches no query.
    connect(BitBtnAbbrechen, &QPushButton::clicked, this, [this] { done(mrCancel); });

    // Every row starts hidden; FormActivate shows only the rows it fills.
    for (int n = 0; n < Zeilen; ++n)
        zeileZeigen(n, false);
    resize(960, 620);
}

// Only the nine card controls are hidden, not DBTSpieler, so FormActivate clears the name labels
// itself.
void TFormKartenVergeben::zeileZeigen(int n, bool sichtbar)
{
    TZeile& z = Zeile[n];
    for (int k = 0; k < 3; ++k) {
        z.Karte[k]->setVisible(sichtbar);
        z.Grund[k]->setVisible(sichtbar);
        z.Zeit[k]->setVisible(sichtbar);
    }
}

void TFormKartenVergeben::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // FormActivate sets m_aktivierungAusstehend back to false as its first step.
    AktivierungVormerken(this, m_aktivierungAusstehend, [this] { FormActivate(); });
}

int TFormKartenVergeben::AktiveSpieler()
{
    TIBQuery& q = *IBQPersonenMannschaft;
    q.Close();
    q.ParamText(QStringLiteral("Mannschaft"), KartenMannschaft);
    q.NeuOeffnen();
    // The result is the number of active members of KartenMannschaft; zero makes Vergeben show the
    // message instead of the dialog.
    return q.RecordCount();
}

void TFormKartenVergeben::Vergeben(QWidget* owner, TSpielAblauf& ablauf, bool links)
{
    TFormKartenVergeben dialog(owner);
    FormKartenVergeben = &dialog;
    dialog.KartenMannschaft = links ? ablauf.MLinksId : ablauf.MRechtsId;
    // The count needs only KartenMannschaft, so Spielid is set only once the dialog will really be
    // shown.
    if (dialog.AktiveSpieler() == 0) {
        KeineSportlerMelden(owner);
        return;
    }
    dialog.Spielid = ablauf.Schluessel.Spiel;
    // The offer needs a stored OK and any ticked red box among the shown rows. A red card stored
    // earlier and left unchanged therefore triggers it too.
    if (dialog.exec() != mrOk || !dialog.RoteKarteGesetzt)
        return;
    if (TFormLoeschAbfrage::Fragen(owner, QStringLiteral("Spielstand Abfrage"),
                                   links ? QStringLiteral("Wollen sie den Spielendstand 5:0 setzen?")
                                         : QStringLiteral("Wollen sie den Spielendstand 0:5 setzen?")) !=
        TFormLoeschAbfrage::mrYes)
        return;
    // The same side flag that chose the team and the question text goes on to the ruling.
    ablauf.RoteKarteWerten(links);
}

void TFormKartenVergeben::KeineSportlerMelden(QWidget* owner)
{
    TFormFehler dialog(owner);
    FormFehler = &dialog;
    dialog.setWindowTitle(QStringLiteral("Karten Vergeben   ---   Meldung"));
    QPalette p = dialog.LFehler->palette();
    p.setColor(QPalette::WindowText, QColor(255, 0, 0));
    dialog.LFehler->setPalette(p);
    dialog.LFehler->setText(QStringLiteral("Es sind keine Sportler zugeordnet!!!"));
    dialog.exec();
    // The global is reset after the modal run because the dialog dies when this method returns.
    FormFehler = nullptr;
}

// ---------------------------------------------------------------------------------------
// Activation

void TFormKartenVergeben::FormActivate()
{
    // Each activation starts from empty: no filled rows, no red-card result and all rows hidden
    // with blank names.
    m_aktivierungAusstehend = false;
    RoteKarteGesetzt = false;
    m_zeilen = 0;
    for (int n = 0; n < Zeilen; ++n) {
        zeileZeigen(n, false);
        Zeile[n].DBTSpieler->clear();
    }
    // The cleared grid is painted before the queries run.
    repaint();
    try {
        IBQSpiel->ParamText(QStringLiteral("Spiel"), Spielid);
        IBQSpiel->NeuOeffnen();
        TIBQuery& p = *IBQPersonenSpiel;
        p.Close();
        p.ParamText(QStringLiteral("Mannschaft"), KartenMannschaft);
        p.ParamText(QStringLiteral("Spiel"), Spielid);
        p.NeuOeffnen();
        DBTMannschaft->setText(Feld(p, QStringLiteral("name")));

        // The reasons of each kind of card, for every row alike.
        std::array<QList<std::pair<QString, QString>>, 3> gruende;
        // Reasons are loaded only when the team has card rows, since otherwise no row would use
        // them.
        for (int k = 0; k < 3 && !p.IsEmpty(); ++k) {
            TIBQuery& g = *IBQKartenGrund[k];
            g.Close();
            g.ParamText(QStringLiteral("Typ"), QString::fromLatin1(Kartentypen[k]));
            g.NeuOeffnen();
            for (g.First(); !g.Eof(); g.Next())
                gruende[k].append({g.Text(QStringLiteral("grund")), g.Text(QStringLiteral("kartegrund_id"))});
        }

        // Players beyond the seventh get no row.
        for (p.First(); !p.Eof() && m_zeilen < Zeilen; p.Next(), ++m_zeilen) {
            // m_zeilen counts the filled rows. Only these rows are later read by werte and written
            // by BitBtnOKClick, so a player past the seventh is neither shown nor stored.
            const int n = m_zeilen;
            TDaten& d = m_daten[n];
            d.Id = p.Text(QStringLiteral("kartevergeben_id"));
            for (int i = 0; i < 9; ++i)
                d.Gelesen[i] = p.Text(QString::fromLatin1(Spalten[i]));
            // Gezeigt turns empty flags into "0" while Gelesen keeps them empty. A row read with
            // an empty flag therefore differs on OK even if untouched, and "0" is written for that
            // flag.
            d.Gezeigt = d.Gelesen;
            for (int k = 0; k < 3; ++k)
                if (d.Gezeigt[k].isEmpty())
                    d.Gezeigt[k] = QStringLiteral("0");

            TZeile& z = Zeile[n];
            z.DBTSpieler->setText(p.Text(QStringLiteral("vollname")));
            for (int k = 0; k < 3; ++k) {
                z.Karte[k]->setChecked(gesetzt(d.Gezeigt[k]));
                z.Grund[k]->clear();
                for (const auto& [grund, schluessel] : gruende[k])
                    z.Grund[k]->addItem(grund, schluessel);
                // findData gives -1 for an empty key or a key missing from the list, so the box
                // shows no selection; werte then keeps the original key as long as the index is
                // unchanged.
                z.Grund[k]->setCurrentIndex(z.Grund[k]->findData(d.Gezeigt[3 + k]));
                z.Zeit[k]->setText(d.Gezeigt[6 + k]);
            }
            zeileZeigen(n, true);
        }
        repaint();
        setWindowTitle(QStringLiteral("Karten Vergeben   ---   Spiel: ") + IBQSpiel->Text(QStringLiteral("reihenfolge")) +
                       QStringLiteral("   ") + IBQSpiel->Text(QStringLiteral("mannschaft1")) + QStringLiteral(" - ") +
                       IBQSpiel->Text(QStringLiteral("mannschaft2")));
    } catch (const TFehler& e) {
        // The rows filled before the failure stay visible, and the dialog stays open.
        TAnwendung::FehlerZeigen(e, QStringLiteral("Die Karten des Spiels wurden nicht geladen."));
    }
}

// ---------------------------------------------------------------------------------------
// Storing

// A row's values as the controls hold them: a control the operator left as it was shown
// keeps the shown value (an unknown reason key stays), a changed one gives its own.
std::array<QString, 9> TFormKartenVergeben::werte(int n) const
{
    const TDaten& d = m_daten[n];
    const TZeile& z = Zeile[n];
    // Starting from Gezeigt means a control left as shown returns the shown value. For example, a
    // red box shown as "0" and then ticked gives w[2] = "1", while an untouched yellow box keeps
    // its "0".
    std::array<QString, 9> w = d.Gezeigt;
    for (int k = 0; k < 3; ++k) {
        if (z.Karte[k]->isChecked() != gesetzt(d.Gezeigt[k]))
            w[k] = z.Karte[k]->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        // Comparing indexes rather than keys keeps a reason key that is not in the list, because
        // its index stays -1 on both sides.
        if (z.Grund[k]->currentIndex() != z.Grund[k]->findData(d.Gezeigt[3 + k]))
            w[3 + k] = z.Grund[k]->currentIndex() < 0 ? QString() : z.Grund[k]->currentData().toString();
        // The time is always taken from the edit field, so the stored time is exactly what the
        // field holds.
        w[6 + k] = z.Zeit[k]->text();
    }
    return w;
}

void TFormKartenVergeben::BitBtnOKClick()
{
    try {
        TDbTransaktion t(DMTarvelSpiel->IBDBTarvel);
        for (int n = 0; n < m_zeilen; ++n) {
            const std::array<QString, 9> w = werte(n);
            // A row is compared with what was read, not with what was shown, so only the
            // empty-flag case above or a real edit causes an update.
            if (w == m_daten[n].Gelesen)
                continue;
            TIBQuery& u = *IBUKarten;
            for (int i = 0; i < 9; ++i) {
                const QString spalte = QString::fromLatin1(Spalten[i]);
                // An empty reason or time is written as NULL; the flags are never empty here
                // because werte yields either the shown value or "1"/"0".
                if (w[i].isEmpty() && i >= 3)
                    u.ParamNull(spalte);
                else
                    u.ParamText(spalte, w[i]);
            }
            u.ParamText(QStringLiteral("OLD_KARTEVERGEBEN_ID"), m_daten[n].Id);
            u.ExecSQL();
        }
        t.Commit();
    } catch (const TFehler& e) {
        // Nothing is stored: the dialog stays open with the operator's entries.
        TAnwendung::FehlerZeigen(e, QStringLiteral("Die Karten wurden nicht gespeichert."));
        return;
    }
    // After the commit, both snapshots take the stored values so that they match the database.
    for (int n = 0; n < m_zeilen; ++n)
        m_daten[n].Gelesen = m_daten[n].Gezeigt = werte(n);
    RoteKarteGesetzt = false;
    // The result covers every filled row, whether changed or not.
    for (int n = 0; n < m_zeilen; ++n)
        RoteKarteGesetzt = RoteKarteGesetzt || Zeile[n].Karte[2]->isChecked();
    done(mrOk);
}
