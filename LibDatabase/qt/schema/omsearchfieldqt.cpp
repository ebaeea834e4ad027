/*
 * Turns the phrase in the search field into a query and then walks through its hits. The first
 * press after a change of text runs the query into m_result; later presses reuse that result and
 * advance m_selected, which m_newSearch decides. A hit leaves through select_id, while a ticked
 * results page check box leads to search_done instead, after which the receiver can copy the
 * result with fill_results. Start must have supplied a database, or a press does nothing.
 */
#include "omsearchfieldqt.h"
#include "omschemaimages.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/textstr/extract.h"
#include "LibDatabase/db/query/omquery.h"
#include "LibDatabase/db/query/omquerycondregex.h"
#include "LibDatabase/db/query/omquerycondspec.h"
#include "LibDatabase/db/query/omquerycondtext.h"
#include "LibDatabase/db/query/omqueryfield.h"
#include "LibDatabase/db/query/omqueryid.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <ostream>

// Typing "$<Spec>=Pump" looks for the spec Pump, and "$<Size>=12" for objects whose variable Size
// is 12. The closing mark is the two characters ">=" together.
const char* const OmSearchFieldQt::C_SpecSearch = "$<Spec>=";
const char* const OmSearchFieldQt::C_VarSearchOpen = "$<";
const char* const OmSearchFieldQt::C_VarSearchClose = ">=";

namespace
{
QPushButton* flat_button(QWidget* parent, const char* name, const char* icon, const char* tip)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setFlat(true);
    b->setMaximumSize(24, 24);
    b->setIcon(QIcon(icon));
    b->setToolTip(tip);
    return b;
}
} // namespace

OmSearchFieldQt::OmSearchFieldQt(QWidget* parent) : QWidget(parent)
{
    om_schema_images();
    setObjectName("OmSearchFieldQt");
    resize(943, 33);
    setStyleSheet("background: white;");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    mainFrame = new QFrame(this);
    mainFrame->setObjectName("mainFrame");
    mainFrame->setFrameShape(QFrame::StyledPanel);
    mainFrame->setFrameShadow(QFrame::Raised);
    auto* row = new QHBoxLayout(mainFrame);
    row->setSpacing(5);
    row->setContentsMargins(5, 5, 5, 5);
    searchField = new QLineEdit(mainFrame);
    searchField->setObjectName("searchField");
    searchField->setToolTip("The phrase to search for");
    row->addWidget(searchField, 3);
    searchButton = flat_button(mainFrame, "searchButton", ":/images/32/Find.png",
                               "Search for the entered phrase");
    row->addWidget(searchButton);
    tabCheckBox = new QCheckBox("results page", mainFrame);
    tabCheckBox->setObjectName("tabCheckBox");
    tabCheckBox->setToolTip("Display the results in a separate tab");
    row->addWidget(tabCheckBox);
    row->addStretch(1);
    closeButton = flat_button(mainFrame, "closeButton", ":/LibGui/images/32/Close.png",
                              "Close the search bar.");
    row->addWidget(closeButton);
    outer->addWidget(mainFrame);
    // Connects the on_ slots through the object names given above, so it has to come after the
    // children are created and named.
    QMetaObject::connectSlotsByName(this);
    m_result.set_userowheaders(false);
}

OmSearchFieldQt::~OmSearchFieldQt() = default;

std::ostream& OmSearchFieldQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmSearchFieldQt", os, indent);
    d.add("m_objectType", m_objectType);
    d.add("m_showField", m_showField);
    d.add("m_newSearch", m_newSearch);
    d.add("m_selected", m_selected);
    d.write_heading("m_result");
    m_result.dump(os, indent + 1);
    return os;
}

int OmSearchFieldQt::start(const OmDatabase& database, const string& object_type,
                           const string& show_field, const string& phrase)
{
    show();
    searchField->setFocus(Qt::OtherFocusReason);
    searchField->selectAll();
    m_db = &database;
    m_objectType = object_type;
    m_showField = show_field;
    // Set explicitly because setText sends no textChanged when the phrase equals the text already
    // there; the old result, perhaps from another database or type, would otherwise be reused.
    m_newSearch = true;
    m_selected = 0;
    if (!phrase.empty()) {
        searchField->setText(QString::fromStdString(phrase));
        // The press handler reads the database, type and field members, so they are assigned
        // before this call.
        on_searchButton_pressed();
    }
    return OmErrC_ok;
}

void OmSearchFieldQt::fill_results(OmQueryResult& result) const
{
    result = m_result;
}

std::string OmSearchFieldQt::get_search_text() const
{
    return searchField->text().toStdString();
}

void OmSearchFieldQt::on_searchField_textChanged(const QString&)
{
    m_newSearch = true;
    m_selected = 0;
}

void OmSearchFieldQt::on_searchField_returnPressed()
{
    on_searchButton_pressed();
}

// Hiding keeps the text, the result and the position in it.
void OmSearchFieldQt::on_closeButton_pressed()
{
    hide();
}

void OmSearchFieldQt::on_searchButton_pressed()
{
    if (m_db == nullptr) {
        return;
    }
    if (!m_newSearch) {
        ++m_selected;
    } else {
        const string text = get_search_text();
        const string spec = C_SpecSearch;
        const string open = C_VarSearchOpen;
        OmQuery query;
        // The spec form is tested first because its prefix also begins with "$<"; in the other
        // order "Spec" would be taken as a variable name.
        if (text.compare(0, spec.size(), spec) == 0) {
            query.add_condition(
                new OmQueryCondSpec(m_objectType, text.substr(spec.size()), "Exact=1"));
        } else if (text.compare(0, open.size(), open) == 0) {
            // For "$<Size>=12" the search starts at 2 and finds the close at 6, so the name is the
            // four characters from 2, "Size", and the value starts at 8, "12". An unfinished form
            // returns with m_newSearch still set, and the next press parses the text again.
            const std::size_t close = text.find(C_VarSearchClose, open.size());
            if (close == string::npos) {
                return;
            }
            const string name = text.substr(open.size(), close - open.size());
            const string value =
                text.substr(close + std::char_traits<char>::length(C_VarSearchClose));
            if (name.empty() || value.empty()) {
                return;
            }
            query.add_condition(new OmQueryCondText(m_objectType, name, value, ""));
        } else {
            // Plain text is matched against every variable: "pump" becomes ".*pump.*", so it may
            // stand anywhere in a value. The phrase is itself part of the regular expression.
            query.add_condition(new OmQueryCondRegex(m_objectType, "*", ".*" + text + ".*", ""));
        }
        query.add_field(new OmQueryField(m_showField, m_objectType, m_showField, ""));
        m_result.set_userowheaders(false);
        // On failure m_newSearch stays true, so the next press queries again instead of stepping
        // through a failed result.
        if (omhandle_error(query.execute(*m_db, m_result), 2) >= 2) {
            return;
        }
        m_newSearch = false;
        m_selected = 0;
    }
    if (tabCheckBox->isChecked()) {
        Q_EMIT search_done();
        return;
    }
    // Wraps from the last hit to the first: with three hits, a press at position 2 moves to 3,
    // which becomes 0.
    if (m_selected >= m_result.get_nids()) {
        m_selected = 0;
    }
    if (m_result.get_nids() == 0) {
        return;
    }
    const OmQueryId* hit = m_result.get_id_no(m_selected);
    // A hit can hold several ids; the first one identifies the object to select.
    if (hit != nullptr && hit->get_nids() > 0) {
        Q_EMIT select_id(OmId(hit->get_id_no(0).m_id, -1, -1));
    }
}
