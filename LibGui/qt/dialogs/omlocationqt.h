// A small dialog for a location typed as latitude, longitude and altitude;
// the result goes back as the point's text to a callback slot. OK answers
// the typed point, Cancel (or Escape) the starting point.
#pragma once

#include "ombardialogqt.h"

#include "LibCore/omgeopoint.h"

#include <iosfwd>

class OmLineEditQt;
class OmSlotQt;

class OmLocationQt : public OmBarDialogQt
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

    OmLineEditQt* latField = nullptr;
    OmLineEditQt* lonField = nullptr;
    OmLineEditQt* altField = nullptr;

Q_SIGNALS:
    void location_selected(const QString& result);

public Q_SLOTS:
    void ok_pressed();
    void cancel_pressed();

protected:
    // Escape answers as Cancel.
    bool answer_escape() override;

private:
    OmGeoPoint m_location;
    OmGeoPoint m_original;
};
