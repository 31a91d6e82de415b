// The sample content of the previews: the texts, pictures, list items and values that the
// language files, the keyboard and the user would put into a window's controls. Controls are
// found by layout key through the window's SkinnedControls; a key the window does not have is
// recorded as a problem (the shot then fails and names it) and otherwise passed over.
#pragma once

#include "shots.h"

#include "skin/png_button.h"
#include "skin/skinned_controls.h"

#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include <string>

namespace skinshot {

class Stage {
public:
    Stage(qelvar::SkinnedControls& controls, View view);

    // The control a layout key places (null when there is none).
    QWidget* Widget(const std::string& key);
    qelvar::CPngButton* Button(const std::string& key);
    template <typename T>
    T* Get(const std::string& key) {
        QWidget* widget = Widget(key);
        T* typed = qobject_cast<T*>(widget);
        if (widget && !typed)
            Problem(key, "is not the kind of control the preview fills");
        return typed;
    }

    // The pointer rests on the button.
    void Hover(const std::string& key);
    void Select(const std::string& key);
    // A picture of the skin folder.
    QPixmap Picture(const QString& file) const;

    // Fills the control of a non-button entry with the sample content of its kind: picture,
    // list items, edit text, slider position, colour, check.
    void FillContent(const qelvar::LayoutEntry& entry);
    // Gives a label or an image button its sample caption, if it has one.
    void FillCaption(const qelvar::LayoutEntry& entry);

    const QStringList& Problems() const { return problems_; }

private:
    void Problem(const std::string& key, const char* what);
    void FillList(QWidget& list, const std::string& key);

    qelvar::SkinnedControls& controls_;
    View view_;
    QStringList problems_;
};

} // namespace skinshot
