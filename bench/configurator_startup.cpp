// Start-up of the configurator: the window set up exactly as the program's
// entry sets it up, timed from launch to its first paint.
#include "bench/first_paint_probe.h"
#include "bench/launch_clock.h"

#include "desktop/TravixApplication.h"
#include "ui/ConfigTravikMain.h"
#include "ui/ProgramSetup.h"

int main(int argc, char** argv) {
    const LaunchClock clock;
    TravixApplication app(argc, argv);
    setUpProgram();
    TFormConfigTravik form;
    FirstPaintProbe probe(&form, clock);
    form.show();
    return app.exec();
}
