// What the main window says about the keyboard at a glance: the model when it is connected,
// "No keyboard connected" otherwise, and when a keyboard is plugged in that this user may not
// open, that it was found without access rights. The banner is a label in the window's title
// bar; its tooltip and accessible description carry the longer explanation.
#pragma once

#include <string>

class QLabel;

namespace qelvar {

struct KeyboardConnection {
    bool connected = false;
    int keyCount = 0;
    // A keyboard interface that exists but may not be opened (empty when none).
    std::string deniedPath;
};

// The short state and its explanation, in the current language.
struct ConnectionDescription {
    std::string state;
    std::string detail;
};
ConnectionDescription DescribeConnection(const KeyboardConnection& connection);

class ConnectionBanner {
public:
    // Shows the state on `label` (not owned; null: on nothing yet).
    explicit ConnectionBanner(QLabel* label = nullptr) : label_(label) {}
    void Attach(QLabel* label) {
        label_ = label;
        Show();
    }

    void Arrived(int keyCount);
    void Removed();
    // A keyboard that cannot be opened (empty: none any more).
    void AccessDenied(const std::string& path);

    const KeyboardConnection& State() const { return state_; }
    bool Connected() const { return state_.connected; }
    // Shows the state again (after a change of language).
    void Show() const;

private:
    QLabel* label_;
    KeyboardConnection state_;
};

} // namespace qelvar
