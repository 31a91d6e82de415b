/*
 * Gives the dialog's pages their shared behaviour: controls are looked up by id for showing,
 * hiding and captions, an id that yields no widget is skipped, and two free functions set the
 * common look of labels and fields.
 */
#include "editors/composite_page.h"

#include "platform/language_texts.h"
#include "skin/caption_style.h"
#include "skin/skinned_controls.h"

#include <QLabel>

namespace qelvar {

CompositePage::CompositePage(SkinnedControls& controls, QObject* parent)
    : QObject(parent), controls_(controls) {}

// An id listed by two pages stays as the last call left it, so the other pages must be hidden
// before the current one is shown.
void CompositePage::SetShown(bool shown) {
    for (int id : ControlIds())
        if (QWidget* w = controls_.Widget(id))
            w->setVisible(shown);
}

void CompositePage::SetLabel(int id, const std::string& key, int languageIndex) const {
    if (auto* label = controls_.Get<QLabel>(id))
        label->setText(QString::fromStdString(GetText(key, languageIndex)));
}

void StyleDialogField(QWidget* field, double pointSize) {
    if (!field)
        return;
    QFont font(QString::fromUtf8(kCaptionFont));
    font.setPointSizeF(pointSize);
    field->setFont(font);
}

void StyleDialogLabel(QWidget* label, double pointSize) {
    if (!label)
        return;
    StyleDialogField(label, pointSize);
    label->setStyleSheet(QStringLiteral("color: #e4e4e4; background: transparent;"));
    // Only a QLabel can wrap; other widgets passed here still get the font and colours.
    if (auto* l = qobject_cast<QLabel*>(label))
        l->setWordWrap(true);
}

} // namespace qelvar
