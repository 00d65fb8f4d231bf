#pragma once
// A program folder of the test's own with the data module open on its database.
#include "dmtarvelspiel.h"
#include "testhilfe.h"

#include <QTest>

#include <memory>

namespace Testhilfe {

// Creates the folder with `inhalt` and the data module, opened; a failure fails the calling
// test function.
inline void DatenmodulOeffnen(std::unique_ptr<TestOrdner>& ordner, std::unique_ptr<TDMTarvelSpiel>& dm,
                              Inhalt inhalt)
{
    ordner = std::make_unique<TestOrdner>(inhalt);
    QVERIFY(ordner->Ok());
    dm = std::make_unique<TDMTarvelSpiel>();
    DMTarvelSpiel = dm.get();
    dm->IBDBTarvel.Open();
}

// Ends the data module, then the folder.
inline void DatenmodulSchliessen(std::unique_ptr<TestOrdner>& ordner, std::unique_ptr<TDMTarvelSpiel>& dm)
{
    dm.reset();
    DMTarvelSpiel = nullptr;
    ordner.reset();
}

} // namespace Testhilfe
