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
};

extern TDMGlimmtafel* DMGlimmtafel;
