/*
 * Turns a dialog's layout table into live child widgets and keeps them findable by control id or
 * layout key. Build creates a widget for each new id and passes it to the layout readers, which
 * place it from the skin file at the current scale. Image buttons draw on a cache of picture sets
 * keyed by file name, and a set can pick up a decoding begun earlier. The scale therefore has to
 * be set first, then decoding ahead may be started, then Build called. Later calls look widgets
 * up, connect click handlers or move a control to a variant key.
 */
#include "skin/skinned_controls.h"

#include "skin/bitmap_slider.h"
#include "skin/clickable_picture.h"
#include "skin/colour_popup.h"
#include "skin/layout_readers.h"
#include "skin/skin_color_button.h"
#include "skin/transient_notice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

namespace qelvar {
namespace {

// Buttons enough that a picture they show is worth decoding whole, ahead of the first painting.
constexpr int kManyButtons = 8;

} // namespace

SkinnedControls::SkinnedControls(QWidget& dialog, const DialogLayout& layout, std::string skinFile,
                                 std::string skinFolder)
    : dialog_(dialog), layout_(layout), skinFile_(std::move(skinFile)),
      skinFolder_(std::move(skinFolder)) {}

QString SkinnedControls::PicturePath(const std::string& file) const {
    return QDir(QString::fromStdString(skinFolder_)).filePath(QString::fromStdString(file));
}

// Read at each call and not stored, because the pixel ratio changes when the dialog moves to a
// screen with another one.
PictureDensity SkinnedControls::Density() const {
    return {scale_, dialog_.devicePixelRatioF()};
}

void SkinnedControls::DecodeFirstPicturesAhead() {
    // The normal faces of many buttons: most of such a picture is cut for the first painting.
    // A picture of a few buttons (the arrows), or shown by few at first (the disabled look),
    // is decoded when they are painted, and then only under them.
    std::map<std::string, int> users;
    // Table entries are counted, not distinct controls, so the variant keys of one button add to
    // the count too.
    for (const LayoutEntry& e : layout_.entries)
        if (e.reader == LayoutReader::ImageButton && !e.pictures[0].empty())
            ++users[e.pictures[0]];
    const PictureDensity density = Density();
    // A picture that 8 entries name is started here; one that 7 name waits for Pictures. Files
    // already loaded or in progress are skipped, so a second call does not repeat work.
    for (const auto& [file, count] : users)
        if (count >= kManyButtons && !pictures_.count(file) && !decodingAhead_.count(file)) {
            // The density decides which file is read, so its path is kept beside the future for
            // Pictures to compare.
            const QString read = PictureFileFor(PicturePath(file), density);
            decodingAhead_.emplace(file, std::make_pair(read, DecodeAhead(read)));
        }
}

// A set is built once, for the client size and density of the first request. A failed load is
// cached as well, so a missing file is listed once and not tried again. std::map does not move its
// elements, so a returned reference survives later insertions.
const PictureSet& SkinnedControls::Pictures(const std::string& file) {
    auto it = pictures_.find(file);
    if (it == pictures_.end()) {
        PictureSet set;
        const QString path = PicturePath(file);
        const PictureDensity density = Density();
        auto ahead = decodingAhead_.find(file);
        std::shared_future<QImage> decoding;
        if (ahead != decodingAhead_.end()) {
            // Unless the scale set since asks for the other file.
            if (ahead->second.first == PictureFileFor(path, density))
                decoding = ahead->second.second;
            // Used or outdated, the entry has served: a matching future was copied out above, and
            // the set built below is cached.
            decodingAhead_.erase(ahead);
        }
        if (!set.Load(path, clientSize_, density, std::move(decoding)))
            missingPictures_.push_back(path.toStdString());
        it = pictures_.emplace(file, std::move(set)).first;
    }
    return it->second;
}

// Slots that name the same file get the same cached set.
ButtonPictures SkinnedControls::PicturesOf(const LayoutEntry& e) {
    return {Pictures(e.pictures[0]), Pictures(e.pictures[1]), Pictures(e.pictures[2]),
            Pictures(e.pictures[3]), Pictures(e.pictures[4])};
}

// The dialog is the Qt parent and deletes the widgets; the pointers kept in widgets_ do not own
// them. A kind the switch does not handle still gives a plain widget, so Build need not check for
// null.
QWidget* SkinnedControls::Make(const LayoutEntry& e) {
    QWidget* parent = &dialog_;
    switch (e.kind) {
    case ControlKind::ImageButton:
        return new CPngButton(parent);
    case ControlKind::Label: {
        auto* l = new QLabel(parent);
        l->setAttribute(Qt::WA_TranslucentBackground);
        return l;
    }
    case ControlKind::Picture:
        return new ClickablePicture(parent);
    case ControlKind::ComboBox:
        return new QComboBox(parent);
    case ControlKind::EditableComboBox: {
        auto* c = new QComboBox(parent);
        c->setEditable(true);
        return c;
    }
    case ControlKind::EditBox:
        return new QLineEdit(parent);
    case ControlKind::Slider:
        return new CBitmapSlider(e.controlId, parent);
    case ControlKind::ColourButton:
        return new CSkinColorBtn(parent);
    case ControlKind::ListView:
        return new QTreeWidget(parent);
    case ControlKind::CheckBox:
        return new QCheckBox(parent);
    case ControlKind::PushButton:
        return new QPushButton(parent);
    case ControlKind::Gauge:
        return new QProgressBar(parent);
    case ControlKind::Notice:
        return new TransientNotice(parent);
    }
    return new QWidget(parent);
}

void SkinnedControls::Build(const QSize& clientSize) {
    clientSize_ = clientSize;
    for (const LayoutEntry& e : layout_.entries) {
        // The first entry of an id decides its kind, object name and placement.
        if (widgets_.count(e.controlId))
            continue; // a variant key of a control made already
        QWidget* w = Make(e);
        w->setObjectName(QString::fromStdString(e.key));
        widgets_[e.controlId] = w;
        ids_.push_back(e.controlId);
        if (e.reader == LayoutReader::ImageButton) {
            // The reader and the kind are separate fields of an entry, so the cast guards against
            // this reader being paired with another widget.
            if (auto* b = qobject_cast<CPngButton*>(w))
                LayoutImageButton(*b, skinFile_, kLayoutSection, e.key, PicturesOf(e), scale_);
        } else if (e.reader == LayoutReader::Position) {
            // Only the position comes from the skin for these, so the shared size goes through the
            // same scaling as a real key.
            const LayoutKey slot = ScaleLayoutKey(
                {0, 0, kPositionOnlyControlSize.width, kPositionOnlyControlSize.height}, scale_);
            w->resize(slot.w, slot.h);
            LayoutPosition(*w, skinFile_, kLayoutSection, e.key, scale_);
        } else {
            LayoutControl(*w, skinFile_, kLayoutSection, e.key, scale_);
        }
        // A notice starts hidden whatever the table says, since it has no message yet.
        w->setVisible(!e.alwaysHidden && e.kind != ControlKind::Notice);
    }
}

QWidget* SkinnedControls::Widget(int id) const {
    auto it = widgets_.find(id);
    return it == widgets_.end() ? nullptr : it->second;
}

// QAbstractButton is the base of push buttons and check boxes alike, so one cast serves both; an
// unknown id gives null and connects nothing.
void SkinnedControls::OnClicked(int id, QObject* context, std::function<void()> handler) const {
    if (auto* b = Get<QAbstractButton>(id))
        QObject::connect(b, &QAbstractButton::clicked, context, std::move(handler));
}

QWidget* SkinnedControls::WidgetByKey(const std::string& key) const {
    const LayoutEntry* entry = layout_.Find(key);
    return entry ? Widget(entry->controlId) : nullptr;
}

void SkinnedControls::Place(int id, const std::string& key) {
    QWidget* w = Widget(id);
    if (!w)
        return;
    LayoutControl(*w, skinFile_, kLayoutSection, key, scale_);
    // A control that a part of the dialog has taken over is placed in that part's coordinates.
    if (QWidget* holder = w->parentWidget(); holder && holder != &dialog_)
        w->move(w->pos() - holder->mapTo(&dialog_, QPoint(0, 0)));
}

LayoutKey SkinnedControls::Geometry(const std::string& key) const {
    return ScaleLayoutKey(ReadLayoutKey(skinFile_, kLayoutSection, key), scale_);
}

} // namespace qelvar
