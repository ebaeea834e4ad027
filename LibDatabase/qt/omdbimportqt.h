// Brings another database file into a database window: "Open" copies it
// into the application's data folder as a file of its own, "Replace"
// replaces the window's data with its content and "Merge" merges it into
// the window's database. A page over the window that runs as a chain of
// slots and reports its end by one signal.
#pragma once

#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwidgetqt.h"

#include <string>

class OmDatabase;
class OmDBManagerQt;

class OmDBImportQt : public OmWidgetQt
{
    Q_OBJECT
public:
    using string = std::string;

    static const string C_Merge;
    static const string C_Replace;
    static const string C_Open;

    static int start_import(OmDatabase& db, const string& title, const string& filter,
                            bool ask_type, bool auto_type, OmDBManagerQt& window,
                            const OmSlotQt& complete, const OmSlotQt& failed,
                            const OmSlotQt& cancelled);

    OmDBImportQt(OmDatabase& db, OmDBManagerQt& window);

    std::ostream& dump(std::ostream& os, int indent) const override;

    // The way the file was brought in, once chosen.
    const string& get_import_type() const { return m_import_type; }
    const string& get_import_filename() const { return m_import_filename; }

Q_SIGNALS:
    void load_complete(string loadFileName);
    void load_failed();
    void load_cancelled();

public Q_SLOTS:
    void db_import1();
    void db_import2(string fileName);
    void db_import3(string option);

private:
    bool stopped(int value);
    void finish();

    OmDatabase& m_db;
    OmDBManagerQt& m_window;
    string m_title;
    string m_filter;
    string m_import_filename;
    string m_import_type;
    bool m_ask_type = false;
    bool m_auto_type = false;
    bool m_ended = false;
};
