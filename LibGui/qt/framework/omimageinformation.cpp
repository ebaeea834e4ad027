/*
 * Measures image files and remembers the sizes in a function-local static array, searched linearly
 * by path.
 */
#include "omimageinformation.h"

#include "LibCore/ptrarray/omptrarray.h"

#include <QImage>

namespace
{

OmPtrArray<OmImageInformation>& cache()
{
    static OmPtrArray<OmImageInformation> images(true);
    return images;
}

} // namespace

OmImageInformation::OmImageInformation(const std::string& path) : m_path(path)
{
    const QImage image(QString::fromUtf8(path.c_str()));
    m_width = image.width();
    m_height = image.height();
}

const OmImageInformation& OmImageInformation::lookup(const std::string& path)
{
    OmPtrArray<OmImageInformation>& images = cache();
    for (int i = 0; i < images.size(); ++i) {
        // Paths are compared as plain text, so two spellings of one file get two entries. An
        // unreadable image is cached too, as 0 by 0, and is not tried again.
        if (images[i]->m_path == path) {
            return *images[i];
        }
    }
    auto* info = new OmImageInformation(path);
    images.push_back(info);
    return *info;
}

int OmImageInformation::cache_size()
{
    return cache().size();
}
