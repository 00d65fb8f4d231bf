/*
 * Builds the modal info dialog and, once it is first shown, fills its labels with database details
 * read through three queries, the server's engine version and mode, and facts about the program
 * file, the screens, the network and the machine. The InfoText functions only format texts, the
 * InfoAbfrage strings are the queries, and FormActivate ties them together in label order. The
 * global FormInfo is cleared by the destructor only while it still points to this dialog. A
 * TFehler raised while filling is shown as an error and leaves the remaining labels with their
 * placeholder text.
 */
#include "forminfo.h"

#include "anwendung.h"
#include "datenbank.h"
#include "fehler.h"
#include "plattform.h"

#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QSysInfo>
#include <QTimer>

TFormInfo* FormInfo = nullptr;

namespace InfoText {

QString KB(qint64 bytes)
{
    // Integer division truncates: 1536 bytes give "1", 1023 give "0".
    return QString::number(bytes / 1024);
}

QString Adressen(const QStringList& adressen)
{
    return adressen.join(QStringLiteral(", "));
}

QString Ordner(const QString& programmDatei)
{
    QString ordner = QFileInfo(programmDatei).absolutePath();
    // Drops trailing slashes but keeps a lone "/" as the root; the result is lower-cased, e.g.
    // "/Opt/Spiel/prog" gives "/opt/spiel".
    while (ordner.size() > 1 && ordner.endsWith('/'))
        ordner.chop(1);
    return ordner.toLower();
}

QString Modul(const QString& programmDatei)
{
    return QFileInfo(programmDatei).absoluteFilePath().toLower();
}

QString ServerClientMapping(int dialekt, int seitengroesse)
{
    // No client dialect stands between "Client: " and the page size.
    return QStringLiteral("SQL-Dialect Server: %1    Client:     PageSize: %2").arg(dialekt).arg(seitengroesse);
}

QString Datenbank(const QString& version)
{
    return QStringLiteral("Firebirdversion: ") + version;
}

QString Speicher(qint64 bytes, const QString& servermodus, int odsMajor, int odsMinor)
{
    return QStringLiteral("Datenbankspeicher: %1 KB - Servermode: %2 - ODS: %3.%4")
        .arg(KB(bytes), servermodus)
        .arg(odsMajor)
        .arg(odsMinor);
}

QString Aufloesung(int breite, int hoehe, int dpi)
{
    return QStringLiteral("Bilschirmauflösung: %1 x %2 - %3 DPI").arg(breite).arg(hoehe).arg(dpi);
}

QString Betriebssystem()
{
    return QStringLiteral("%1 (%2 %3, %4)")
        .arg(QSysInfo::prettyProductName(), QSysInfo::kernelType(), QSysInfo::kernelVersion(),
             QSysInfo::currentCpuArchitecture());
}

} // namespace InfoText

namespace InfoAbfrage {

// The left join with coalesce yields speicher 0 when the memory-usage table has no matching row.
const char* const Datenbankinfo =
    "select d.mon$sql_dialect as dialekt, d.mon$page_size as seitengroesse, "
    "d.mon$ods_major as ods_major, d.mon$ods_minor as ods_minor, "
    "coalesce(m.mon$memory_used, 0) as speicher "
    "from mon$database d left join mon$memory_usage m on m.mon$stat_id = d.mon$stat_id";

// rdb$database has a single row, so the engine version comes back as exactly one row.
const char* const ServerVersion =
    "select rdb$get_context('SYSTEM', 'ENGINE_VERSION') as Version from rdb$database";

// Guesses the server mode from the attachments: system attachments of the cache writer or garbage
// collector mean Super, more than one distinct server process means Classic, anything else
// SuperClassic; the alias is the column FormActivate reads.
const char* const ServerMode =
    "select case "
    "when exists (select 1 from mon$attachments a where a.mon$system_flag = 1 "
    "and a.mon$user in ('Cache Writer', 'Garbage Collector')) then 'Super' "
    "when (select count(distinct a.mon$server_pid) from mon$attachments a) > 1 then 'Classic' "
    "else 'SuperClassic' end as rdb$config_value from rdb$database";

} // namespace InfoAbfrage

namespace {
QLabel* neuesLabel(QWidget* eltern, const char* name, const QString& text, int y)
{
    auto* l = new QLabel(text, eltern);
    l->setObjectName(QString::fromLatin1(name));
    // Every info label gets the same column and size; only y differs.
    l->setGeometry(16, y, 490, 20);
    return l;
}
} // namespace

