// The drop-down list of forms: each entry pairs a text with an object id;
// screens fill it from an id table, select by id and hear choices as ids.
#pragma once

#include "LibObject/object/omid.h"

#include <QComboBox>

#include <iosfwd>
#include <string>
#include <vector>

class OmIdString;

class OmComboBoxQt : public QComboBox
{
    Q_OBJECT
public:
    explicit OmComboBoxQt(QWidget* parent = nullptr);

    virtual std::ostream& dump(std::ostream& os, int indent) const;
    void set_defaults(bool all);
    void add(const OmId& id, const std::string& text);
    // Replace the entries and select, without notice.
    int load(const OmIdString& rows, const OmId& select);
    int load(const std::vector<std::string>& texts, const std::string& select);
    OmId get_current_id() const;
    void set_current_id(const OmId& id);
    std::string get_text() const;

Q_SIGNALS:
    void idSelected(const OmId& id);

public Q_SLOTS:
    void item_selected(int index);
};
