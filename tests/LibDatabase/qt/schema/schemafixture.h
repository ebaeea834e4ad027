// Shared fixture of the schema screen tests: a loaded project with object
// containers, helpers that add specs, queries and stored items, scripted
// answers for the dialogs and message boxes, and the messages shown.
#pragma once

#include "../dbwindowfixture.h"

#include "LibDatabase/db/objects/omdbscript.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/db/query/omquery.h"
#include "LibDatabase/db/querytest.h"
#include "LibDatabase/qt/schema/omeditorfileqt.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/ommessageboxtestlog.h"
#include "LibGui/qt/modaldriver.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include <QApplication>

#include <functional>
#include <string>
#include <vector>

namespace schematest
{

class SchemaFixture : public dbwindowtest::DbWindowFixture
{
protected:
    void SetUp() override
    {
        DbWindowFixture::SetUp();
        query_register_test_classes();
        om_messagebox_test_messages().clear();
        m_file = project("schema.omp");
        ASSERT_EQ(m_db.load(m_file, false, "", false, true, true), OmErrC_ok) << last_error();
    }
    void TearDown() override
    {
        settle();
        m_db.unload();
        OmEditorFileQt::set_test_editor("", false);
        DbWindowFixture::TearDown();
    }

    OmObjectSpec& add_spec(const std::string& name, const std::string& text)
    {
        auto* spec = new OmObjectSpec;
        spec->set_name(name);
        spec->set_text(text);
        EXPECT_EQ(m_db.add_objectspec(spec), OmErrC_ok) << last_error();
        // As a loaded spec is: parsed, so its references are known.
        m_db.parse_objectspec(*spec, nullptr);
        get_omerror()->clear_all();
        return *spec;
    }
    OmQuery& add_query(const std::string& name, const std::string& text)
    {
        OmQuery* query = m_db.create_query();
        query->set_name(name);
        query->set_text(text);
        EXPECT_EQ(m_db.add_query(query), OmErrC_ok) << last_error();
        return *query;
    }
    QueryTestItem* add_item(const std::string& kind, QueryVars vars, int spec_id = -1)
    {
        auto* item = new QueryTestItem;
        for (const auto& v : vars) {
            item->set_var_value(v.first, v.second, false);
        }
        if (spec_id >= 0) {
            item->set_specid(spec_id);
        }
        EXPECT_FALSE(isomwarn(m_db.add_object(item, &m_db, kind, "", -1, "", -1))) << last_error();
        return item;
    }

    // The next message box takes this option (its key or label).
    static void answer(const std::string& option) { script_message(option); }
    // The next modal dialog is acted on, then answered with the result.
    static void answer_dialog(int result, std::function<void(OmDialogQt&)> act = nullptr)
    {
        OmWidgetMgrQt::Answer a;
        a.kind = OmWidgetMgrQt::E_ModalDialog;
        a.result = result;
        a.act = std::move(act);
        OmWidgetMgrQt::script(a);
    }
    // Runs the queued answers and calls.
    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
        }
    }
    // Whether an error shown to the user carried this text.
    static bool reported(const std::string& text)
    {
        return reports_text().find(text) != std::string::npos;
    }
    static std::vector<std::string>& messages() { return om_messagebox_test_messages(); }
    static std::string last_message()
    {
        return messages().empty() ? std::string() : messages().back();
    }
    static std::vector<std::string> rows(const OmTreeWidgetQt& tree)
    {
        std::vector<std::string> out;
        for (int i = 0; i < tree.topLevelItemCount(); ++i) {
            out.push_back(tree.topLevelItem(i)->text(0).toStdString());
        }
        return out;
    }
    static void shot(QWidget& w, const char* name)
    {
        QApplication::processEvents();
        guitest::save_screenshot(w, name);
    }

    std::string m_file;
    QueryTestDatabase m_db;
};

} // namespace schematest
