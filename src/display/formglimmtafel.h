#pragma once
// Glimmtafel's launcher, the program's main window: brings up the database server when
// none runs, sits on the second monitor, opens the local database and, when the program
// was started without arguments, the scoreboard.
#include "serverstart.h"

#include <QList>
#include <QMainWindow>
#include <QRect>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QPushButton;

// Where the launcher goes, from the monitors in the system's order: on the monitor with
// index 1 when there are two or more, else on the only one; 400 pixels narrower and 200
// lower than that monitor, centred on it.
QRect LauncherGeometrie(const QList<QRect>& monitore);

class TFormGlimmtafel : public QMainWindow {
    Q_OBJECT
public:
    // argumente: how many command-line arguments the program got (their values are not read).
    explicit TFormGlimmtafel(int argumente, QWidget* owner = nullptr,
                             const TStartUmgebung& umgebung = TStartUmgebung::Standard());
    ~TFormGlimmtafel() override;

    QPushButton* Anzeigen;
    QMenuBar* MainMenu;
    QMenu* MenuAnzeige;
    QMenu* MenuHilfe;
    QAction* AnzeigeStarten;
    QAction* Beenden;
    QAction* Info;

    void FormCreate();
    // Opens the local database and, without command-line arguments, the scoreboard.
    // Runs once, at the launcher's first activation; a database error ends it.
    void FormActivate();
    void FormShow() {}
    void FormClose();

    // Opens a new scoreboard window modally and frees it when it closes.
    virtual void GlimmtafelStarten();

    void AnzeigenClick();
    void InfoClick();
    void BeendenClick();

    bool ServerGestartet() const { return m_serverGestartet; }

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void ersteAktivierung();

    int m_argumente;
    TStartUmgebung m_umgebung;
    bool m_aktiviert = false;
    bool m_serverGestartet = false;
};

extern TFormGlimmtafel* FormGlimmtafel;
