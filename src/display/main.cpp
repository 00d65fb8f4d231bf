#include "dmglimmtafel.h"
#include "formglimmtafel.h"

#include "anwendung.h"

int main(int argc, char* argv[])
{
    // No visual style, no single-instance check (several copies may run), no audio.
    // The arguments are counted before the application takes its own options out.
    const int argumente = argc - 1;
    TAnwendung app(argc, argv, QString::fromUtf8(TAnwendung::GlimmtafelMeldung));
    TFormGlimmtafel form(argumente);
    FormGlimmtafel = &form;
    DMGlimmtafel = new TDMGlimmtafel(&app);
    form.show();
    const int ergebnis = app.exec();
    FormGlimmtafel = nullptr;
    return ergebnis;
}
