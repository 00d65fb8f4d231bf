/*
 * The launcher window: at creation it points the database client at the program folder's
 * "firebird" directory, starts the private database server and places itself on the second monitor
 * (or the only one). On its first activation it opens the database connection and, when it got no
 * arguments, opens the scoreboard at once; its button and its "Anzeige Starten" menu item each
 * open a new modal scoreboard. The first activation is caught by the WindowActivate event or,
 * failing that, by a queued call after the first showing, and m_aktiviert lets FormActivate run
 * only once. Closing the window closes the connection.
 */
#include "formglimmtafel.h"

#include "anwendung.h"

#include "dmglimmtafel.h"
#include "formanzeige.h"
#include "forminfo.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <memory>

TFormGlimmtafel* FormGlimmtafel = nullptr;

// A box inset 200 pixels left and right and 100 top and bottom on the chosen monitor: a 1920x1080
// second monitor at x = 1920 gives (2120, 100, 1520, 880). With no monitors it falls back to
// 903x600 at the origin.
QRect LauncherGeometrie(const QList<QRect>& monitore)
{
    if (monitore.isEmpty())
        return QRect(0, 0, 903, 600);
    const QRect m = monitore.size() >= 2 ? monitore[1] : monitore[0];
    return QRect(m.left() + 200, m.top() + 100, m.width() - 400, m.height() - 200);
}

TFormGlimmtafel::TFormGlimmtafel(int argumente, QWidget* owner, const TStartUmgebung& umgebung)
    : QMainWindow(owner), m_argumente(argumente), m_umgebung(umgebung)
{
    setObjectName(QStringLiteral("FormGlimmtafel"));
    setWindowTitle(QStringLiteral("Glimmtafel"));
    setFont(QFont(QStringLiteral("Segoe UI")));
    resize(903, 600);

    auto* flaeche = new QWidget(this);
    setCentralWidget(flaeche);
    Anzeigen = new QPushButton(QStringLiteral("Anzeige Starten"), flaeche);
    Anzeigen->setObjectName(QStringLiteral("Anzeigen"));
    Anzeigen->setGeometry(24, 24, 160, 41);
    Anzeigen->setDefault(true);
    Anzeigen->setAutoDefault(true);
    connect(Anzeigen, &QPushButton::clicked, this, &TFormGlimmtafel::AnzeigenClick);

    MainMenu = menuBar();
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    MenuAnzeige = MainMenu->addMenu(QStringLiteral("Anzeige"));
    MenuAnzeige->setObjectName(QStringLiteral("MenuAnzeige"));
    MenuHilfe = MainMenu->addMenu(QStringLiteral("Hilfe"));
    MenuHilfe->setObjectName(QStringLiteral("MenuHilfe"));

    AnzeigeStarten = MenuAnzeige->addAction(QStringLiteral("Anzeige Starten"));
    AnzeigeStarten->setObjectName(QStringLiteral("AnzeigeStarten"));
    connect(AnzeigeStarten, &QAction::triggered, this, &TFormGlimmtafel::AnzeigenClick);
    Beenden = MenuAnzeige->addAction(QStringLiteral("&Beenden"));
    Beenden->setObjectName(QStringLiteral("Beenden"));
    Beenden->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    connect(Beenden, &QAction::triggered, this, &TFormGlimmtafel::BeendenClick);
    Info = MenuHilfe->addAction(QStringLiteral("Info"));
    Info->setObjectName(QStringLiteral("Info"));
    connect(Info, &QAction::triggered, this, &TFormGlimmtafel::InfoClick);

    // Runs after the controls exist; its resize and move replace the 903x600 size set above.
    FormCreate();
}

TFormGlimmtafel::~TFormGlimmtafel()
{
    // Clears the global only when it points to this window, so a different window stored there is
    // left alone.
    if (FormGlimmtafel == this)
        FormGlimmtafel = nullptr;
}

void TFormGlimmtafel::FormCreate()
{
    const QString ordner = Plattform::ProgrammOrdner();
    // The database client takes the private server's configuration from there.
    Plattform::BibliothekspfadSetzen(ordner + QStringLiteral("firebird"));
    m_serverGestartet = DatenbankServerStarten(ordner, m_umgebung);

    const QList<QScreen*> bildschirme = QGuiApplication::screens();
    QList<QRect> monitore;
    for (QScreen* s : bildschirme)
        monitore << s->geometry();
    const QRect ziel = LauncherGeometrie(monitore);
    if (bildschirme.size() >= 2)
        setScreen(bildschirme[1]); // separate desktops: the window must be on that screen
    resize(ziel.size());
    move(ziel.topLeft());
}

void TFormGlimmtafel::FormActivate()
{
    TIBDatabase& db = DMGlimmtafel->IBDBTarvel;
    if (!db.Connected())
        db.Open();
    // Without arguments the scoreboard opens right after the connection; otherwise it waits for
    // the button or the menu item.
    if (m_argumente == 0)
        GlimmtafelStarten();
}

void TFormGlimmtafel::FormClose()
{
    if (DMGlimmtafel)
        DMGlimmtafel->IBDBTarvel.Close();
}

void TFormGlimmtafel::GlimmtafelStarten()
{
    // A new scoreboard for each opening, shown modally and freed when it closes.
    auto anzeige = std::make_unique<Glimmtafel::TFormTarvelSpiel>(this);
    // The global points to the scoreboard only while exec runs, and is cleared before the
    // unique_ptr frees the window at the end of the scope.
    Glimmtafel::FormTarvelSpiel = anzeige.get();
    anzeige->exec();
    Glimmtafel::FormTarvelSpiel = nullptr;
}

void TFormGlimmtafel::AnzeigenClick()
{
    GlimmtafelStarten();
}

void TFormGlimmtafel::InfoClick()
{
    TFormInfo info(this, DMGlimmtafel->IBDBTarvel, QCoreApplication::applicationFilePath(),
                   QStringLiteral("Glimmtafel"));
    // As with the scoreboard, the global is set only for the modal run of this stack object.
    FormInfo = &info;
    info.exec();
    FormInfo = nullptr;
}

void TFormGlimmtafel::BeendenClick()
{
    close();
}

void TFormGlimmtafel::ersteAktivierung()
{
    // Only the first activation counts: windows opened from here give the focus back
    // when they close, and that must not open the scoreboard again.
    if (m_aktiviert)
        return;
    m_aktiviert = true;
    TAnwendung::FehlerAbfangen([this] { FormActivate(); },
                               QStringLiteral("Die Anzeige hat die Datenbank nicht geöffnet."));
}

bool TFormGlimmtafel::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate && !m_aktiviert) {
        // The base class handles the activation first; the database work follows it.
        const bool r = QMainWindow::event(e);
        ersteAktivierung();
        return r;
    }
    return QMainWindow::event(e);
}

void TFormGlimmtafel::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    FormShow();
    // Not every platform activates a new window (no window manager, headless): the
    // activation work starts right after the first showing all the same.
    if (!m_aktiviert)
        QTimer::singleShot(0, this, [this] { ersteAktivierung(); });
}

void TFormGlimmtafel::closeEvent(QCloseEvent* e)
{
    // Closes the connection before the base class handles the close; FormClose does nothing when
    // DMGlimmtafel is null.
    FormClose();
    QMainWindow::closeEvent(e);
}
