/*
 * Gives small dialogs their frame, font and standard button row, and defers an activation callback
 * until the event loop has shown the window.
 */
#include "dialograhmen.h"

#include <QBoxLayout>
#include <QFont>
#include <QPushButton>
#include <QTimer>

void DialogRahmen(QWidget* dialog, const QString& name, int schriftPixel)
{
    dialog->setObjectName(name);
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont f(QStringLiteral("Segoe UI"));
    f.setPixelSize(schriftPixel);
    dialog->setFont(f);
}

QPushButton* DialogKnopf(QWidget* dialog, QBoxLayout* zeile, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, dialog);
    b->setObjectName(QString::fromLatin1(name));
    // Not auto-default, so only the button DialogKnoepfe makes the default reacts to Enter.
    b->setAutoDefault(false);
    zeile->addWidget(b);
    return b;
}

TDialogKnoepfe DialogKnoepfe(QWidget* dialog, QBoxLayout* haupt)
{
    auto* zeile = new QHBoxLayout;
    haupt->addLayout(zeile);
    TDialogKnoepfe k;
    k.OK = DialogKnopf(dialog, zeile, "BitBtnOK", QStringLiteral("OK"));
    k.OK->setDefault(true);
    k.Abbrechen = DialogKnopf(dialog, zeile, "BitBtnAbbrechen", QStringLiteral("&Abbrechen"));
    k.Hilfe = DialogKnopf(dialog, zeile, "BitBtnHilfe", QStringLiteral("&Hilfe"));
    return k;
}

void AktivierungVormerken(QWidget* dialog, bool& ausstehend, const std::function<void()>& aktivieren)
{
    if (ausstehend)
        return;
    ausstehend = true;
    // A zero-delay single shot runs after pending events, once the window has come up, and is
    // dropped with the dialog. The flag is captured by reference and read again when the timer
    // fires, so clearing it meanwhile skips the call; this function never clears it itself.
    QTimer::singleShot(0, dialog, [&ausstehend, aktivieren] {
        if (ausstehend)
            aktivieren();
    });
}
