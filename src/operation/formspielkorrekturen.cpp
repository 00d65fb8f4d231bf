/*
 * Sets one clock of the running game through a modal dialog with a minutes edit and a seconds
 * edit, each paired with a TUpDown whose position follows the edit's number within a range.
 * Korrigieren fills both positions from the clock's fields before exec. The maximum that
 * FormActivate later sets from the competition's length of a half then clamps only the position,
 * while the edit still shows the stored value. BitBtnOKClick checks the edits' text against that
 * length and the ranges, and only on OK does Korrigieren write the positions into the clock with
 * ZeitSetzen.
 */
#include "formspielkorrekturen.h"

#include "anwendung.h"
#include "dialograhmen.h"
#include "dmtarvelspiel.h"
#include "fehler.h"
#include "formfehler.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// Points to the dialog only while Korrigieren's exec runs; it is null at any other time.
TFormspielkorrekturen* Formspielkorrekturen = nullptr;

namespace {

// The caption of every refusal that BitBtnOKClick shows.
const QString MeldungSpielzeit = QStringLiteral("Spielzeit Meldung");

} // namespace

// ---------------------------------------------------------------------------------------
// Up-down control

TFormspielkorrekturen::TUpDown::TUpDown(QLineEdit* associate, QWidget* eltern) : QWidget(eltern), m_edit(associate)
{
    // The two arrows stack without margin or spacing, and neither takes the focus, so a click
    // leaves the focus in the edit.
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    Hoch = new QToolButton(this);
    Hoch->setObjectName(QStringLiteral("UpDownHoch"));
    Hoch->setArrowType(Qt::UpArrow);
    Hoch->setFocusPolicy(Qt::NoFocus);
    Hoch->setFixedSize(17, 12);
    Runter = new QToolButton(this);
    Runter->setObjectName(QStringLiteral("UpDownRunter"));
    Runter->setArrowType(Qt::DownArrow);
    Runter->setFocusPolicy(Qt::NoFocus);
    Runter->setFixedSize(17, 12);
    spalte->addWidget(Hoch);
    spalte->addWidget(Runter);
    connect(Hoch, &QToolButton::clicked, this, [this] { Schritt(1); });
    connect(Runter, &QToolButton::clicked, this, [this] { Schritt(-1); });
    // Every number the edit shows moves the position along, within the range.
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        bool ok = false;
        const long long wert = text.trimmed().toLongLong(&ok);
        // Text that is no number, an empty edit for one, leaves the position as it was.
        if (ok)
            m_position = begrenzt(wert);
    });
    m_edit->installEventFilter(this);
}

int TFormspielkorrekturen::TUpDown::begrenzt(long long wert) const
{
    // The upper bound never falls below the minimum: with min 0 and max -5 every value becomes 0,
    // and with max 59 a value of 75 becomes 59.
    return static_cast<int>(std::clamp<long long>(wert, m_min, std::max(m_min, m_max)));
}

void TFormspielkorrekturen::TUpDown::SetMax(int max)
{
    m_max = max;
    m_position = begrenzt(m_position);
}

void TFormspielkorrekturen::TUpDown::SetMin(int min)
{
    m_min = min;
    m_position = begrenzt(m_position);
}

int TFormspielkorrekturen::TUpDown::Position() const
{
    return begrenzt(m_position);
}

void TFormspielkorrekturen::TUpDown::SetPosition(int position)
{
    // Set by the caller before the range is narrowed: the edit shows the value as it is.
    m_position = position;
    m_edit->setText(QString::number(position));
    // The edit's text change has already clamped the position when the text is a number; this line
    // also clamps it when it is not. SetPosition(75) with a maximum of 59 leaves the edit at "75"
    // and the position at 59, and OK then refuses that edit.
    m_position = begrenzt(position);
}

void TFormspielkorrekturen::TUpDown::Schritt(int richtung)
{
    // A step starts from the number in the edit, as far as it is one.
    bool ok = false;
    const long long wert = m_edit->text().trimmed().toLongLong(&ok);
    // With a maximum of 59, "5" steps up to 6, "75" steps up to 59, and an empty edit steps from
    // the position.
    const int neu = begrenzt((ok ? wert : m_position) + richtung);
    m_position = neu;
    m_edit->setText(QString::number(neu));
}

