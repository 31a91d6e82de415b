#include "app/app_icons.h"

#include "platform/paths.h"

namespace qelvar {

QIcon AppIcon(int resourceId) {
    return QIcon(QString::fromStdString(ProgramFolder()) + "icons/icon" +
                 QString::number(resourceId) + ".png");
}

} // namespace qelvar
