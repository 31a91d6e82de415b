// CAboutDlg: the about box, a small modeless window with the product's name, a short
// description, the copyright line and a link to the web address.
#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

namespace qelvar {

class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    CAboutDlg(const std::string& webLink, QWidget* parent = nullptr);
    // Re-reads every text from the language file.
    void ApplyLanguage(int languageIndex);
    // The link to the web address (tests activate it as a click would).
    QLabel* Link() const { return link_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Opens a page; says what failed when it cannot.
    void OpenPage(const std::string& pathOrUrl);

    QLabel* description_;
    QLabel* copyright_;
    QLabel* link_;
    QPushButton* ok_;
    std::string webLink_;
};

} // namespace qelvar
