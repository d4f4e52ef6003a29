/*
 * Sets up the program, then shows the configurator's form and runs the event loop until it quits.
 */
#include "app/FirstPaintExit.h"
#include "desktop/TravixApplication.h"
#include "ui/ConfigTravikMain.h"
#include "ui/ProgramSetup.h"

int main(int argc, char** argv) {
    TravixApplication app(argc, argv);
    setUpProgram();
    TFormConfigTravik form;
    // The hook goes on before show, so it is already in place for the form's first paint.
    exitAfterFirstPaintWhenAsked(form);
    form.show();
    return app.exec();
}
