/*
 * Shows the about box: a title, two texts, a web link and a button to close it. The constructor
 * builds the widgets once, and ApplyLanguage fills in their texts, at first and again for another
 * language. A click on the link and the F1 key both end in OpenPage, which reports a failure to
 * the user.
 */
#include "app/about_dialog.h"

#include "app/companion.h"
#include "platform/language_texts.h"
#include "platform/paths.h"
#include "platform/user_prompts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qelvar {

CAboutDlg::CAboutDlg(const std::string& webLink, QWidget* parent)
    : QDialog(parent), webLink_(webLink) {
    // Closing deletes the dialog, so it must be created with new and not used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("AboutBox");
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("<b>qelvar</b>"), this);
    description_ = new QLabel(this);
    description_->setWordWrap(true);
    description_->setObjectName("GUANYU_JIESHAO");
    copyright_ = new QLabel(this);
    copyright_->setObjectName("GUANYU_BANQUAN");
    link_ = new QLabel(this);
    link_->setTextFormat(Qt::RichText);
    link_->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // With this off, a click emits linkActivated and OpenPage can report a failure.
    link_->setOpenExternalLinks(false);
    connect(link_, &QLabel::linkActivated, this,
            [this](const QString& url) { OpenPage(url.toStdString()); });
    ok_ = new QPushButton(this);
    connect(ok_, &QPushButton::clicked, this, &QDialog::close);
    layout->addWidget(title);
    layout->addWidget(description_);
    layout->addWidget(copyright_);
    layout->addWidget(link_);
    layout->addWidget(ok_, 0, Qt::AlignRight);
    // Comes last, as it writes to the labels and the button made above.
    ApplyLanguage(GetLanguageIndex());
}

void CAboutDlg::ApplyLanguage(int index) {
    setWindowTitle(QString::fromStdString(GetText("LANG_ABOUT_TITLE", index)));
    description_->setText(QString::fromStdString(GetText("GUANYU_JIESHAO", index)));
    copyright_->setText(QString::fromStdString(GetText("GUANYU_BANQUAN", index)));
    ok_->setText(QString::fromStdString(GetText("LANG_ABOUT_OK", index)));
    // Escaped because the label reads rich text: an & in the address becomes &amp;. The single arg
    // fills both %1 places.
    QString link = QString::fromStdString(webLink_).toHtmlEscaped();
    link_->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(link));
}

void CAboutDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        OpenPage(GetProgramPaths().helpFolder + "index.html");
        return;
    }
    // Other keys keep their usual effect, such as Escape dismissing the dialog.
    QDialog::keyPressEvent(event);
}

void CAboutDlg::OpenPage(const std::string& target) {
    // The box is a window of its own: a failure is told over it, not in the main window.
    const std::string failure = OpenPageFailure(target);
    if (!failure.empty())
        Prompts().ShowMessage(failure);
}

} // namespace qelvar
