// The feedback dialog: an e-mail to the application's support address, or
// a review on the platform's store (none on this platform). The timed prompt
// opens it five days after the first check and then every eight months.
#pragma once

#include "ombardialogqt.h"

#include <iosfwd>

class QFrame;
class QLabel;
class QPushButton;

class OmFeedbackQt : public OmBarDialogQt
{
    Q_OBJECT
public:
    static const char* const C_FeedbackParam;

    explicit OmFeedbackQt(QWidget* parent = nullptr);

    static int start(QWidget* parent);
    // With setup_only the first due date is set but the dialog never opens.
    static int check(QWidget* parent, bool setup_only);

    std::ostream& dump(std::ostream& os, int indent) const override;
    int update_display() override;
    void set_defaults(bool all);
    void set_icon();

    QFrame* mainFrame = nullptr;
    QLabel* appIcon = nullptr;
    QLabel* feedbackLabel = nullptr;
    QFrame* emailFrame = nullptr;
    QLabel* emailLabel = nullptr;
    QPushButton* emailButton = nullptr;
    QFrame* appStoreFrame = nullptr;
    QLabel* appStoreLabel = nullptr;
    QPushButton* appStoreButton = nullptr;

public Q_SLOTS:
    void email_pressed();
    void app_store_pressed();
    void close_pressed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setup_ui();
};
