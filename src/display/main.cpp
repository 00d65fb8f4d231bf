#include "dmglimmtafel.h"
#include "formglimmtafel.h"

#include "anwendung.h"

int main(int argc, char* argv[])
{
    // No visual style, no single-instance check (several copies may run), no audio.
    TAnwendung app(argc, argv);
    TFormGlimmtafel form(argc - 1);
    FormGlimmtafel = &form;
    DMGlimmtafel = new TDMGlimmtafel(&app);
    form.show();
    const int ergebnis = app.exec();
    FormGlimmtafel = nullptr;
    return ergebnis;
}
