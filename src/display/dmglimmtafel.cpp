#include "dmglimmtafel.h"

#include <csignal>

TDMGlimmtafel* DMGlimmtafel = nullptr;

TDMGlimmtafel::TDMGlimmtafel(QObject* owner) : QObject(owner)
{
    IBDBTarvel.UserName = QStringLiteral("sysdba");
    IBDBTarvel.Password = QString::fromLatin1(LokalesPasswort);
    IBDBTarvel.BeforeConnect = [this](TIBDatabase& db) { IBDBTarvelBeforeConnect(db); };
}

TDMGlimmtafel::~TDMGlimmtafel()
{
    if (DMGlimmtafel == this)
        DMGlimmtafel = nullptr;
}

void TDMGlimmtafel::IBDBTarvelBeforeConnect(TIBDatabase& db)
{
    db.DatabaseName = LokaleDatenbankRegel();
}

namespace {
extern "C" void beendenAufSignal(int signal)
{
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
} // namespace

void TDMGlimmtafel::SignaleZurueckholen()
{
    std::signal(SIGTERM, beendenAufSignal);
    std::signal(SIGINT, beendenAufSignal);
}
