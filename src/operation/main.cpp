#include "anwendung.h"
#include "audio.h"
#include "dmtarvelspiel.h"
#include "formtarvelspiel.h"
#include "stil/stil.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

namespace {

// Unattended runs (set TARVEL_DIALOGPROTOKOLL to a file): every modal window that opens
// is written to that file, one line of class, caption and message separated by tabs,
// and closed at once by its close box.
class TDialogProtokoll : public QObject {
public:
    explicit TDialogProtokoll(const QString& datei) : m_datei(datei) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Show || !o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        if (!w->isWindow() || !w->isModal())
            return false;
        QString text;
        for (const char* name : {"LFehler", "LLoeschAbfrage"})
            if (auto* l = w->findChild<QLabel*>(QString::fromLatin1(name)); l && text.isEmpty())
                text = l->text();
        if (auto* box = qobject_cast<QMessageBox*>(w); box && text.isEmpty())
            text = box->text();
        QFile f(m_datei);
        if (f.open(QIODevice::Append | QIODevice::Text)) {
            f.write(QStringLiteral("%1\t%2\t%3\n")
                        .arg(QString::fromLatin1(w->metaObject()->className()), w->windowTitle(), text)
                        .toUtf8());
            f.close();
        }
        QTimer::singleShot(0, w, [w] { w->close(); });
        return false;
    }

private:
    QString m_datei;
};

} // namespace

int main(int argc, char* argv[])
{
    // No command-line arguments are read.
    TAnwendung app(argc, argv);
    Stil::Anwenden(app, QString::fromLatin1(Stil::AmethystKamri));

    std::unique_ptr<TDialogProtokoll> protokoll;
    if (const QString datei = qEnvironmentVariable("TARVEL_DIALOGPROTOKOLL"); !datei.isEmpty()) {
        protokoll = std::make_unique<TDialogProtokoll>(datei);
        app.installEventFilter(protokoll.get());
    }

    // The main window first (its creation runs before the data module exists), then
    // the data module. Showing the window runs the start-up sequence.
    auto* form = new TFormTarvelSpiel;
    DMTarvelSpiel = new TDMTarvelSpiel(&app);
    form->show();
    const int ergebnis = app.exec();

    delete form;
    delete DMTarvelSpiel;
    Audio::Beenden();
    return ergebnis;
}
