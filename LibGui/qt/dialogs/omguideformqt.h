// A guide panel: a short page of the user manual shown inside another
// window above an "Ok, Got It" button. A counted guide closes for good after
// its fifth showing or when the user presses the button; what was shown is
// remembered per guide in the "System" settings.
#pragma once

#include <QWidget>

#include <iosfwd>
#include <string>

class OmButtonBoxQt;
class OmTextBrowserQt;
class QVBoxLayout;

class OmGuideFormQt : public QWidget
{
    Q_OBJECT
public:
    static const char* const C_ParamHeader;
    static const char* const C_ParamClose;

    explicit OmGuideFormQt(QWidget* parent = nullptr);

    virtual std::ostream& dump(std::ostream& os, int indent) const;
    void set_defaults(bool all);
    static std::string param_name(const std::string& name);
    bool is_shown(const std::string& name);
    int initialise(const std::string& name, bool counted);
    void increment_count(bool counted);
    void add_button(const std::string& label, const std::string& slot, QObject* receiver);
    const std::string& get_url() const { return m_url; }
    // False after initialise found no page for its guide: the panel then
    // stays hidden, whoever shows it, rather than leave an empty band.
    bool has_page() const { return m_hasPage; }
    void setVisible(bool visible) override;

    QVBoxLayout* verticalLayout = nullptr;
    OmTextBrowserQt* guideText = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;

Q_SIGNALS:
    void guide_closed();

public Q_SLOTS:
    void do_close();

private:
    std::string m_guide;
    std::string m_url;
    int m_shown = -1;
    bool m_hasPage = true;
};

std::ostream& operator<<(std::ostream& os, const OmGuideFormQt& form);
