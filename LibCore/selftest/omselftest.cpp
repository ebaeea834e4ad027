#include "omselftest.h"

#include <QLocale>

bool locale_metric()
{
    return QLocale::system().measurementSystem() == QLocale::MetricSystem;
}
