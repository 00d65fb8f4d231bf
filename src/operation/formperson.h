#pragma once
// Adding a referee who is on site but not yet known to the competition. The caller sets
// Wettbew and shows the dialog modally; on OK (1) the person is found by surname and
// first name or created, marked as referee and linked to the competition with the
// commissioner role "2", all in one transaction.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TIBDatabase;

// The work of OK without the window: names trimmed, the first person of that name taken
// (or a new one), marked as referee, linked once to the competition. Returns the
// person's key. A failure leaves the database as it was and raises its error.
QString SpielleiterEinfuegen(TIBDatabase& db, const QString& name, const QString& vorname,
                             const QString& wettbewerb);

class TFormPerson : public QDialog {
    Q_OBJECT
public:
    static constexpr int mrNone = 0;
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;
    static constexpr int MaxZeichen = 30;

    explicit TFormPerson(QWidget* owner = nullptr);

    QString Wettbew; // key of the competition

    QLabel* LName;
    QLineEdit* EditName;
    QLabel* LVorname;
    QLineEdit* EditVorname;
    QPushButton* BitBtnOK;
    QPushButton* BitBtnAbbrechen;
    QPushButton* BitBtnHilfe;

    void FormActivate();
    // Adds the referee; closes with OK only when it is stored.
    void BitBtnOKClick();

protected:
    void showEvent(QShowEvent* e) override;
};

extern TFormPerson* FormPerson;