TFormInfo::TFormInfo(QWidget* owner, TIBDatabase& datenbank, const QString& programmDatei,
                     const QString& produktName)
    : QDialog(owner), m_db(datenbank), m_programmDatei(programmDatei)
{
    setObjectName(QStringLiteral("FormInfo"));
    setWindowTitle(QStringLiteral("Info"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(538, 412);
    setModal(true);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 8, 522, 353);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(2);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(16, 12, 48, 48);
    ProgramIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));

    ProductName = new QLabel(produktName, Panel1);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    ProductName->setGeometry(80, 20, 420, 28);
    QFont gross = ProductName->font();
    gross.setPointSize(14);
    gross.setBold(true);
    ProductName->setFont(gross);

    int y = 72;
    // Hands out the current y and then advances by 22: the first label lands at 72, the twelfth at
    // 72 + 11 * 22 = 314.
    auto naechste = [&y] {
        const int r = y;
        y += 22;
        return r;
    };
    // Each label starts with a placeholder that FormActivate replaces.
    LServerClientMapping = neuesLabel(Panel1, "LServerClientMapping", QStringLiteral("SQL-Dialect"), naechste());
    LDatenbank = neuesLabel(Panel1, "LDatenbank", QStringLiteral("Firebirdversion:"), naechste());
    LSpeicher = neuesLabel(Panel1, "LSpeicher", QStringLiteral("Datenbankspeicher:"), naechste());
    LInstallationsordner =
        neuesLabel(Panel1, "LInstallationsordner", QStringLiteral("Installationsordner:"), naechste());
    LReportOrdner = neuesLabel(Panel1, "LReportOrdner", QStringLiteral("Reportordner:"), naechste());
    LWindows = neuesLabel(Panel1, "LWindows", QStringLiteral("Windows:"), naechste());
    LWindowsAufloesung = neuesLabel(Panel1, "LWindowsAufloesung", QStringLiteral("Bilschirmauflösung:"), naechste());
    LIP = neuesLabel(Panel1, "LIP", QStringLiteral("IP-Adresse:"), naechste());
    LComputername = neuesLabel(Panel1, "LComputername", QStringLiteral("Computername:"), naechste());
    LEigenerReportOrdner =
        neuesLabel(Panel1, "LEigenerReportOrdner", QStringLiteral("Eigener Reportordner:"), naechste());
    LModul = neuesLabel(Panel1, "LModul", QStringLiteral("Modul:"), naechste());
    Version = neuesLabel(Panel1, "Version", QStringLiteral("Version"), naechste());

    BitBtnAbbrechen = new QPushButton(QStringLiteral("OK"), this);
    BitBtnAbbrechen->setObjectName(QStringLiteral("BitBtnAbbrechen"));
    BitBtnAbbrechen->setGeometry(231, 372, 75, 27);
    BitBtnAbbrechen->setDefault(true);
    connect(BitBtnAbbrechen, &QPushButton::clicked, this, [this] { done(mrOk); });
}

TFormInfo::~TFormInfo()
{
    // Only clears the global when it still refers to this dialog, so a newer dialog stored there
    // is left alone.
    if (FormInfo == this)
        FormInfo = nullptr;
}

void TFormInfo::FormActivate()
{
    // This query stays open to the end: memory and ODS are read from it again after the
    // server-mode query.
    TIBQuery info(m_db, QString::fromLatin1(InfoAbfrage::Datenbankinfo));
    info.Open();
    info.First();
    LServerClientMapping->setText(
        InfoText::ServerClientMapping(info.Int(QStringLiteral("dialekt")), info.Int(QStringLiteral("seitengroesse"))));

    TIBQuery IBQServerVersion(m_db, QString::fromLatin1(InfoAbfrage::ServerVersion));
    IBQServerVersion.Open();
    IBQServerVersion.Last();
    IBQServerVersion.First();
    LDatenbank->setText(InfoText::Datenbank(IBQServerVersion.Text(QStringLiteral("Version"))));

    TIBQuery IBQServerMode(m_db, QString::fromLatin1(InfoAbfrage::ServerMode));
    IBQServerMode.Open();
    IBQServerMode.Last();
    IBQServerMode.First();
    // The two ODS parts are cast to int for the formatter; memory is passed as read.
    LSpeicher->setText(InfoText::Speicher(info.Int(QStringLiteral("speicher")),
                                          IBQServerMode.Text(QStringLiteral("rdb$config_value")).trimmed(),
                                          static_cast<int>(info.Int(QStringLiteral("ods_major"))),
                                          static_cast<int>(info.Int(QStringLiteral("ods_minor")))));

    LInstallationsordner->setText(QStringLiteral("Installationsordner: ") + InfoText::Ordner(m_programmDatei));
    // The report folders are not read here; both labels are emptied.
    LReportOrdner->clear();
    LWindows->setText(QStringLiteral("Windows: ") + InfoText::Betriebssystem());
    QScreen* schirm = QGuiApplication::primaryScreen();
    // The virtual geometry spans all screens of the virtual desktop; without a primary screen the
    // size reads 0 x 0 and 96 DPI is assumed.
    const QRect desktop = schirm ? schirm->virtualGeometry() : QRect();
    const int dpi = schirm ? qRound(schirm->logicalDotsPerInch()) : 96;
    LWindowsAufloesung->setText(InfoText::Aufloesung(desktop.width(), desktop.height(), dpi));
    LIP->setText(QStringLiteral("IP-Adresse: ") + GetLocalIPs());
    // GetComputerName throws on an empty name, so this label and the three after it keep their
    // placeholder texts.
    LComputername->setText(QStringLiteral("Computername: ") + GetComputerName());
    LEigenerReportOrdner->clear();
    LModul->setText(QStringLiteral("Modul: ") + InfoText::Modul(m_programmDatei));
    Version->setText(QStringLiteral("Version ") + Plattform::DateiVersion(m_programmDatei));
}

QString TFormInfo::GetLocalIPs() const
{
    return InfoText::Adressen(Plattform::IPv4Adressen());
}

QString TFormInfo::GetComputerName() const
{
    const QString name = Plattform::Computername();
    // The TFehler ends FormActivate; the handler in showEvent reports it.
    if (name.isEmpty())
        throw TFehler(QStringLiteral("Der Computername kann nicht gelesen werden."));
    return name;
}

void TFormInfo::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Without an owner the dialog keeps the position the window system gives it.
    if (parentWidget()) {
        const QRect r = parentWidget()->window()->frameGeometry();
        move(r.center() - rect().center());
    }
    BitBtnAbbrechen->setFocus();
    // Centring and focus happen on every show; the filling only on the first.
    if (m_aktiviert)
        return;
    m_aktiviert = true;
    // Filled once the window stands; an error is shown and the labels not reached keep
    // their first text.
    QTimer::singleShot(0, this, [this] {
        try {
            FormActivate();
        } catch (const TFehler& f) {
            TAnwendung::FehlerZeigen(f, QStringLiteral("Die Information wurde nicht vollständig gelesen."));
        }
    });
}
