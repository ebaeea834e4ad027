// A small dialog for a location typed as latitude, longitude and altitude;
// the result goes back as the point's text to a callback slot. OK answers
// the typed point, Cancel (or Escape) the starting point.
#pragma once

#include "omdialogqt.h"

#include "LibCore/omgeopoint.h"

#include <iosfwd>

class OmButtonBoxQt;
class OmLineEditQt;
class OmSlotQt;

class OmLocationQt : public OmDialogQt
{
    Q_OBJECT
public:
    OmLocationQt(const OmGeoPoint& point, QWidget* parent);

    // The slot takes one "const QString&".
    static int get_location(OmSlotQt slot, OmGeoPoint point, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all = true);
    int update_display() override;
    int read_display(bool final) override;
    const OmGeoPoint& get_point() const { return m_location; }

    OmButtonBoxQt* mButtonBox = nullptr;
    OmLineEditQt* latField = nullptr;
    OmLineEditQt* lonField = nullptr;
    OmLineEditQt* altField = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;

Q_SIGNALS:
    void location_selected(const QString& result);

public Q_SLOTS:
    void ok_pressed();
    void cancel_pressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    OmGeoPoint m_location;
    OmGeoPoint m_original;
};
