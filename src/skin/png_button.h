// CPngButton: a button that shows its face from whole-window skin pictures. Each state
// (normal, hover, pressed, disabled, selected, and in check mode unchecked and checked) has its
// picture set; the button shows the part of the chosen set that lies under its own rectangle,
// given by the picture offset (its position in the dialog), and announces those parts to the
// sets so that each picture is cut for all buttons at once. It can draw a caption over the
// picture, or, in frame mode, only a coloured frame. It takes no focus unless its dialog gives
// it a focus policy; with the focus it shows the skin's focus frame.
#pragma once

#include "skin/picture_set.h"

#include <QAbstractButton>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class QPainter;

namespace qelvar {

// Caption formats, as combinable flags (the values of the classic draw-text flags).
enum TextFormat : int {
    kTextLeft = 0x00,
    kTextCenter = 0x01,
    kTextRight = 0x02,
    kTextTop = 0x00,
    kTextVCenter = 0x04,
    kTextBottom = 0x08,
    kTextWordBreak = 0x10,
    kTextSingleLine = 0x20,
};
// Single line, centred horizontally and vertically.
constexpr int kDefaultTextFormat = kTextSingleLine | kTextVCenter | kTextCenter; // 37

// The picture sets of the five states, in the order the layout readers pass them.
struct ButtonPictures {
    PictureSet normal;
    PictureSet hover;
    PictureSet pressed;
    PictureSet disabled;
    PictureSet selected;
};

// Caption colours (0x00BBGGRR) of the five states.
struct ButtonTextColours {
    uint32_t normal = 0;
    uint32_t hover = 0;
    uint32_t pressed = 0;
    uint32_t disabled = 0;
    uint32_t selected = 0;
};

// Draws the frame of a button in frame mode whose rectangle is `button` (in the painter's
// coordinates): two pixels wide on (1, 1)..(width - 1, height - 1), no fill.
void DrawButtonFrame(QPainter& painter, const QRect& button, uint32_t colour);

class CPngButton : public QAbstractButton {
    Q_OBJECT

public:
    // Which picture a paint used.
    enum class Face { Normal, Hover, Pressed, Disabled, Selected, Unchecked, Checked, Frame };

    // Called after every paint with the button and whether the normal picture was used.
    using PaintNotification = std::function<void(CPngButton& button, bool usedNormal)>;

    explicit CPngButton(QWidget* parent = nullptr);
    ~CPngButton() override;

    // Stores the picture offset and the five sets, clears hover and pressed, repaints at once.
    void SetPictures(int offsetX, int offsetY, const PictureSet& normal, const PictureSet& hover,
                     const PictureSet& pressed, const PictureSet& disabled,
                     const PictureSet& selected);
    void SetPictures(int offsetX, int offsetY, const ButtonPictures& pictures);
    // The same, keeping the offset.
    void SetPictures(const PictureSet& normal, const PictureSet& hover, const PictureSet& pressed,
                     const PictureSet& disabled, const PictureSet& selected);
    // Check mode: the button shows the checked or unchecked set (unless disabled).
    void SetCheckPictures(const PictureSet& unchecked, const PictureSet& checked, bool checkMode,
                          bool checkedState);
    void SetSelected(bool selected, bool repaint);
    void SetTextStyle(bool showText, int pointSize, const QString& face,
                      const ButtonTextColours& colours, int format);
    // Captions are drawn this much larger or smaller than their point size: the scale at which
    // the dialog is laid out.
    void SetTextScale(double scale);
    // Angle in tenths of a degree, counter-clockwise; heavy text is drawn black-weight and
    // centred on the button.
    void SetTextAngle(int tenthsOfDegree, bool heavy);
    // Frame mode draws, instead of a picture, a frame two pixels wide in the colour on the
    // rectangle (1, 1)..(width - 1, height - 1) with no fill. Repaints when anything changed.
    void SetFrame(uint32_t colour, bool frameMode);
    // An empty text changes nothing; otherwise the tooltip shows `text` while `activate`.
    void SetTooltip(const QString& text, bool activate);
    void SetPaintNotification(PaintNotification notification);

    int OffsetX() const { return offsetX_; }
    int OffsetY() const { return offsetY_; }
    bool IsSelected() const { return selected_; }
    bool IsHovered() const { return hover_; }
    bool IsCheckMode() const { return checkMode_; }
    bool IsCheckedState() const { return checkedState_; }
    bool IsFrameMode() const { return frameMode_; }
    uint32_t FrameColour() const { return frameColour_; }
    const QString& TooltipText() const { return tooltipText_; }
    bool IsTooltipActive() const { return tooltipActive_; }
    // The face the button shows in its current state.
    Face CurrentFace() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    const PictureSet& SetOf(Face face) const;
    // The rectangle of the pictures' surface the button shows.
    QRect PictureSource() const;
    void AnnounceParts() const;
    uint32_t TextColourOf(Face face) const;
    void DrawCaption(QPainter& painter, Face face) const;

    PictureSet normal_;
    PictureSet hoverSet_;
    PictureSet pressed_;
    PictureSet disabled_;
    PictureSet selectedSet_;
    PictureSet unchecked_;
    PictureSet checked_;
    int offsetX_ = 0;
    int offsetY_ = 0;

    bool hover_ = false;
    bool selected_ = false;
    bool checkMode_ = false;
    bool checkedState_ = false;

    bool showText_ = false;
    int pointSize_ = 8;
    double textScale_ = 1.0;
    QString face_ = QStringLiteral("Tahoma Unicode MS");
    ButtonTextColours textColours_;
    int format_ = kDefaultTextFormat;
    int angle_ = 0;
    bool heavy_ = false;

    bool frameMode_ = false;
    uint32_t frameColour_ = 0;

    QString tooltipText_;
    bool tooltipActive_ = false;

    PaintNotification notification_;
};

} // namespace qelvar