bool TFormspielkorrekturen::TUpDown::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_edit && e->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(e)->key();
        if (taste == Qt::Key_Up || taste == Qt::Key_Down) {
            Schritt(taste == Qt::Key_Up ? 1 : -1);
            // Consumed here, the key does not reach the edit.
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// ---------------------------------------------------------------------------------------
// Dialog

TFormspielkorrekturen::TFormspielkorrekturen(QWidget* owner) : QDialog(owner)
{
    DialogRahmen(this, QStringLiteral("Formspielkorrekturen"), 15);

    auto* haupt = new QVBoxLayout(this);
    auto* raster = new QGridLayout;
    haupt->addLayout(raster);

    const auto zeile = [this, raster](int nr, const char* labelName, const QString& text, const char* editName,
                                      int laenge, QLineEdit*& edit) {
        auto* label = new QLabel(text, this);
        label->setObjectName(QString::fromLatin1(labelName));
        edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(editName));
        // Typing is held to the digits; a value the caller sets shows whole, also one
        // longer than could be typed (a break of 10 minutes).
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(laenge)), edit));
        edit->setFixedWidth(60);
        label->setBuddy(edit);
        raster->addWidget(label, nr, 0);
        raster->addWidget(edit, nr, 1);
        return label;
    };
    // Minutes take one typed digit, seconds two.
    LMinuten = zeile(0, "LMinuten", QStringLiteral("Minuten:"), "EMinuten", 1, EMinuten);
    LSekunden = zeile(1, "LSekunden", QStringLiteral("Sekunden:"), "ESekunden", 2, ESekunden);
    UpDownMinuten = new TUpDown(EMinuten, this);
    UpDownMinuten->setObjectName(QStringLiteral("UpDownMinuten"));
    UpDownMinuten->SetMin(0);
    // Until the activation sets the length of a half.
    UpDownMinuten->SetMax(1000);
    UpDownSekunden = new TUpDown(ESekunden, this);
    UpDownSekunden->setObjectName(QStringLiteral("UpDownSekunden"));
    UpDownSekunden->SetMin(0);
    UpDownSekunden->SetMax(59);
    raster->addWidget(UpDownMinuten, 0, 2);
    raster->addWidget(UpDownSekunden, 1, 2);
    // The empty fourth column takes all spare width, keeping labels, edits and arrows at the left.
    raster->setColumnStretch(3, 1);

    DialogKnoepfeVerbinden(this, haupt);

    resize(300, 150);
}

void TFormspielkorrekturen::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // FormActivate runs on each showing; anything it throws goes to FehlerAbfangen with this text
    // instead of leaving the show event.
    TAnwendung::FehlerAbfangen([this] { FormActivate(); }, QStringLiteral("Die Korrektur wurde nicht vorbereitet."));
}

void TFormspielkorrekturen::FormActivate()
{
    // Without a data module the maximum is 0, so only 0:00 passes OK.
    m_spielzeit = DMTarvelSpiel ? static_cast<int>(DMTarvelSpiel->IBQSpielzeit.Int(QStringLiteral("Spielzeit"))) : 0;
    // Narrows the minutes' range and position only; the edit keeps the value Korrigieren set.
    UpDownMinuten->SetMax(m_spielzeit);
    repaint();
}

void TFormspielkorrekturen::BitBtnOKClick()
{
    const QString minuten = EMinuten->text().trimmed();
    const QString sekunden = ESekunden->text().trimmed();
    if (minuten.isEmpty()) {
        TFormFehler::Zeigen(this, MeldungSpielzeit, QStringLiteral("Minuten sind NICHT korrekt!!!"));
        return;
    }
    if (sekunden.isEmpty()) {
        TFormFehler::Zeigen(this, MeldungSpielzeit, QStringLiteral("Sekunden sind NICHT korrekt!!!"));
        return;
    }
    bool minutenZahl = false;
    bool sekundenZahl = false;
    const int m = minuten.toInt(&minutenZahl);
    const int s = sekunden.toInt(&sekundenZahl);
    // With a half of 7 minutes, 7:00 passes while 7:01 and 8:00 are refused. A text that is no
    // number gives 0 here and is refused by the checks below.
    if ((m == m_spielzeit && s > 0) || m > m_spielzeit) {
        TFormFehler::Zeigen(this, MeldungSpielzeit, QStringLiteral("Spielzeit überschreitet das Maximum!!!"));
        return;
    }
    // A value the arrows could not reach is refused, never cut to the range: the clock
    // takes exactly what the operator sees.
    if (!minutenZahl || m < UpDownMinuten->Min() || m > UpDownMinuten->Max()) {
        TFormFehler::Zeigen(this, MeldungSpielzeit, QStringLiteral("Minuten sind NICHT korrekt!!!"));
        return;
    }
    // Seconds above 59 are refused here, such as a "75" written by SetPosition.
    if (!sekundenZahl || s < UpDownSekunden->Min() || s > UpDownSekunden->Max()) {
        TFormFehler::Zeigen(this, MeldungSpielzeit, QStringLiteral("Sekunden sind NICHT korrekt!!!"));
        return;
    }
    done(mrOk);
}

bool TFormspielkorrekturen::Korrigieren(QWidget* owner, const QString& caption, TSpielAblauf& ablauf,
                                        TSpielAblauf::TUhr uhr)
{
    const TSpielAblauf::TUhrFelder felder = ablauf.UhrFelder(uhr);
    // A clock without a minutes or seconds field starts at 0 in that edit.
    const int minuten = felder.Minuten ? *felder.Minuten : 0;
    const int sekunden = felder.Sekunden ? *felder.Sekunden : 0;
    TFormspielkorrekturen dialog(owner);
    Formspielkorrekturen = &dialog;
    dialog.setWindowTitle(caption);
    // Set before exec, so the maximum FormActivate reads on showing narrows these positions
    // afterwards.
    dialog.UpDownMinuten->SetPosition(minuten);
    dialog.UpDownSekunden->SetPosition(sekunden);
    const int ergebnis = dialog.exec();
    Formspielkorrekturen = nullptr;
    if (ergebnis != mrOk)
        return false;
    // After OK the positions equal the edits' numbers, since OK refuses any number outside the
    // ranges.
    ablauf.ZeitSetzen(uhr, dialog.UpDownMinuten->Position(), dialog.UpDownSekunden->Position());
    return true;
}
