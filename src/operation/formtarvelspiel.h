#pragma once
// Main window of TarvelSpiel.
#include <QMainWindow>

class QLabel;

class TFormTarvelSpiel : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormTarvelSpiel(QWidget* parent = nullptr);

    // Opens the local database once the window is shown.
    void FormActivate();

private:
    QLabel* m_status;
    bool m_aktiviert = false;
};
