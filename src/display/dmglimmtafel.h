#pragma once
// Glimmtafel's data module: the local connection and the process helpers.
#include "datenbank.h"
#include "plattform.h"
#include "prozesshelfer.h"

#include <QObject>

class TDMGlimmtafel : public QObject {
    Q_OBJECT
public:
    explicit TDMGlimmtafel(QObject* owner = nullptr);
    ~TDMGlimmtafel() override;

    TIBDatabase IBDBTarvel{QStringLiteral("IBDBTarvel")};

    void IBDBTarvelBeforeConnect(TIBDatabase& db);
    int KillTask(const QString& ExeFileName) { return Plattform::KillTask(ExeFileName); }
    bool processExists(const QString& exeFileName) { return Plattform::processExists(exeFileName); }

    // The database client takes over SIGTERM and SIGINT when it connects and then only
    // closes its connections; after a connect the program hands them back, so that the
    // program ends on them again.
    static void SignaleZurueckholen();
};

extern TDMGlimmtafel* DMGlimmtafel;
