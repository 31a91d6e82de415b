/*
 * Turns the state of the keyboard connection into a coloured dot, a short text and a longer
 * explanation on a label. Arrived, Removed and AccessDenied each change state_ and then call Show,
 * which rebuilds the label from it with DescribeConnection. A connected keyboard takes precedence
 * over a denied path, and a denied path over the plain absent state.
 */
#include "app/connection_banner.h"

#include "platform/language_texts.h"
#include "platform/text_format.h"

#include <QLabel>

namespace qelvar {
namespace {

// The dot before the state: green when connected, amber when found without access, grey when
// there is no keyboard.
constexpr const char* kConnectedDot = "#3ccf6a";
constexpr const char* kDeniedDot = "#ffb020";
constexpr const char* kAbsentDot = "#8a9099";

} // namespace

ConnectionDescription DescribeConnection(const KeyboardConnection& c) {
    if (c.connected)
        return {FormatText(GetText("MAIN_STATE_CONNECTED"), long(c.keyCount)),
                GetText("MAIN_STATE_CONNECTED_TIP")};
    if (!c.deniedPath.empty())
        return {GetText("MAIN_STATE_DENIED"),
                FormatText(GetText("MAIN_ACCESS_DENIED_PROMPT"), c.deniedPath)};
    return {GetText("MAIN_STATE_NONE"), GetText("MAIN_STATE_NONE_TIP")};
}

void ConnectionBanner::Arrived(int keyCount) {
    state_.connected = true;
    state_.keyCount = keyCount;
    state_.deniedPath.clear();
    Show();
}

// Leaves deniedPath alone: if AccessDenied named a path after the last Arrived, the banner falls
// back to the denied state, not to the absent one.
void ConnectionBanner::Removed() {
    state_.connected = false;
    Show();
}

void ConnectionBanner::AccessDenied(const std::string& path) {
    state_.deniedPath = path;
    Show();
}

void ConnectionBanner::Show() const {
    if (!label_)
        return;
    const ConnectionDescription d = DescribeConnection(state_);
    // Tests in the same order as DescribeConnection; change both together, or the dot contradicts
    // the text.
    const char* dot = state_.connected             ? kConnectedDot
                      : !state_.deniedPath.empty() ? kDeniedDot
                                                   : kAbsentDot;
    const QString state = QString::fromStdString(d.state);
    label_->setTextFormat(Qt::RichText);
    label_->setText(QStringLiteral("<span style=\"color:%1\">&#9679;</span>&nbsp;%2")
                        .arg(QLatin1String(dot), state.toHtmlEscaped()));
    label_->setToolTip(QString::fromStdString(d.detail));
    // Assistive tools get the plain state, without the markup of the dot.
    label_->setAccessibleName(state);
    label_->setAccessibleDescription(QString::fromStdString(d.detail));
}

} // namespace qelvar
