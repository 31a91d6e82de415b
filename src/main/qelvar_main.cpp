// qelvar: the configuration utility of the Z713RGB V2 keyboard.
#include "app/qelvar_app.h"

int main(int argc, char** argv) {
    return qelvar::CQelvarApp().Run(argc, argv);
}
