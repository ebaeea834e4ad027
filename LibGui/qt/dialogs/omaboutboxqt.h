// The about box of every application: name and release, description, logo,
// build tag and date and copyright from the application identity, and the
// maker's e-mail and web links.
#pragma once

#include "ombardialogqt.h"

#include <iosfwd>

class OmLabelQt;
class QLabel;
class QPushButton;

class OmAboutBoxQt : public OmBarDialogQt
{
    Q_OBJECT
public:
    explicit OmAboutBoxQt(QWidget* parent);

    static int start(QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);
    int update_display() override;
    void set_icon();
    // The logo's side for a label area: the smaller side, kept in 10..256.
    static int icon_size(int width, int height);
    // The address the e-mail button and link open.
    static QString mail_address();

    OmLabelQt* applicationLabel = nullptr;
    OmLabelQt* descriptionLabel = nullptr;
    QLabel* appIcon = nullptr;
    QLabel* buildLabel = nullptr;
    OmLabelQt* buildField = nullptr;
    QLabel* dateLabel = nullptr;
    OmLabelQt* dateField = nullptr;
    QLabel* copyrightField = nullptr;
    QLabel* orvaneIcon = nullptr;
    QLabel* qtLabel = nullptr;
    QPushButton* emailButton = nullptr;
    QLabel* emailLabel = nullptr;
    QPushButton* webButton = nullptr;
    QLabel* webLabel = nullptr;

public Q_SLOTS:
    void aboutQt_pressed();
    void on_emailButton_pressed();
    void on_webButton_pressed();
    void close_pressed();
    void on_qtLabel_linkActivated(const QString& link);
    void on_emailLabel_linkActivated(const QString& link);
    void on_webLabel_linkActivated(const QString& link);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build_form();
};
