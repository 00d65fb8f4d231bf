#pragma once
// The button row at the foot of the small data dialogs: "OK" (the default button),
// "&Abbrechen" and "&Hilfe", each named as the dialog's member it becomes; only the
// default button takes Enter.
#include <QString>

class QBoxLayout;
class QPushButton;
class QWidget;

struct TDialogKnoepfe {
    QPushButton* OK;
    QPushButton* Abbrechen;
    QPushButton* Hilfe;
};

// A button of `dialog` named `name`, not auto-default, appended to `zeile`.
QPushButton* DialogKnopf(QWidget* dialog, QBoxLayout* zeile, const char* name, const QString& text);

// The row OK / &Abbrechen / &Hilfe, appended to `haupt`. The caller connects the buttons.
TDialogKnoepfe DialogKnoepfe(QWidget* dialog, QBoxLayout* haupt);
