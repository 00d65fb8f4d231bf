#pragma once
// The frame of the small data dialogs: name, a title bar with only the close box and the
// dialogs' font; and the button row at their foot: "OK" (the default button), "&Abbrechen"
// and "&Hilfe", each named as the dialog's member it becomes; only the default button
// takes Enter.
#include <QObject>
#include <QPushButton>
#include <QString>

#include <functional>

class QBoxLayout;
class QWidget;

// Names `dialog`, gives it a title bar with only the close box and "Segoe UI" of
// `schriftPixel` pixels.
void DialogRahmen(QWidget* dialog, const QString& name, int schriftPixel);

struct TDialogKnoepfe {
    QPushButton* OK;
    QPushButton* Abbrechen;
    QPushButton* Hilfe;
};

// A button of `dialog` named `name`, not auto-default, appended to `zeile`.
QPushButton* DialogKnopf(QWidget* dialog, QBoxLayout* zeile, const char* name, const QString& text);

// The row OK / &Abbrechen / &Hilfe, appended to `haupt`. The caller connects the buttons.
TDialogKnoepfe DialogKnoepfe(QWidget* dialog, QBoxLayout* haupt);

// The same row for a dialog of class D, kept in its members BitBtnOK, BitBtnAbbrechen and
// BitBtnHilfe: OK runs its BitBtnOKClick, Abbrechen closes it with D::mrCancel.
template <class D>
void DialogKnoepfeVerbinden(D* dialog, QBoxLayout* haupt)
{
    const TDialogKnoepfe knoepfe = DialogKnoepfe(dialog, haupt);
    dialog->BitBtnOK = knoepfe.OK;
    dialog->BitBtnAbbrechen = knoepfe.Abbrechen;
    dialog->BitBtnHilfe = knoepfe.Hilfe;
    QObject::connect(knoepfe.OK, &QPushButton::clicked, dialog, [dialog] { dialog->BitBtnOKClick(); });
    QObject::connect(knoepfe.Abbrechen, &QPushButton::clicked, dialog, [dialog] { dialog->done(D::mrCancel); });
}

// For showEvent: runs `aktivieren` once after the window has come up, unless it ran in the
// meantime (it clears `ausstehend`, which stays set until then so that further showings
// queue nothing more).
void AktivierungVormerken(QWidget* dialog, bool& ausstehend, const std::function<void()>& aktivieren);
