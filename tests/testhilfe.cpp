#include "testhilfe.h"

#include "datenbank.h"
#include "plattform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

namespace Testhilfe {

QString Quellordner() { return QStringLiteral(TARVEL_QUELLORDNER); }
QString Bauordner() { return QStringLiteral(TARVEL_BAUORDNER); }
QString Programmordner() { return Bauordner() + "/prog/"; }

void ServerStarten()
{
    static bool gestartet = false;
    if (gestartet)
        return;
    QProcess::execute(Programmordner() + "firebird/start", {});
    Plattform::BibliothekspfadSetzen(Programmordner() + "firebird");
    gestartet = true;
}

bool DatenbankAnlegen(const QString& datei, Inhalt inhalt)
{
    ServerStarten();
    QStringList argumente{Programmordner(), datei, Bauordner() + "/db"};
    if (inhalt == Inhalt::Beispiel)
        argumente << "--beispiel";
    else if (inhalt == Inhalt::Extern)
        argumente << "--extern";
    else if (inhalt == Inhalt::ExternBeispiel)
        argumente << "--extern-beispiel";
    return QProcess::execute(Quellordner() + "/tools/neue-datenbank.sh", argumente) == 0;
}

TestOrdner::TestOrdner(Inhalt inhalt) : m_dir(std::make_unique<QTemporaryDir>())
{
    QFile::link(Programmordner() + "firebird", Pfad() + "firebird");
    m_ok = DatenbankAnlegen(Datenbank(), inhalt);
    Plattform::SetzeProgrammOrdner(Pfad());
}

TestOrdner::~TestOrdner()
{
    Plattform::SetzeProgrammOrdner({});
}

QString TestOrdner::Pfad() const
{
    return m_dir->path() + "/";
}

void DialogBeantworten(QList<Dialog>* protokoll, const QString& knopf)
{
    auto* timer = new QTimer(qApp);
    auto versuche = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) {
            if (++*versuche > 500)
                timer->deleteLater();
            return;
        }
        timer->stop();
        timer->deleteLater();
        Dialog d{w->windowTitle(), {}, QString::fromLatin1(w->metaObject()->className())};
        for (const char* name : {"LFehler", "LLoeschAbfrage"})
            if (auto* l = w->findChild<QLabel*>(QString::fromLatin1(name)); l && d.Text.isEmpty())
                d.Text = l->text();
        if (auto* box = qobject_cast<QMessageBox*>(w); box && d.Text.isEmpty())
            d.Text = box->text();
        if (d.Text.isEmpty())
            if (auto* l = w->findChild<QLabel*>())
                d.Text = l->text();
        if (protokoll)
            protokoll->append(d);
        if (knopf == "<Esc>" || knopf == "<Enter>") {
            const int taste = knopf == "<Esc>" ? Qt::Key_Escape : Qt::Key_Return;
            QWidget* ziel = QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget())
                                ? QApplication::focusWidget()
                                : w;
            QKeyEvent druck(QEvent::KeyPress, taste, Qt::NoModifier);
            QApplication::sendEvent(ziel, &druck);
            return;
        }
        if (knopf == "<Schliessen>") {
            w->close();
            return;
        }
        QString gesucht = knopf;
        gesucht.remove('&');
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            QString t = b->text();
            if (t.remove('&') == gesucht && b->isVisible()) {
                b->click();
                return;
            }
        }
        w->close(); // no such button: do not hang the test
    });
    timer->start(10);
}

int FreierPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t laenge = sizeof a;
    int port = 3999;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &laenge) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

QString Isql(const QString& datei, const QString& sql, bool* ok)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FIREBIRD", Programmordner() + "firebird");
    p.setProcessEnvironment(env);
    p.start("isql-fb", {"-q", "-user", "SYSDBA", "-password", LokalesPasswort,
                        LokaleDatenbankAdresse(Programmordner(), datei)});
    p.write(sql.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(30000);
    if (ok)
        *ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && p.readAllStandardError().isEmpty();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace Testhilfe
